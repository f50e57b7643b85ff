#include "platform/gui/EventTranslator.h"

#include "platform/core/Clock.h"

#include "platform/gui/AppPreTranslate.h"
#include "platform/gui/InputObserver.h"
#include "platform/gui/InputState.h"
#include "platform/gui/SizeMoveLoop.h"
#include "platform/gui/Surface.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowAccess.h"
#include "platform/gui/WndInternal.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>

namespace pxr9::gui::detail {
namespace {

using detail::InputState;

constexpr LPARAM kKeyRepeatBit = 1 << 30;
constexpr LPARAM kKeyUpBit = static_cast<LPARAM>(1u << 31);
constexpr LPARAM kAltBit = 1 << 29;

LPARAM PointParam(QPoint point)
{
    return MAKELPARAM(static_cast<WORD>(point.x()), static_cast<WORD>(point.y()));
}

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    flags |= buttons.testFlag(Qt::LeftButton) ? MK_LBUTTON : 0;
    flags |= buttons.testFlag(Qt::RightButton) ? MK_RBUTTON : 0;
    flags |= buttons.testFlag(Qt::MiddleButton) ? MK_MBUTTON : 0;
    flags |= modifiers.testFlag(Qt::ShiftModifier) ? MK_SHIFT : 0;
    flags |= modifiers.testFlag(Qt::ControlModifier) ? MK_CONTROL : 0;
    return flags;
}

// The message of a button event: {down, up, double click} per button.
UINT ButtonMessage(QEvent::Type type, Qt::MouseButton button, bool doubleClicks)
{
    struct Messages
    {
        UINT down;
        UINT up;
        UINT doubleClick;
    };
    Messages messages{};
    switch (button) {
    case Qt::LeftButton:
        messages = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
        break;
    case Qt::RightButton:
        messages = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
        break;
    case Qt::MiddleButton:
        messages = {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
        break;
    default:
        return WM_NULL;
    }
    switch (type) {
    case QEvent::MouseButtonPress:
        return messages.down;
    case QEvent::MouseButtonRelease:
        return messages.up;
    default:
        return doubleClicks ? messages.doubleClick : messages.down;
    }
}

// Pre-translation, then dispatch; true when the target asked for default processing.
bool DeliverInput(CWnd& target, UINT message, WPARAM wParam, LPARAM lParam, QPoint global, bool* eaten = nullptr)
{
    MSG msg{target.m_hWnd, message, wParam, lParam, GetTickCount(), {global.x(), global.y()}};
    InputObserver::Notify(msg);
    if (RunApplicationPreTranslate(msg) || WindowAccess::PreTranslate(target, msg)) {
        if (eaten != nullptr) {
            *eaten = true;
        }
        return false;
    }
    return WindowAccess::Dispatch(target, msg.message, msg.wParam, msg.lParam);
}

// Posts WM_MOUSELEAVE to every window that waits for it, except the one under the cursor.
void PostLeaves(HWND except)
{
    for (HWND hWnd : InputState::Get().TakeLeaveTrackersExcept(except)) {
        ::PostMessage(hWnd, WM_MOUSELEAVE, 0, 0);
    }
}

// Without capture, a self-painted window's mouse messages go to the window under the cursor,
// even while a button is held (Qt would keep them at the pressed widget). Qt controls capture the
// mouse during their own drags, as Windows controls do.
CWnd* MouseTarget(Surface& surface, QPoint global, Qt::MouseButtons held)
{
    if (HWND capture = InputState::Get().Capture(); capture != nullptr) {
        return CWnd::FromHandle(capture);
    }
    CWnd& window = surface.Window();
    if (!surface.IsSelfPainted() || held == Qt::NoButton) {
        return &window;
    }
    QWidget* widget = surface.Widget();
    if (widget != nullptr && widget->rect().contains(widget->mapFromGlobal(global)) &&
        QApplication::widgetAt(global) == widget) {
        return &window;
    }
    return WindowOfWidget(QApplication::widgetAt(global));
}

// The window lies in a disabled top-level window (the end of its WS_CHILD chain; its owner does
// not count), as the frame behind a modal dialog does: the mouse and the keys reach none of its
// windows, as on Windows. A modal loop that has been ended leaves its owner to the user at once,
// before the loop returns and re-enables it.
bool RefusesInput(const CWnd& window)
{
    const CWnd* topLevel = TopLevelWindowOf(window);
    return !topLevel->IsWindowEnabled() && !EndingModalLoopFrees(*topLevel);
}

QPoint ClientPoint(CWnd& window, QPoint global)
{
    POINT point{global.x(), global.y()};
    window.ScreenToClient(&point);
    return {point.x, point.y};
}

// A press in a frameless top-level window that answers HTCAPTION or a sizing border is a press on
// the window's non-client area, as on Windows: the window gets WM_NCLBUTTONDOWN (whose default
// handling moves or sizes it until the release) or WM_NCRBUTTONDOWN with the hit and the screen
// point, and no client press.
bool DeliverNonClientPress(CWnd& window, UINT message, QPoint global)
{
    QWidget* widget = WindowAccess::SurfaceOf(window) ? WindowAccess::SurfaceOf(window)->Widget() : nullptr;
    if (widget == nullptr || !widget->isWindow() || (window.GetStyle() & WS_CAPTION) == WS_CAPTION) {
        return false;
    }
    LRESULT hit = HTCLIENT;
    WindowAccess::Dispatch(window, WM_NCHITTEST, 0, PointParam(global), &hit);
    if (hit != HTCAPTION && SizingEdgeOfHit(hit) == 0) {
        return false;
    }
    WindowAccess::Dispatch(window, message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN : WM_NCRBUTTONDOWN,
                           static_cast<WPARAM>(hit), PointParam(global));
    return true;
}

// While a window is dragged by its caption or a border, the mouse drives the drag alone.
bool FollowSizeMove(const QMouseEvent& event, QPoint global)
{
    SizeMoveLoop& loop = SizeMoveLoop::Get();
    if (!loop.IsActive()) {
        return false;
    }
    if (!event.buttons().testFlag(Qt::LeftButton) || event.type() == QEvent::MouseButtonPress) {
        // The release (or a press that shows it was missed) ends the drag.
        loop.End();
        return event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton;
    }
    if (event.type() == QEvent::MouseMove) {
        loop.Track(global);
    }
    return true;
}

Disposition TranslateMouse(Surface& surface, QMouseEvent& event)
{
    // A pointer held by ClipCursor goes back inside its rectangle, and the windows see it there.
    QPoint global = event.globalPosition().toPoint();
    if (const QPoint held = InputState::Get().HeldInside(global); held != global) {
        QCursor::setPos(held);
        global = held;
    }
    InputState::Get().SetCursorPos(global);
    InputState::Get().NoteModifiers(event.modifiers().testFlag(Qt::ShiftModifier),
                                    event.modifiers().testFlag(Qt::ControlModifier),
                                    event.modifiers().testFlag(Qt::AltModifier), 0);
    InputState::Get().NoteButtons(event.buttons().testFlag(Qt::LeftButton), event.buttons().testFlag(Qt::RightButton),
                                  event.buttons().testFlag(Qt::MiddleButton));
    if (FollowSizeMove(event, global)) {
        return Disposition::Consumed;
    }
    // While a button is held (or just released) Qt keeps the events at the pressed widget.
    const Qt::MouseButtons held =
        event.buttons() | (event.type() == QEvent::MouseButtonRelease ? event.button() : Qt::NoButton);
    CWnd* target = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick
                       ? MouseTarget(surface, global, Qt::NoButton)
                       : MouseTarget(surface, global, held);
    PostLeaves(target != nullptr ? target->m_hWnd : nullptr);
    if (target == nullptr || (InputState::Get().Capture() == nullptr && RefusesInput(*target))) {
        return Disposition::Consumed;
    }
    UINT message = WM_MOUSEMOVE;
    if (event.type() != QEvent::MouseMove) {
        message = ButtonMessage(event.type(), event.button(), WindowAccess::WantsDoubleClicks(*target));
        if (message == WM_NULL) {
            return Disposition::Consumed;
        }
    }
    if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && InputState::Get().Capture() == nullptr &&
        DeliverNonClientPress(*target, message, global)) {
        return Disposition::Consumed;
    }
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        if (InputState::Get().Capture() == nullptr) {
            WindowAccess::Dispatch(*target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->m_hWnd),
                                   MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(message)));
        }
    }
    const WPARAM flags = MouseKeyFlags(event.buttons(), event.modifiers());
    const bool wantsDefault = DeliverInput(*target, message, flags, PointParam(ClientPoint(*target, global)), global);
    if (target != &surface.Window()) {
        return Disposition::Consumed;
    }
    return wantsDefault ? Disposition::PassToQt : Disposition::Consumed;
}

