// CWnd: modal loops, dialog items, the layer's access, and the Win32 functions over windows.
#include "platform/gui/Wnd.h"

#include "platform/core/Messages.h"
#include "platform/gui/Button.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/InputState.h"
#include "platform/gui/Menu.h"
#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/Surface.h"
#include "platform/gui/WindowAccess.h"
#include "platform/gui/WindowClass.h"
#include "platform/gui/WndInternal.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cwchar>
#include <utility>

using pxr9::gui::detail::HandleOf;
using pxr9::gui::detail::HasQApplication;
using pxr9::gui::detail::InputState;
using pxr9::gui::detail::kModalRunning;
using pxr9::gui::detail::Surface;
using pxr9::gui::detail::WakeModalLoops;
using pxr9::gui::detail::WindowRegistry;

namespace {

// The Win32 functions that take a handle act on the window behind it; a handle with no window
// answers `absent`.
template <typename Result, typename Action>
Result WithWindow(HWND hWnd, Result absent, Action action)
{
    CWnd* window = CWnd::FromHandle(hWnd);
    return window != nullptr ? action(*window) : absent;
}

// The same for a call that answers nothing: TRUE once it is made, FALSE without a window.
template <typename Action>
BOOL DoOnWindow(HWND hWnd, Action action)
{
    return WithWindow(hWnd, FALSE, [&](CWnd& window) {
        action(window);
        return TRUE;
    });
}

// A modal loop running on the UI thread: the results of its window's loops, its slot there and
// whether the window still lives.
struct RunningModalLoop
{
    // A shared copy of the window's flag, so it can still be read after the window itself is gone.
    std::shared_ptr<bool> alive;
    // Vector and index rather than a pointer to the element: another loop on the same window
    // pushes a result, which may move the elements.
    const std::vector<int>* results;
    std::size_t slot;
    HWND window;

    // The order of the tests matters: `results` points at a member of the window, so it may be
    // read only once `alive` has shown that the window still lives.
    [[nodiscard]] bool Ended() const { return !*alive || (*results)[slot] != kModalRunning; }
};

// Innermost last.
std::vector<RunningModalLoop>& RunningModalLoops()
{
    static std::vector<RunningModalLoop> loops;
    return loops;
}

// Takes the loop off the running ones when it returns, however it returns.
class RunningModalLoopEntry final
{
public:
    explicit RunningModalLoopEntry(RunningModalLoop loop)
    {
        RunningModalLoops().push_back(std::move(loop));
        // The new loop is now the innermost and still running, so a hold left by an ended loop
        // around it is lifted for as long as this one runs.
        pxr9::gui::detail::HoldDeliveryWhileInnermostModalLoopEnds();
    }
    ~RunningModalLoopEntry()
    {
        // Taken off first, so that the hold is decided by the loop around this one: if that one
        // has been ended as well, delivery stays held until it returns too.
        RunningModalLoops().pop_back();
        pxr9::gui::detail::HoldDeliveryWhileInnermostModalLoopEnds();
    }
    RunningModalLoopEntry(const RunningModalLoopEntry&) = delete;
    RunningModalLoopEntry& operator=(const RunningModalLoopEntry&) = delete;
};

} // namespace

bool pxr9::gui::detail::EndingModalLoopFrees(const CWnd& owner)
{
    const std::vector<RunningModalLoop>& loops = RunningModalLoops();
    if (loops.empty() || !loops.back().Ended()) {
        return false;
    }
    // Owned by the window, and no loop around it has a window of the same owner (a dialog that
    // one opened keeps the owner disabled).
    return std::all_of(loops.begin(), loops.end(), [&](const RunningModalLoop& loop) {
        // A loop whose window is already gone counts as not owned: as the innermost loop it makes
        // the answer false, as an outer one it does not stand in the way.
        const CWnd* window = CWnd::FromHandle(loop.window);
        const bool ownedByIt = window != nullptr && window->GetParent() == &owner;
        // Example: dialog A, owned by the main window, opened dialog B, owned by A, and B's loop
        // has been ended. For A the answer is true, as B is its window and A's own is not. For the
        // main window it is false, because B belongs to A and the main window still waits for A.
        return &loop == &loops.back() ? ownedByIt : !ownedByIt;
    });
}

void pxr9::gui::detail::HoldDeliveryWhileInnermostModalLoopEnds()
{
    const std::vector<RunningModalLoop>& loops = RunningModalLoops();
    pxr9::core::HoldDelivery(!loops.empty() && loops.back().Ended());
}

