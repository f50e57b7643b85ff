#include "platform/gui/Screenshot.h"

#include "platform/gui/Wnd.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace pxr9::gui {

QImage GrabWindow(const CWnd& window)
{
    QWidget* widget = window.GetWidget();
    if (widget == nullptr) {
        return {};
    }
    widget->ensurePolished();
    return widget->grab().toImage();
}

bool SaveWindowScreenshot(const CWnd& window, const CString& path)
{
    const QImage picture = GrabWindow(window);
    return !picture.isNull() && picture.save(QString::fromWCharArray(path.GetString()));
}

} // namespace pxr9::gui