Disposition TranslateWheel(Surface& surface, QWheelEvent& event)
{
    const QPoint global = event.globalPosition().toPoint();
    InputState::Get().SetCursorPos(global);
    const QPoint angle = event.angleDelta();
    const bool horizontal = angle.y() == 0 && angle.x() != 0;
    const int delta = horizontal ? angle.x() : angle.y();
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags(event.buttons(), event.modifiers())),
                                     static_cast<WORD>(static_cast<SHORT>(delta)));
    if (InputState::Get().Capture() == nullptr && RefusesInput(surface.Window())) {
        return Disposition::Consumed;
    }
    const bool wantsDefault =
        DeliverInput(surface.Window(), horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wParam, PointParam(global), global);
    return wantsDefault && !surface.IsSelfPainted() ? Disposition::PassToQt : Disposition::Consumed;
}

LPARAM KeyParam(const QKeyEvent& event, bool release)
{
    LPARAM lParam = 1 | (static_cast<LPARAM>(event.nativeScanCode() & 0xFF) << 16);
    if (event.isAutoRepeat() || release) {
        lParam |= kKeyRepeatBit;
    }
    if (release) {
        lParam |= kKeyUpBit;
    }
    if (event.modifiers().testFlag(Qt::AltModifier)) {
        lParam |= kAltBit;
    }
    return lParam;
}