// ---------------------------------------------------------------------------------------------
// Modal loops

int CWnd::RunModalLoop(DWORD /*dwFlags*/)
{
    // Without an application object or a created window no loop can run; -1 is also the answer
    // when the window dies during the loop.
    if (QCoreApplication::instance() == nullptr || m_hWnd == nullptr) {
        return -1;
    }
    // A local copy, because a handler run by the loop may destroy this object; after that only
    // locals may be touched until the function returns.
    const auto alive = m_alive;
    m_modalResults.push_back(kModalRunning);
    // Loops on one window stack up: the first has slot 0, one opened from a handler inside it slot
    // 1. The inner one returns first, so each loop finds its own result at the end of the vector
    // when it pops it.
    const std::size_t slot = m_modalResults.size() - 1;
    const RunningModalLoopEntry running({alive, &m_modalResults, slot, m_hWnd});
    // The loop delivers the program's posted messages and timers itself, those queued before it
    // (after the one whose handler opened it) first, as a system modal loop does; the nested pump's
    // tick ends every wait.
    const pxr9::gui::detail::NestedLoopPump pump;
    while (*alive && m_modalResults[slot] == kModalRunning) {
        pxr9::core::PumpMessages();
        // A delivered message may have ended the loop or destroyed the window. Without this second
        // look the loop would go on to wait for an event although it is already over. `alive` is
        // again tested before the member is read.
        if (!*alive || m_modalResults[slot] != kModalRunning) {
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The results went with the window, so there is nothing to read or pop here.
    if (!*alive) {
        return -1;
    }
    const int result = m_modalResults[slot];
    m_modalResults.pop_back();
    return result;
}

// Ends the window's latest loop only; loops further out keep running. The loop does not return
// here but once control is back in RunModalLoop, so a second call before that replaces the result.
// `nResult` must not be kModalRunning, which would leave the loop running.
void CWnd::EndModalLoop(int nResult)
{
    if (!m_modalResults.empty()) {
        m_modalResults.back() = nResult;
        // Must follow the store above, since it reads the result to decide. If the ended loop is
        // not the innermost one, delivery goes on, because the loops inside it still need their
        // messages.
        pxr9::gui::detail::HoldDeliveryWhileInnermostModalLoopEnds();
        WakeModalLoops();
    }
}

BOOL CWnd::ContinueModal()
{
    return !m_modalResults.empty() && m_modalResults.back() == kModalRunning ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Dialog items

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* item = GetDlgItem(nID); item != nullptr) {
        item->SetWindowText(lpszString);
    }
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so an ID without an item gives an empty text and length 0 instead of the
    // caller's old string.
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID); item != nullptr) {
        item->GetWindowText(rString);
    }
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    CString text;
    // The same bits are printed either way: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
    // when not.
    text.Format(bSigned ? L"%d" : L"%u", nValue);
    SetDlgItemText(nID, text);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    CString text;
    GetDlgItemText(nID, text);
    text.Trim();
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(text.GetString(), &end, 10);
    // The whole trimmed text must be a number: " 42 " gives 42, while "12a" stops at the "a" and
    // fails. The test for empty text is needed because the parser then stops at the terminator,
    // just as after a valid number. "-5" is valid only with `bSigned`.
    const bool valid = !text.IsEmpty() && end != nullptr && *end == L'\0' && (bSigned || value >= 0);
    if (lpTrans != nullptr) {
        *lpTrans = valid ? TRUE : FALSE;
    }
    // A negative value comes back as its unsigned bits, -5 as 4294967291, for the caller to cast
    // to int. A failure gives 0 like a real zero; only `lpTrans` tells them apart.
    return valid ? static_cast<UINT>(value) : 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    if (CWnd* item = GetDlgItem(nIDButton); item != nullptr) {
        item->SendMessage(BM_SETCHECK, nCheck, 0);
    }
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    CWnd* item = GetDlgItem(nIDButton);
    // A missing item reads as 0, the same as an unchecked button.
    return item != nullptr ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // Both ends of the range are included, and IDs without an item are passed over by
    // CheckDlgButton. A `nIDCheckButton` outside the range leaves the whole group unchecked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Walks a copy of the list, since an update handler may add or remove children and so
    // invalidate iterators into m_children.
    for (CWnd* child : std::vector<CWnd*>(m_children)) {
        if (child->m_controlId == 0 || child->m_hWnd == nullptr) {
            continue;
        }
        CCmdUI state;
        state.m_nID = child->m_controlId;
        state.m_pOther = child;
        // Only plain and default push buttons, types 0 and 1, may be disabled for want of a
        // handler. Check boxes, radio buttons and other controls are often read by the dialog
        // without having a command handler, so they stay enabled.
        const bool pushButton = dynamic_cast<CButton*>(child) != nullptr &&
                                (child->m_style & BS_TYPEMASK) <= static_cast<DWORD>(BS_DEFPUSHBUTTON);
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    m_menu = pMenu;
    return TRUE;
}

