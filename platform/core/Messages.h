#pragma once
// The message system: window handles, posted and sent messages, timers, and the pump.
//
// Model. A window is anything that implements IMessageTarget and registers itself for a handle.
// One thread is the UI thread: the thread that calls PumpMessages (the first call fixes it, or
// BindUiThread does). Messages posted from any thread wait in one process-wide FIFO queue until the
// UI thread pumps; SendMessage on the UI thread calls the target at once, and from any other thread
// queues the call and blocks until the UI thread has delivered it. Timers read the clock of
// Clock.h, so tests drive them with ManualClock instead of sleeping. The Qt event loop installs a
// wake handler and calls PumpMessages when woken or when NextTimerDueMs comes due.
//
// Targets are never called while the system's lock is held, so a handler may post, send, set
// timers or unregister windows re-entrantly. Unregister a window on the UI thread before its
// target is destroyed.

#include "platform/core/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Window message numbers, with their Windows values.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_HOTKEY = 0x0312;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// Key and button state flags in the wParam of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// The lParam of WM_COPYDATA. The sender keeps lpData alive for the duration of the SendMessage.
struct COPYDATASTRUCT
{
    DWORD_PTR dwData;
    DWORD cbData;
    LPVOID lpData;
};

namespace pxr9::core {

// What a window handle leads to. The message system never owns a target.
class IMessageTarget
{
public:
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // A posted message (never a sent one) as the pump takes it from the queue, before it is
    // delivered: true when the target's pre-translation ate it, which drops it undelivered (its
    // payload freed).
    virtual bool PreTranslatePosted(UINT /*msg*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }

protected:
    ~IMessageTarget() = default;
};

// Issues a new non-null handle for the target; handles are never reused within the process.
HWND RegisterWindow(IMessageTarget* target);
// Forgets the handle: its queued messages are dropped (payloads freed), callers blocked in a
// SendMessage to it return 0, and its timers are killed. Unknown handles are ignored.
void UnregisterWindow(HWND hWnd);

// Removes the window's queued posted messages whose number lies in [first, last], freeing their
// payloads; returns how many were removed. Messages sent from other threads are not removed.
int RemovePendingMessages(HWND hWnd, UINT first, UINT last);

// Delivers, on the calling thread (which becomes or must be the UI thread), every message queued
// before the call, in order, and then one WM_TIMER (wParam = id, lParam = 0) for each timer due
// at the clock's current time. Messages posted during delivery wait for the next call. Returns how
// many messages and timers were delivered. May be called re-entrantly from a handler (modal loops).
std::size_t PumpMessages();
// The same without the timers: the messages queued before the call, as a system's queue hands
// them out before the user's next input (timers come after input there).
std::size_t PumpPostedMessages();
// While held, PumpMessages delivers no posted message and no timer: they wait, in order, for the
// release, which wakes the loop. The window layer holds delivery from the moment the innermost
// modal loop is ended until it has returned, so that what was queued behind the message that
// ended it reaches the code the loop returns to, as a system's modal loop leaves it. UI thread.
void HoldDelivery(bool held);
// Fixes the calling thread as the UI thread without pumping (the window layer calls this at
// start-up). Until a UI thread is fixed, SendMessage calls targets directly on any thread.
void BindUiThread();
[[nodiscard]] bool IsUiThread();

// Called, from whichever thread posted or changed a timer, whenever a message is queued or the
// timer set changes, so the event loop can schedule a pump; after each pump the loop re-reads
// NextTimerDueMs. Never called under the system's lock. Pass nullptr to remove it.
void SetWakeHandler(std::function<void()> handler);
// Monotonic time (NowMs of Clock.h) at which the earliest timer comes due; empty without timers.
[[nodiscard]] std::optional<std::int64_t> NextTimerDueMs();

// Drops every window, queued message (payloads freed), timer, the wake handler and the UI thread
// binding; handles issued later are still new. For tests only.
void ResetMessageSystemForTesting();

namespace detail {
using PayloadDeleter = void (*)(void*);
// Posts with lParam = payload; the message system deletes the payload with `deleter` when the
// message is never delivered (including when the post fails).
BOOL PostWithPayload(HWND hWnd, UINT msg, WPARAM wParam, void* payload, PayloadDeleter deleter);
} // namespace detail

// Posts a message whose lParam carries an owned T*. The handler takes ownership with
// TakePayload<T>(lParam); a message that is never delivered frees its payload itself.
template <class T>
BOOL PostPayload(HWND hWnd, UINT msg, WPARAM wParam, std::unique_ptr<T> payload)
{
    return detail::PostWithPayload(hWnd, msg, wParam, payload.release(), [](void* p) { delete static_cast<T*>(p); });
}

// Takes ownership of the payload of a message posted with PostPayload<T>.
template <class T>
[[nodiscard]] std::unique_ptr<T> TakePayload(LPARAM lParam)
{
    return std::unique_ptr<T>{reinterpret_cast<T*>(lParam)};
}

} // namespace pxr9::core

// Queues a message for the window; thread-safe. FALSE for an unknown handle.
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Delivers a message and returns the handler's result: directly on the UI thread, otherwise through
// the queue, blocking until the UI thread has delivered it. 0 for an unknown handle.
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// TRUE while the handle is registered.
BOOL IsWindow(HWND hWnd);
// Starts (or restarts, for an id already set on the window) a repeating timer: the pump delivers
// WM_TIMER with wParam = id once it is due, every elapseMs (at least 10 ms, as on Windows) of the
// clock in Clock.h; a pump that comes late delivers it once. Returns the id, 0 for an unknown
// window. The fourth argument exists for call compatibility and is ignored.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, void* unused = nullptr);
// Stops the timer; FALSE when the window has no timer with that id.
BOOL KillTimer(HWND hWnd, UINT_PTR id);
