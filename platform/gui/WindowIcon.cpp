#include "platform/gui/WindowIcon.h"

#include "platform/core/Paths.h"
#include "platform/gui/Wnd.h"

#include <QIcon>
#include <QImageReader>
#include <QWidget>

namespace pxr9::gui {

bool SetWindowIconFile(CWnd& window, const CString& pictureFile)
{
    QWidget* widget = window.GetWidget();
    if (widget == nullptr) {
        return false;
    }
    const QString path = QString::fromStdString(pictureFile.ToUtf8());
    QImageReader reader(path);
    if (!reader.canRead()) {
        return false;
    }
    QIcon icon(path);
    const int dot = path.lastIndexOf(u'.');
    if (dot > 0) {
        const QString dense = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
        if (pxr9::core::FileExists(CString(dense.toStdWString()))) {
            icon.addFile(dense);
        }
    }
    widget->window()->setWindowIcon(icon);
    return true;
}

} // namespace pxr9::gui