QWidget* CWnd::GetWidget() const
{
    return m_surface != nullptr ? m_surface->Widget() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The layer's access

namespace pxr9::gui::detail {

bool WindowAccess::Dispatch(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    bool defaultRequested = false;
    const LRESULT answer = window.Dispatch(message, wParam, lParam, &defaultRequested);
    if (result != nullptr) {
        *result = answer;
    }
    return defaultRequested;
}

BOOL WindowAccess::CreateOnInnerWidget(CWnd& window, QWidget& widget, CWnd& control, UINT nID)
{
    // The window must not be created yet, and the control around the widget must already have its
    // surface.
    if (window.m_hWnd != nullptr || control.m_surface == nullptr) {
        return FALSE;
    }
    const QRect place = widget.geometry();
    CREATESTRUCT cs{};
    // Qt calls a widget visible only when its ancestors are shown too, so an inner widget of a
    // control not yet shown starts without WS_VISIBLE.
    cs.style = WS_CHILD | (widget.isVisible() ? WS_VISIBLE : 0);
    cs.x = place.x();
    cs.y = place.y();
    cs.cx = place.width();
    cs.cy = place.height();
    // For a child window the menu field carries the control ID, as in Win32.
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID));
    cs.hwndParent = control.m_hWnd;
    // CREATESTRUCT has no field for a widget, so it is handed over through this member, which is
    // set only for the duration of the creation.
    window.m_pBorrowedWidget = &widget;
    const BOOL created = window.CreateWindowFromStruct(cs, &control, nullptr);
    window.m_pBorrowedWidget = nullptr;
    return created;
}

bool WindowAccess::PreTranslate(CWnd& target, MSG& msg)
{
    for (CWnd* window = &target; window != nullptr; window = window->GetParent()) {
        // The first window that takes the message ends the walk. For an edit field in a dialog
        // owned by the main window, the field and the dialog are asked, but not the main window,
        // though GetParent would lead there.
        if (window->PreTranslateMessage(&msg)) {
            return true;
        }
        if ((window->m_style & WS_CHILD) == 0) {
            break; // a top-level window ends the chain, as in MFC's message pump
        }
    }
    return false;
}

bool WindowAccess::WantsDoubleClicks(const CWnd& window)
{
    return (FindWindowClass(window.m_className).style & CS_DBLCLKS) != 0;
}

void WindowAccess::NoteResized(CWnd& window, int width, int height)
{
    const CSize client = window.ClientSize();
    // A size the window already has is not reported again, so a program that sets the size from
    // its WM_SIZE handler does not go round in circles.
    if (client.cx == width && client.cy == height) {
        return;
    }
    // `width` and `height` are the client size, while m_rect also spans the room kept for scroll
    // bars. With left 10, width 300 and a reserve of 16, right becomes 326.
    const QSize reserve = window.m_surface != nullptr ? window.m_surface->ScrollBarReserve() : QSize();
    window.m_rect.right = window.m_rect.left + width + reserve.width();
    window.m_rect.bottom = window.m_rect.top + height + reserve.height();
    const QWidget* widget = window.GetWidget();
    const WPARAM kind = widget != nullptr && widget->isMaximized()   ? SIZE_MAXIMIZED
                        : widget != nullptr && widget->isMinimized() ? SIZE_MINIMIZED
                                                                     : SIZE_RESTORED;
    window.Invalidate();
    // Sent last, so the handler already sees the new rectangle.
    window.SendMessage(WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

void WindowAccess::NoteShowStateChanged(CWnd& window)
{
    const QWidget* widget = window.GetWidget();
    if (widget == nullptr) {
        return;
    }
    // Minimised is tested first, because a window minimised from the maximised state may carry
    // both states in Qt. Unlike in NoteResized, the message goes out even when the size is
    // unchanged, since the kind is the news.
    const WPARAM kind = widget->isMinimized() ? SIZE_MINIMIZED : widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    const CSize client = window.ClientSize();
    window.SendMessage(WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.cx), static_cast<WORD>(client.cy)));
}

