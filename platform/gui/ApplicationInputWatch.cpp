/*
 * Turns Qt's press events into window messages by way of an event filter on the application
 * object, which sees events before their receivers do. The constructor installs the filter and the
 * destructor removes it; in between, eventFilter first tests for a loss of activation, then for a
 * press on a widget, and hands the resulting MSG to the observer. It returns false on both paths,
 * so Qt goes on delivering the event.
 */
#include "platform/gui/ApplicationInputWatch.h"

#include "platform/gui/Surface.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <optional>
#include <utility>

namespace pxr9::gui {
namespace {

std::optional<UINT> ButtonDownMessage(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN;
    case Qt::RightButton:
        return WM_RBUTTONDOWN;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN;
    default:
        // Other buttons, such as back and forward, have no message here, and PressMessage then
        // reports nothing.
        return std::nullopt;
    }
}

// The press as a message; nullopt for other events.
std::optional<MSG> PressMessage(QWidget& widget, const QEvent& event)
{
    MSG msg{};
    if (CWnd* window = detail::WindowOfWidget(&widget)) {
        msg.hwnd = window->GetSafeHwnd();
    }
    if (event.type() == QEvent::MouseButtonPress) {
        const auto& press = static_cast<const QMouseEvent&>(event);
        const std::optional<UINT> message = ButtonDownMessage(press.button());
        if (!message) {
            return std::nullopt;
        }
        const QPoint global = press.globalPosition().toPoint();
        msg.message = *message;
        msg.pt = POINT{global.x(), global.y()};
        return msg;
    }
    if (event.type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(event);
        msg.message = WM_KEYDOWN;
        msg.wParam = VirtualKeyFromQtKey(key.key(), static_cast<unsigned>(key.modifiers().toInt()));
        return msg;
    }
    return std::nullopt;
}

// The program lost the input to another one (a click in another program's window, say).
bool IsProgramDeactivation(const QEvent& event)
{
    if (event.type() == QEvent::ApplicationDeactivate)
        return true;
    // The type test must come first, since the cast holds only for a state-change event. Hidden
    // and suspended count as lost, like inactive.
    return event.type() == QEvent::ApplicationStateChange &&
           static_cast<const QApplicationStateChangeEvent&>(event).applicationState() != Qt::ApplicationActive;
}

MSG DeactivationMessage()
{
    MSG msg{};
    msg.message = WM_ACTIVATEAPP;
    msg.wParam = FALSE;
    return msg;
}

} // namespace

class ApplicationInputWatch::Filter final : public QObject
{
public:
    explicit Filter(std::function<void(const MSG&)> observe) : m_observe(std::move(observe)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Tested before the widget check, because these events go to the application object, which
        // is not a widget.
        if (IsProgramDeactivation(*event)) {
            // The copy keeps the callback alive if it destroys the watch, and this filter with it;
            // after the call no member is touched.
            const auto observe = m_observe;
            observe(DeactivationMessage());
            return false;
        }
        // An event reaches the native window first and then its widget: the widget's copy only.
        if (watched->isWidgetType()) {
            if (const std::optional<MSG> msg = PressMessage(static_cast<QWidget&>(*watched), *event)) {
                // The observer may end the watch (a pop-up that closes): call a copy of it.
                const auto observe = m_observe;
                observe(*msg);
            }
        }
        return false;
    }

private:
    std::function<void(const MSG&)> m_observe;
};

ApplicationInputWatch::ApplicationInputWatch(std::function<void(const MSG&)> observe)
    : m_filter(std::make_unique<Filter>(std::move(observe)))
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(m_filter.get());
    }
}

ApplicationInputWatch::~ApplicationInputWatch()
{
    // The application may already be gone by now, and then there is nothing to unhook.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(m_filter.get());
    }
}

} // namespace pxr9::gui
