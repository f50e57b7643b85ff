/*
 * Renders windows into images through Qt, either one window alone or the program's visible windows
 * put together on a black screen-sized picture. The two save functions take their picture from the
 * matching grab function and answer false when it is null or cannot be written.
 */
#include "platform/gui/Screenshot.h"

#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace pxr9::gui {

QImage GrabWindow(const CWnd& window)
{
    QWidget* widget = window.GetWidget();
    if (widget == nullptr) {
        return {};
    }
    // A widget that was never shown may not have its final style and font yet; polishing applies
    // them before painting.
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
    // With the ratio set, the painter keeps working in widget units: a 200 x 100 widget at 1.5
    // fills 300 x 150 pixels.
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    widget->render(&painter);
    // The painter must let go of the image before it is handed out.
    painter.end();
    return picture;
}

bool SaveWindowScreenshot(const CWnd& window, const CString& path)
{
    const QImage picture = GrabWindow(window);
    return !picture.isNull() && picture.save(QString::fromWCharArray(path.GetString()));
}

QImage GrabProgramScreen(const CWnd& mainWindow)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect area = screen->geometry();
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    const auto paintWindow = [&painter, &area](QWidget* widget) {
        widget->ensurePolished();
        // Global positions become picture positions: with the screen's corner at (100, 0), a
        // window at (150, 40) is drawn at (50, 40).
        painter.drawPixmap(widget->mapToGlobal(QPoint(0, 0)) - area.topLeft(), widget->grab());
    };
    QWidget* main = mainWindow.GetWidget() != nullptr ? mainWindow.GetWidget()->window() : nullptr;
    // Painted first so that the other windows lie over it; the loop below then skips it.
    if (main != nullptr && main->isVisible())
        paintWindow(main);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != main && window->isVisible() && window->windowType() != Qt::ToolTip)
            paintWindow(window);
    }
    painter.end();
    return picture;
}

bool SaveProgramScreenshot(const CWnd& mainWindow, const CString& path)
{
    const QImage picture = GrabProgramScreen(mainWindow);
    return !picture.isNull() && picture.save(QString::fromWCharArray(path.GetString()));
}

} // namespace pxr9::gui