void WindowAccess::NoteMoved(CWnd& window, int x, int y)
{
    if (window.m_rect.left == x && window.m_rect.top == y) {
        return;
    }
    window.m_rect.MoveToXY(x, y);
    // Each coordinate is cut to 16 bits: an x of -10 travels as 65526, and the handler has to read
    // it back as a signed short.
    window.SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

std::vector<CWnd*> WindowAccess::AllWindows()
{
    // The registry is unordered, so the copy is sorted by handle, which gives the order of
    // creation. The result is a snapshot: windows destroyed later stay in it as stale pointers.
    std::vector<std::pair<HWND, CWnd*>> windows(WindowRegistry().begin(), WindowRegistry().end());
    // Handles are issued in increasing order and never reused.
    std::sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
        return reinterpret_cast<std::uintptr_t>(a.first) < reinterpret_cast<std::uintptr_t>(b.first);
    });
    std::vector<CWnd*> result;
    result.reserve(windows.size());
    for (const auto& entry : windows) {
        result.push_back(entry.second);
    }
    return result;
}

std::optional<COLORREF> WindowAccess::ClassBackground(const CWnd& window)
{
    return FindWindowClass(window.m_className).Background();
}

} // namespace pxr9::gui::detail

// ---------------------------------------------------------------------------------------------
// Win32 functions

