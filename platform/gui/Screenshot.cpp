#include "platform/gui/Screenshot.h"

#include "platform/gui/Wnd.h"

#include <QImage>
#include <QPainter>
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

QImage GrabWindowAtScale(const CWnd& window, double ratio)
{
    QWidget* widget = window.GetWidget();
    if (widget == nullptr) {
        return {};
    }
    widget->ensurePolished();
    QImage picture(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    widget->render(&painter);
    painter.end();
    return picture;
}

bool SaveWindowScreenshot(const CWnd& window, const CString& path)
{
    const QImage picture = GrabWindow(window);
    return !picture.isNull() && picture.save(QString::fromWCharArray(path.GetString()));
}

} // namespace pxr9::gui