Disposition TranslateKey(Surface& surface, QKeyEvent& event)
{
    const bool release = event.type() == QEvent::KeyRelease;
    const UINT virtualKey = VirtualKeyFromQtKey(event.key(), event.modifiers().toInt());
    const QString text = release ? QString() : event.text();
    if (virtualKey == 0 && text.isEmpty()) {
        return Disposition::NotTranslated;
    }
    InputState::Get().SetKeyDown(virtualKey, !release);
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    InputState::Get().NoteModifiers(modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                                    modifiers.testFlag(Qt::AltModifier), virtualKey);
    const bool system = event.modifiers().testFlag(Qt::AltModifier) && !event.modifiers().testFlag(Qt::ControlModifier);
    CWnd& window = surface.Window();
    if (RefusesInput(window)) {
        return Disposition::Consumed;
    }
    const QPoint global = InputState::Get().CursorPos();
    bool wantsDefault = true;
    if (virtualKey != 0) {
        const UINT message = release ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
        bool eaten = false;
        wantsDefault = DeliverInput(window, message, virtualKey, KeyParam(event, release), global, &eaten);
        if (eaten) {
            return Disposition::Consumed;
        }
    }
    for (const char32_t character : text.toUcs4()) {
        if (!::IsWindow(window.m_hWnd)) {
            return Disposition::Consumed;
        }
        wantsDefault &= DeliverInput(window, system ? WM_SYSCHAR : WM_CHAR, character, KeyParam(event, false), global);
    }
    return wantsDefault ? Disposition::PassToQt : Disposition::Consumed;
}

Disposition TranslateInputMethod(Surface& surface, QInputMethodEvent& event)
{
    const QPoint global = InputState::Get().CursorPos();
    bool wantsDefault = true;
    for (const char32_t character : event.commitString().toUcs4()) {
        wantsDefault &= DeliverInput(surface.Window(), WM_CHAR, character, 1, global);
    }
    return wantsDefault && !surface.IsSelfPainted() ? Disposition::PassToQt : Disposition::Consumed;
}

Disposition TranslateFocus(Surface& surface, QFocusEvent& event)
{
    CWnd& window = surface.Window();
    if (event.type() == QEvent::FocusIn) {
        const HWND previous = InputState::Get().SetFocus(window.m_hWnd);
        if (previous != window.m_hWnd) {
            WindowAccess::Dispatch(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
        }
        return Disposition::PassToQt;
    }
    CWnd* next = WindowOfWidget(QApplication::focusWidget());
    if (next == &window || InputState::Get().Focus() != window.m_hWnd) {
        return Disposition::PassToQt;
    }
    if (next == nullptr) {
        InputState::Get().SetFocus(nullptr); // the focus left the windows
    }
    // Otherwise the focus stays recorded here until FocusIn of the next window, which names
    // this one as the previous focus.
    WindowAccess::Dispatch(window, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next != nullptr ? next->m_hWnd : nullptr), 0);
    return Disposition::PassToQt;
}

Disposition TranslateLeave(Surface& surface)
{
    const HWND hWnd = surface.Window().m_hWnd;
    if (InputState::Get().IsTrackingLeave(hWnd) && InputState::Get().Capture() != hWnd) {
        InputState::Get().CancelLeave(hWnd);
        ::PostMessage(hWnd, WM_MOUSELEAVE, 0, 0);
    }
    return Disposition::PassToQt;
}