BOOL ReleaseCapture()
{
    // The capture is cleared before WM_CAPTURECHANGED goes out, so a handler that calls
    // ReleaseCapture in turn finds no capture and returns at once instead of recursing.
    const HWND previous = InputState::Get().SetCapture(nullptr);
    if (previous == nullptr) {
        return TRUE;
    }
    if (CWnd* window = CWnd::FromHandle(previous);
        window != nullptr && window->GetWidget() != nullptr && QGuiApplication::platformName() != u"offscreen") {
        window->GetWidget()->releaseMouse();
    }
    ::SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

namespace {
// Marks the limits KeepUserSizeFixed set, so they are lifted again when the window becomes a child
// or gets a sizing border, and limits other code set stay untouched.
constexpr const char* kFixedByStyle = "pxr9FixedByStyle";
} // namespace

void pxr9::gui::detail::KeepUserSizeFixed(QWidget& widget, const RECT& rect, DWORD style)
{
    const bool topLevel = (style & WS_CHILD) == 0;
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // window with a mere border must not count as having a caption.
    if (topLevel && (style & WS_CAPTION) == WS_CAPTION && (style & WS_THICKFRAME) == 0) {
        // An inverted rectangle, say left 100 and right 80, gives 0 rather than a negative size.
        widget.setFixedSize(std::max(0, static_cast<int>(rect.right - rect.left)),
                            std::max(0, static_cast<int>(rect.bottom - rect.top)));
        widget.setProperty(kFixedByStyle, true);
    } else if (widget.property(kFixedByStyle).toBool()) {
        widget.setMinimumSize(0, 0);
        widget.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget.setProperty(kFixedByStyle, false);
    }
}

void pxr9::gui::detail::ApplySizeLimits(CWnd& window, QWidget& widget, RECT& rect)
{
    static constexpr const char* kLimitedByMessage = "pxr9LimitedByMessage";
    if ((window.GetStyle() & WS_CHILD) != 0 || widget.property(kFixedByStyle).toBool()) {
        return;
    }
    MINMAXINFO info{};
    // Starts with Qt's "no limit" values, so a handler that leaves the structure alone leaves the
    // window unlimited.
    info.ptMaxSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    info.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    window.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const QSize minimum(std::clamp<LONG>(info.ptMinTrackSize.x, 0, QWIDGETSIZE_MAX),
                        std::clamp<LONG>(info.ptMinTrackSize.y, 0, QWIDGETSIZE_MAX));
    // A maximum below the minimum is raised to it: minimum 400x300 with maximum 200x600 gives
    // 400x600. The clamps at the end rely on this, as std::clamp requires its lower bound not to
    // exceed the upper.
    const QSize maximum = QSize(std::clamp<LONG>(info.ptMaxTrackSize.x, 0, QWIDGETSIZE_MAX),
                                std::clamp<LONG>(info.ptMaxTrackSize.y, 0, QWIDGETSIZE_MAX))
                              .expandedTo(minimum);
    const bool open = minimum.isNull() && maximum == QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // An open answer still goes on when an earlier answer had set limits: the widget then gets the
    // open values back and the mark is cleared.
    if (open && !widget.property(kLimitedByMessage).toBool()) {
        return;
    }
    widget.setMinimumSize(minimum);
    widget.setMaximumSize(maximum);
    widget.setProperty(kLimitedByMessage, !open);
    // The top left corner stays and the other edges move: left 50 and right 150 with a minimum
    // width of 200 give right 250.
    rect.right = rect.left + std::clamp<LONG>(rect.right - rect.left, minimum.width(), maximum.width());
    rect.bottom = rect.top + std::clamp<LONG>(rect.bottom - rect.top, minimum.height(), maximum.height());
}

void pxr9::gui::detail::CancelModeForModal()
{
    if (InputState::Get().Capture() != nullptr) {
        ::ReleaseCapture();
    }
}

HWND GetCapture()
{
    return InputState::Get().Capture();
}

HWND GetFocus()
{
    return InputState::Get().Focus();
}

HWND SetFocus(HWND hWnd)
{
    // The cast gives WithWindow CWnd* as its result type; a bare nullptr would make it deduce
    // nullptr_t.
    return HandleOf(WithWindow(hWnd, static_cast<CWnd*>(nullptr), [](CWnd& window) { return window.SetFocus(); }));
}

HWND GetParent(HWND hWnd)
{
    return HandleOf(WithWindow(hWnd, static_cast<CWnd*>(nullptr), [](CWnd& window) { return window.GetParent(); }));
}

BOOL IsWindowVisible(HWND hWnd)
{
    return WithWindow(hWnd, FALSE, [](CWnd& window) { return window.IsWindowVisible(); });
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    return WithWindow(hWnd, FALSE, [&](CWnd& window) { return window.EnableWindow(bEnable); });
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    return WithWindow(hWnd, FALSE, [&](CWnd& window) { return window.ShowWindow(nCmdShow); });
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    return DoOnWindow(hWnd, [&](CWnd& window) { window.InvalidateRect(lpRect, bErase); });
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    // When the handle has no window the answer is FALSE and the caller's rectangle is left
    // unwritten.
    return DoOnWindow(hWnd, [&](CWnd& window) { window.GetClientRect(lpRect); });
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    return DoOnWindow(hWnd, [&](CWnd& window) { window.GetWindowRect(lpRect); });
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    return DoOnWindow(hWnd, [&](CWnd& window) { window.ScreenToClient(lpPoint); });
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    return DoOnWindow(hWnd, [&](CWnd& window) { window.ClientToScreen(lpPoint); });
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    CWnd* window = lpEventTrack != nullptr ? CWnd::FromHandle(lpEventTrack->hwndTrack) : nullptr;
    // Only the flags are passed on; a hover time in the structure has no effect here.
    return window != nullptr ? window->TrackMouseEvent(lpEventTrack->dwFlags) : FALSE;
}

BOOL DestroyWindow(HWND hWnd)
{
    return WithWindow(hWnd, FALSE, [](CWnd& window) { return window.DestroyWindow(); });
}

int GetSystemMetrics(int nIndex)
{
    // May be called before the application object exists or without any screen; fixed fallback
    // sizes then stand in for the real ones.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const QRect full = screen != nullptr ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const QRect available = screen != nullptr ? screen->availableGeometry() : full;
    // The style needs a full QApplication; a QGuiApplication alone is enough for the screen but
    // not for this.
    const int scrollExtent = HasQApplication() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    switch (nIndex) {
    case SM_CXSCREEN:
        return full.width();
    case SM_CYSCREEN:
        return full.height();
    case SM_CXFULLSCREEN:
        // The full-screen sizes leave out panels and task bars: a 1080 high screen with a 40 high
        // panel gives 1040 for SM_CYFULLSCREEN.
        return available.width();
    case SM_CYFULLSCREEN:
        return available.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return scrollExtent;
    case SM_CYCAPTION:
        return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        // An index not listed above reads as 0, which a caller cannot tell from a real measure.
        return 0;
    }
}
