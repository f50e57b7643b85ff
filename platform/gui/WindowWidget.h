#pragma once
// The Qt widget of a self-painted window: every event goes through the event translation to the
// window's messages; the widget itself only shows the window's off-screen picture.

#include <QWidget>

namespace pxr9::gui::detail {

class Surface;

class WindowWidget final : public QWidget
{
public:
    explicit WindowWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // The surface that owns the widget; null once the window is gone.
    void SetSurface(Surface* surface) { m_surface = surface; }

protected:
    bool event(QEvent* event) override;

private:
    Surface* m_surface = nullptr;
};

// Translates the events of a Qt control and of its inner widgets for the control's window. A key
// stays with the control, as a Windows window keeps its input: it never reaches the widget around.
class ControlEventFilter final : public QObject
{
public:
    explicit ControlEventFilter(Surface& surface) : m_surface(surface) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Surface& m_surface;
};

} // namespace pxr9::gui::detail
