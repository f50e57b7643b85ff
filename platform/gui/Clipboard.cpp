/*
 * Writes and reads the clipboard's text through Qt, converting between CString and QString.
 */
#include "platform/gui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pxr9::gui {

bool SetClipboardText(const CString& text)
{
    // The clipboard belongs to QGuiApplication, so a process without one, or with just a
    // QCoreApplication, gets false instead of a call into Qt.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    QGuiApplication::clipboard()->setText(QString::fromWCharArray(text.GetString()));
    return true;
}

std::optional<CString> GetClipboardText()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) {
        return std::nullopt;
    }
    return CString(data->text().toStdWString());
}

} // namespace pxr9::gui
