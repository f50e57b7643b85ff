#pragma once
// Helpers of the window tests: a window that records the messages it receives, and synthetic Qt
// input delivered to a window's widget.

#include "platform/gui/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

namespace pxr9::gui::test {

struct Received
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Records every message, then handles it as CWnd does.
class RecordingWnd : public CWnd
{
public:
    std::vector<Received> received;
    std::vector<UINT> notifyCodes; // WM_NOTIFY records live only while sent: their codes are kept

    [[nodiscard]] std::vector<Received> Of(UINT message) const
    {
        std::vector<Received> matching;
        for (const Received& item : received) {
            if (item.message == message) {
                matching.push_back(item);
            }
        }
        return matching;
    }
    [[nodiscard]] std::size_t Count(UINT message) const { return Of(message).size(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        received.push_back({message, wParam, lParam});
        if (message == WM_NOTIFY && lParam != 0) {
            notifyCodes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void SendKey(QWidget* widget, QEvent::Type type, int key, const QString& text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

inline void SendWheel(QWidget* widget, QPoint local, int delta)
{
    QWheelEvent event(QPointF(local), QPointF(widget->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace pxr9::gui::test