Disposition TranslatePaint(Surface& surface, QWidget& receiver, QPaintEvent& event)
{
    if (&receiver != surface.Widget()) {
        return Disposition::NotTranslated;
    }
    if (surface.IsSelfPainted()) {
        surface.FitPicture();
    } else {
        // Qt paints this region now: it joins the update region without asking Qt for another
        // paint, which would come back here and keep the control painting without end.
        surface.SetInPaintEvent(true);
        surface.Invalidate(event.region(), false);
        surface.SetInPaintEvent(false);
    }
    bool wantsDefault = false;
    if (!surface.UpdateRegion().isEmpty()) {
        surface.SetInPaintEvent(true);
        wantsDefault = WindowAccess::Dispatch(surface.Window(), WM_PAINT, 0, 0);
        surface.SetInPaintEvent(false);
        surface.TakeUpdateRegion();
    }
    if (!surface.IsSelfPainted() && (wantsDefault || !surface.HasPicture())) {
        return Disposition::PassToQt;
    }
    QPainter painter(&receiver);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    surface.PaintShown(painter, event.region());
    painter.end();
    surface.ApplyColourKey();
    return Disposition::Consumed;
}

Disposition TranslateContextMenu(Surface& surface, QContextMenuEvent& event)
{
    if (RefusesInput(surface.Window())) {
        return Disposition::Consumed;
    }
    if (event.reason() != QContextMenuEvent::Keyboard || !surface.IsSelfPainted()) {
        // Mouse context menus come from WM_RBUTTONUP's default processing, as on Windows.
        return surface.IsSelfPainted() ? Disposition::Consumed : Disposition::PassToQt;
    }
    const bool wantsDefault =
        WindowAccess::Dispatch(surface.Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(surface.Window().m_hWnd),
                               MAKELPARAM(0xFFFF, 0xFFFF));
    return wantsDefault ? Disposition::PassToQt : Disposition::Consumed;
}

} // namespace

Disposition EventTranslator::Translate(Surface& surface, QWidget& receiver, QEvent& event)
{
    CWnd& window = surface.Window();
    if (window.m_hWnd == nullptr) {
        return Disposition::NotTranslated;
    }
    const EventDispatchScope scope;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return TranslateMouse(surface, static_cast<QMouseEvent&>(event));
    case QEvent::Wheel:
        return TranslateWheel(surface, static_cast<QWheelEvent&>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return TranslateKey(surface, static_cast<QKeyEvent&>(event));
    case QEvent::InputMethod:
        return TranslateInputMethod(surface, static_cast<QInputMethodEvent&>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return TranslateFocus(surface, static_cast<QFocusEvent&>(event));
    case QEvent::Leave:
        return &receiver == surface.Widget() ? TranslateLeave(surface) : Disposition::NotTranslated;
    case QEvent::Paint:
        return TranslatePaint(surface, receiver, static_cast<QPaintEvent&>(event));
    case QEvent::ContextMenu:
        return TranslateContextMenu(surface, static_cast<QContextMenuEvent&>(event));
    case QEvent::Resize:
        if (&receiver == surface.Widget()) {
            const QSize size = static_cast<QResizeEvent&>(event).size() - surface.ScrollBarReserve();
            surface.LayoutScrollBars();
            WindowAccess::NoteResized(window, size.width(), size.height());
        }
        return Disposition::NotTranslated;
    case QEvent::Move:
        if (&receiver == surface.Widget() && receiver.isWindow()) {
            const QPoint position = receiver.geometry().topLeft();
            WindowAccess::NoteMoved(window, position.x(), position.y());
        }
        return Disposition::NotTranslated;
    case QEvent::WindowStateChange:
        if (&receiver == surface.Widget() && receiver.isWindow()) {
            constexpr Qt::WindowStates shown = Qt::WindowMinimized | Qt::WindowMaximized;
            if ((static_cast<QWindowStateChangeEvent&>(event).oldState() & shown) != (receiver.windowState() & shown)) {
                WindowAccess::NoteShowStateChanged(window);
            }
        }
        return Disposition::NotTranslated;
    case QEvent::Close:
        if (&receiver != surface.Widget()) {
            return Disposition::NotTranslated;
        }
        event.ignore(); // the window decides in WM_CLOSE whether it goes away
        WindowAccess::Dispatch(window, WM_CLOSE, 0, 0);
        return Disposition::Consumed;
    case QEvent::ActivationChange:
        if (&receiver == surface.Widget() && receiver.isWindow()) {
            WindowAccess::Dispatch(window, WM_ACTIVATE, receiver.isActiveWindow() ? 1 : 0, 0);
        }
        return Disposition::NotTranslated;
    default:
        return Disposition::NotTranslated;
    }
}

} // namespace pxr9::gui::detail
