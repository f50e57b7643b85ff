// CWnd: the looks of the surface that window classes set (field colours, tool tip, mouse
// transparency).

#include "platform/gui/Wnd.h"

#include "platform/gui/GdiData.h"

#include <QComboBox>
#include <QWidget>

namespace {

// The style-sheet rule of a field's colours. A combo box lists its drop-down list and edit field,
// which otherwise keep the program's colours.
QString FieldStyleSheet(const QWidget& widget, const FieldColours& colours)
{
    using pxr9::gui::detail::CssColour;
    const QString declarations =
        QStringLiteral("background: %1; color: %2; border: 1px solid %3;")
            .arg(CssColour(colours.background), CssColour(colours.text), CssColour(colours.frame));
    if (qobject_cast<const QComboBox*>(&widget) != nullptr) {
        return QStringLiteral("QComboBox, QComboBox QAbstractItemView, QComboBox QLineEdit { %1 }").arg(declarations);
    }
    return declarations;
}

} // namespace

void CWnd::SetFieldColours(const std::optional<FieldColours>& colours)
{
    QWidget* widget = GetWidget();
    if (widget == nullptr) {
        return;
    }
    // A new style sheet polishes the widget and lays out its text again: the same colours again
    // (a window refreshing its fields on every quote) leave it alone.
    const QString sheet = colours ? FieldStyleSheet(*widget, *colours) : QString();
    if (sheet != widget->styleSheet()) {
        widget->setStyleSheet(sheet);
    }
}

void CWnd::SetHoverTip(const CString& text, int hideAfterMs)
{
    if (QWidget* widget = GetWidget()) {
        widget->setToolTip(QString::fromStdWString(text.Str()));
        widget->setToolTipDuration(hideAfterMs);
    }
}

void CWnd::SetMouseTransparent(bool transparent)
{
    if (QWidget* widget = GetWidget()) {
        widget->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    }
}
