#pragma once
// The application's key handling over a test's main frame, installed as the program installs it,
// and key presses delivered as the keyboard delivers them.

#include "app/HotKeyDispatch.h"

#include "platform/gui/AppPreTranslate.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace pxr9::app::testing {

// The hot-key handling of the targets' source, installed for its lifetime as the application's
// look at every input message.
class InstalledKeyHandling final
{
public:
    explicit InstalledKeyHandling(CHotKeyFilter::TargetSource targets) : m_filter(std::move(targets))
    {
        pxr9::gui::SetApplicationPreTranslate([this](MSG& msg) { return m_filter.PreTranslate(msg); });
    }
    ~InstalledKeyHandling() { pxr9::gui::SetApplicationPreTranslate({}); }
    InstalledKeyHandling(const InstalledKeyHandling&) = delete;
    InstalledKeyHandling& operator=(const InstalledKeyHandling&) = delete;

private:
    CHotKeyFilter m_filter;
};

// Makes the window the active window of the application.
inline void ActivateWindow(CWnd& window)
{
    window.GetWidget()->activateWindow();
    QApplication::setActiveWindow(window.GetWidget());
    pxr9::gui::MessagePump::ProcessPending();
}

// A key press and release on the widget as the keyboard delivers them: with a scan code, so the key
// message's lParam is never the forwarded-key mark 1, and with the text the key types. Then the
// posted messages.
inline void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString())
{
    constexpr quint32 kScanCode = 38;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, kScanCode, 0, 0, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, kScanCode, 0, 0);
    QApplication::sendEvent(widget, &release);
    pxr9::gui::MessagePump::ProcessPending();
}

} // namespace pxr9::app::testing
