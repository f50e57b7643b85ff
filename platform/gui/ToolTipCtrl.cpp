/*
 * Runs a tool tip window as a small state machine driven by window messages. The public member
 * functions pack their arguments into TTM_* messages, DefWindowProc sorts these into three groups,
 * and the handlers change the state, so a raw message and a member call take the same path. A
 * relayed mouse move looks up the tool under the mouse and starts a wait, the show timer turns the
 * wait into a visible tip, and the pop timer takes it away. The waiting and the showing tool are
 * remembered by key, not by pointer, and looked up again when needed, so a tool removed in between
 * is simply not found.
 */
#include "platform/gui/ToolTipCtrl.h"

#include "platform/gui/ControlTheme.h"

#include "platform/gui/Brush.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DcState.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/TipContent.h"

#include <QToolTip>

#include <algorithm>
#include <cwchar>

using pxr9::gui::detail::TipTool;
using pxr9::gui::detail::TipToolKey;

namespace {

// The two timers must have different ids, since the WM_TIMER branch tells the end of a wait from
// the end of a showing by the id alone.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// The default initial delay (the double-click time); the others follow from it.
constexpr int kDefaultInitialDelay = 500;
// The tip's top edge lies this far below the cursor's hot spot, clear of the arrow.
constexpr int kBelowCursor = 20;
// Blank space between the one-pixel border and the text; the layout adds 1 to each margin to count
// the border.
constexpr int kMarginX = 4;
constexpr int kMarginY = 2;
constexpr COLORREF kBorder = RGB(118, 118, 118);

// A fast second press arrives as a double-click message in place of a button-down, so the left and
// right double clicks count as presses too.
bool IsButtonPress(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
}

} // namespace

// The automatic-pop and reshow delays start in the same proportions that SetDelay keeps later: 500
// ms to wait, 5000 ms on show, 100 ms to reshow.
CToolTipCtrl::CToolTipCtrl()
    : m_content(std::make_unique<pxr9::gui::detail::TipContent>()), m_initialDelay(kDefaultInitialDelay),
      m_autoPopDelay(kDefaultInitialDelay * 10), m_reshowDelay(kDefaultInitialDelay / 5)
{
}

// The theme is asked on each call and not stored, so a tip without a colour of its own takes up a
// changed theme the next time it paints.
COLORREF CToolTipCtrl::Background() const
{
    return m_background.value_or(pxr9::gui::CurrentControlColours().toolTipBase);
}

COLORREF CToolTipCtrl::TextColour() const
{
    return m_textColour.value_or(pxr9::gui::CurrentControlColours().toolTipText);
}

// Members are destroyed in reverse order of declaration and m_tools is declared first, so without
// the explicit Clear the watches would outlive the state that their callbacks use.
CToolTipCtrl::~CToolTipCtrl()
{
    // The tools' watches call into this object: they go before the rest of it.
    m_tools.Clear();
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // WS_VISIBLE is masked out of the caller's style because the tip must stay hidden until
    // ShowTip has given it a place and a size.
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"tooltips_class32", nullptr, WS_POPUP | (dwStyle & ~WS_VISIBLE),
                  CRect(0, 0, 0, 0), pParentWnd, 0)) {
        return FALSE;
    }
    // The Qt flags make the widget a frameless tip window; the border is drawn by Paint.
    if (QWidget* widget = GetWidget(); widget != nullptr) {
        widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Member functions: each sends its TTM_* message

TOOLINFO CToolTipCtrl::ToolInfo(CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Builds the identity under which a tool is stored and found again: the window handle together
    // with the id. With id 0 the handle itself becomes the id and TTF_IDISHWND marks a tool that
    // is the whole window. A null window gives a null handle.
    TOOLINFO info{};
    info.cbSize = sizeof(TOOLINFO);
    info.hwnd = pWnd != nullptr ? pWnd->m_hWnd : nullptr;
    info.uId = nIDTool;
    if (nIDTool == 0) {
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(info.hwnd);
    }
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    TOOLINFO info = ToolInfo(pWnd, lpRectTool != nullptr && nIDTool == 0 ? 0 : nIDTool);
    // A rectangle makes this a tool inside the window, so the whole-window mark and the handle
    // that ToolInfo may have put in are replaced by the plain id.
    if (lpRectTool != nullptr) {
        info.uFlags &= ~TTF_IDISHWND;
        info.uId = nIDTool;
        info.rect = *lpRectTool;
    }
    // The structure wants a writable pointer, but AddToolFrom only copies the text into a CString,
    // so the caller's string is not changed through it.
    info.lpszText = const_cast<LPTSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO info = ToolInfo(pWnd, nIDTool);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // The buffer starts out all zeros, so an unknown tool leaves an empty string. Of a long text
    // at most 1023 characters come back, since the handler keeps one place for the terminator.
    std::wstring buffer(1024, L'\0');
    TOOLINFO info = ToolInfo(pWnd, nIDTool);
    info.lpszText = buffer.data();
    ::SendMessage(m_hWnd, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&info));
    str = CString(buffer.c_str());
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO info = ToolInfo(pWnd, nIDTool);
    info.lpszText = const_cast<LPTSTR>(lpszText);
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFO info = ToolInfo(pWnd, nIDTool);
    // A null rectangle is ignored and the tool keeps the one it has.
    if (lpRect != nullptr) {
        info.rect = *lpRect;
        SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    SendMessage(TTM_ACTIVATE, bActivate);
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    // The handler reads only the low word, so delays run from 0 to 65534 ms, and 65535 stands for
    // the default.
    SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay));
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    // The cast to WORD turns -1 into 0xFFFF, the value that the handler takes as a request for the
    // default.
    SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(static_cast<WORD>(iTime), 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
    return static_cast<int>(::SendMessage(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0));
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
    return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth));
}

int CToolTipCtrl::GetMaxTipWidth() const
{
    return static_cast<int>(::SendMessage(m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0));
}

void CToolTipCtrl::SetTipBkColor(COLORREF clr)
{
    SendMessage(TTM_SETTIPBKCOLOR, clr);
}

COLORREF CToolTipCtrl::GetTipBkColor() const
{
    return static_cast<COLORREF>(::SendMessage(m_hWnd, TTM_GETTIPBKCOLOR, 0, 0));
}

void CToolTipCtrl::SetTipTextColor(COLORREF clr)
{
    SendMessage(TTM_SETTIPTEXTCOLOR, clr);
}

COLORREF CToolTipCtrl::GetTipTextColor() const
{
    return static_cast<COLORREF>(::SendMessage(m_hWnd, TTM_GETTIPTEXTCOLOR, 0, 0));
}

BOOL CToolTipCtrl::SetTitle(UINT uIcon, LPCTSTR lpstrTitle)
{
    return static_cast<BOOL>(SendMessage(TTM_SETTITLEW, uIcon, reinterpret_cast<LPARAM>(lpstrTitle)));
}

void CToolTipCtrl::Pop()
{
    SendMessage(TTM_POP);
}

void CToolTipCtrl::Popup()
{
    SendMessage(TTM_POPUP);
}

void CToolTipCtrl::Update()
{
    SendMessage(TTM_UPDATE);
}

// ---------------------------------------------------------------------------------------------
// The tip's behaviour

LRESULT CToolTipCtrl::AddToolFrom(const TOOLINFO& info)
{
    TipTool tool;
    // The key, flags and rectangle are filled in before the watch is made, because the watch asks
    // the tool which window it covers.
    tool.key = TipToolKey{info.hwnd, info.uId};
    tool.flags = info.uFlags;
    tool.rect = info.rect;
    tool.text = info.lpszText != nullptr ? CString(info.lpszText) : CString();
    // The watch feeds the window's messages straight to Relay, so such a tool needs no RelayEvent.
    // Its callback holds this object's address, hence the clean-up in the destructor.
    if ((info.uFlags & TTF_SUBCLASS) != 0) {
        tool.watch = std::make_unique<pxr9::gui::detail::InputObserver>(tool.CoveredWindow(),
                                                                        [this](const MSG& msg) { Relay(msg); });
    }
    m_tools.Add(std::move(tool));
    return TRUE;
}

void CToolTipCtrl::Relay(const MSG& msg)
{
    if (!m_active) {
        return;
    }
    // A press also ends a running wait, as Pop clears both; otherwise the tip could come up just
    // after the click.
    if (IsButtonPress(msg.message)) {
        Pop();
        return;
    }
    if (msg.message == WM_MOUSEMOVE) {
        // Two coordinate systems are in play: msg.pt is on the screen and later places the tip,
        // while lParam is relative to msg.hwnd and picks the tool. The GET_X/Y macros keep the
        // sign of points left of or above the window.
        m_cursor = msg.pt;
        MouseAt(msg.hwnd, POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
    }
}

void CToolTipCtrl::MouseAt(HWND window, POINT clientPoint)
{
    const TipTool* tool = m_tools.At(window, clientPoint);
    // An empty key means that the mouse is over no tool. The same key as m_showing leaves the tip
    // and its pop timer untouched.
    const std::optional<TipToolKey> key = tool != nullptr ? std::optional(tool->key) : std::nullopt;
    if (m_showing && key == m_showing) {
        return; // the tip stays while the mouse stays on its tool
    }
    // Read before HideTip, which clears m_showing; afterwards it could not be told whether this
    // move took a tip away and so earns the shorter reshow delay.
    const bool wasShowing = m_showing.has_value();
    HideTip();
    if (!key) {
        m_waitingFor.reset();
        KillTimer(kShowTimer);
        return;
    }
    // The mouse has to rest: every move starts the wait again.
    StartWait(*key, wasShowing ? m_reshowDelay : m_initialDelay);
}

void CToolTipCtrl::StartWait(const TipToolKey& key, int delay)
{
    m_waitingFor = key;
    // Setting a timer whose id is already running restarts it, so one timer serves however many
    // moves come in.
    SetTimer(kShowTimer, static_cast<UINT>(std::max(delay, 0)), nullptr);
}

void CToolTipCtrl::LayOut(const TipTool& tool)
{
    const QFont font = QToolTip::font();
    // The limit given to the text is the tip's limit less the margins and border on both sides:
    // 200 leaves 200 - 2 * (4 + 1) = 190. Without a limit, -1 is passed on.
    m_content->Lay(m_title, tool.text, m_maxWidth > 0 ? m_maxWidth - 2 * (kMarginX + 1) : -1, font);
}

// Also used to refresh a tip that is already up, so every call lays out, places and repaints the
// window and starts the pop delay afresh.
void CToolTipCtrl::ShowTip(const TipTool& tool)
{
    if (tool.text.IsEmpty() && m_title.IsEmpty()) {
        return; // a tool without text shows no tip
    }
    m_showing = tool.key;
    LayOut(tool);
    const QSize text = m_content->Size();
    // The inverse of the sum in LayOut: a text of 100 x 15 gives a window of 110 x 21.
    const int width = text.width() + 2 * (kMarginX + 1);
    const int height = text.height() + 2 * (kMarginY + 1);
    // Keeps the tip within the screen's width: at 1920 pixels a 110-pixel tip starts at 1810 at
    // the latest. The inner max keeps the upper bound from falling below 0, which std::clamp does
    // not allow, when the tip is wider than the screen.
    const int x = std::clamp(static_cast<int>(m_cursor.x), 0, std::max(GetSystemMetrics(SM_CXSCREEN) - width, 0));
    int y = m_cursor.y + kBelowCursor;
    // On a screen 1080 high, a cursor at 1070 and a tip of 21 would reach 1111, so the tip goes to
    // 1070 - 21 = 1049 instead.
    if (y + height > GetSystemMetrics(SM_CYSCREEN)) {
        y = std::max(static_cast<int>(m_cursor.y) - height, 0); // no room below: above the cursor
    }
    // SWP_NOACTIVATE leaves the keyboard focus with the window the user is working in.
    SetWindowPos(&wndTopMost, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
    SetTimer(kPopTimer, static_cast<UINT>(std::max(m_autoPopDelay, 0)), nullptr);
}

void CToolTipCtrl::HideTip()
{
    if (!m_showing) {
        return;
    }
    m_showing.reset();
    KillTimer(kPopTimer);
    ShowWindow(SW_HIDE);
}

// Finds the tool for Popup from the stored screen position, without a mouse message to name the
// window. The first match in list order wins, and the pointer belongs to m_tools, so it is good
// only until the list changes.
TipTool* CToolTipCtrl::ToolUnderCursor()
{
    for (const auto& tool : m_tools.Tools()) {
        CWnd* window = CWnd::FromHandle(tool->CoveredWindow());
        if (window == nullptr) {
            continue;
        }
        POINT point = m_cursor;
        window->ScreenToClient(&point);
        CRect client;
        window->GetClientRect(&client);
        // The client area is tested as well as the tool, so a rectangle that reaches past its
        // window's edge does not count there.
        if (client.PtInRect(point) && tool->Covers(window->m_hWnd, point)) {
            return tool.get();
        }
    }
    return nullptr;
}

// A negative time restores the default. One of the three named durations changes alone; the
// remaining case sets all of them from one value, so 800 gives 800, 8000 and 160 ms.
void CToolTipCtrl::SetDelay(int duration, int milliseconds)
{
    const bool reset = milliseconds < 0;
    switch (duration) {
    case TTDT_INITIAL:
        m_initialDelay = reset ? kDefaultInitialDelay : milliseconds;
        break;
    case TTDT_AUTOPOP:
        m_autoPopDelay = reset ? kDefaultInitialDelay * 10 : milliseconds;
        break;
    case TTDT_RESHOW:
        m_reshowDelay = reset ? kDefaultInitialDelay / 5 : milliseconds;
        break;
    default: {
        const int initial = reset ? kDefaultInitialDelay : milliseconds;
        m_initialDelay = initial;
        m_autoPopDelay = initial * 10;
        m_reshowDelay = initial / 5;
        break;
    }
    }
}

void CToolTipCtrl::Paint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, Background());
    CBrush border(kBorder);
    dc.FrameRect(&client, &border);
    // The text needs Qt's painter; without one only the background and border are drawn. The
    // offset matches the margins counted in ShowTip.
    if (QPainter* painter = dc.State().Painter(); painter != nullptr) {
        m_content->Draw(*painter, QPoint(kMarginX + 1, kMarginY + 1), TextColour());
    }
}

LRESULT CToolTipCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TTM_ADDTOOLW:
    case TTM_DELTOOLW:
    case TTM_NEWTOOLRECTW:
    case TTM_UPDATETIPTEXTW:
    case TTM_GETTEXTW:
    case TTM_GETTOOLCOUNT:
        return AnswerToolMessage(message, wParam, reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_SETDELAYTIME:
    case TTM_GETDELAYTIME:
    case TTM_SETMAXTIPWIDTH:
    case TTM_GETMAXTIPWIDTH:
    case TTM_SETTIPBKCOLOR:
    case TTM_GETTIPBKCOLOR:
    case TTM_SETTIPTEXTCOLOR:
    case TTM_GETTIPTEXTCOLOR:
    case TTM_SETTITLEW:
        return AnswerLookMessage(message, wParam, lParam);
    case TTM_ACTIVATE:
    case TTM_RELAYEVENT:
    case TTM_POP:
    case TTM_POPUP:
    case TTM_UPDATE:
    case WM_TIMER:
        return AnswerShowMessage(message, wParam, lParam);
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CToolTipCtrl::AnswerToolMessage(UINT message, WPARAM wParam, const TOOLINFO* info)
{
    // Answered before the null check, because this message carries no TOOLINFO.
    if (message == TTM_GETTOOLCOUNT) {
        return m_tools.Count();
    }
    if (info == nullptr) {
        return message == TTM_ADDTOOLW ? FALSE : 0;
    }
    const TipToolKey key{info->hwnd, info->uId};
    switch (message) {
    case TTM_ADDTOOLW:
        return AddToolFrom(*info);
    case TTM_DELTOOLW:
        // Pop runs while the tool is still listed, so that neither a visible tip nor a running
        // wait is left behind for a removed tool. An empty optional never equals the key.
        if (m_showing == key || m_waitingFor == key) {
            Pop();
        }
        m_tools.Remove(key);
        return 0;
    case TTM_NEWTOOLRECTW:
        if (TipTool* tool = m_tools.Find(key); tool != nullptr) {
            tool->rect = info->rect;
        }
        return 0;
    case TTM_UPDATETIPTEXTW:
        if (TipTool* tool = m_tools.Find(key); tool != nullptr) {
            tool->text = info->lpszText != nullptr ? CString(info->lpszText) : CString();
            // A visible tip must be measured again for the new text, so it goes through ShowTip
            // and not just a repaint.
            if (m_showing == tool->key) {
                ShowTip(*tool);
            }
        }
        return 0;
    default: // TTM_GETTEXTW
        // wParam is the buffer's size in characters with the terminator. With 5, the text "Save
        // as" comes back as "Save". A size of 0 is refused first, since wParam - 1 would wrap
        // round to a huge count.
        if (const TipTool* tool = m_tools.Find(key); tool != nullptr && info->lpszText != nullptr && wParam > 0) {
            const auto length = std::min<std::size_t>(static_cast<std::size_t>(tool->text.GetLength()), wParam - 1);
            std::wmemcpy(info->lpszText, tool->text.GetString(), length);
            info->lpszText[length] = L'\0';
        }
        return 0;
    }
}

LRESULT CToolTipCtrl::AnswerLookMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TTM_SETDELAYTIME:
        // The low word is the time in milliseconds; 0xFFFF (-1) asks for the default.
        SetDelay(static_cast<int>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)) == 0xFFFF
                                               ? -1
                                               : LOWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case TTM_GETDELAYTIME:
        // A duration other than the pop and reshow ones, TTDT_AUTOMATIC among them, answers the
        // initial delay.
        return wParam == TTDT_AUTOPOP ? m_autoPopDelay : wParam == TTDT_RESHOW ? m_reshowDelay : m_initialDelay;
    case TTM_SETMAXTIPWIDTH:
        return std::exchange(m_maxWidth, static_cast<int>(lParam));
    case TTM_GETMAXTIPWIDTH:
        return m_maxWidth;
    case TTM_SETTIPBKCOLOR:
        m_background = static_cast<COLORREF>(wParam);
        // Colours do not affect the size, so a repaint is enough here.
        Invalidate();
        return 0;
    case TTM_GETTIPBKCOLOR:
        return Background();
    case TTM_SETTIPTEXTCOLOR:
        m_textColour = static_cast<COLORREF>(wParam);
        Invalidate();
        return 0;
    case TTM_GETTIPTEXTCOLOR:
        return TextColour();
    default: // TTM_SETTITLEW
        // Only stored here; a tip already on the screen takes the title in when ShowTip next lays
        // it out, for example through Update.
        m_title = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        return TRUE;
    }
}

LRESULT CToolTipCtrl::AnswerShowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TTM_ACTIVATE:
        m_active = wParam != 0;
        if (!m_active) {
            Pop();
        }
        return 0;
    case TTM_RELAYEVENT:
        if (const auto* msg = reinterpret_cast<const MSG*>(lParam); msg != nullptr) {
            Relay(*msg);
        }
        return 0;
    case TTM_POP:
        HideTip();
        m_waitingFor.reset();
        KillTimer(kShowTimer);
        return 0;
    // The cursor is read afresh, since the last relayed position may be old. An inactive control
    // looks for no tool, and a tool found ends any running wait so that the timer does not show
    // the tip a second time.
    case TTM_POPUP:
        ::GetCursorPos(&m_cursor);
        if (const TipTool* tool = m_active ? ToolUnderCursor() : nullptr; tool != nullptr) {
            KillTimer(kShowTimer);
            m_waitingFor.reset();
            ShowTip(*tool);
        }
        return 0;
    case TTM_UPDATE:
        if (const TipTool* tool = m_showing ? m_tools.Find(*m_showing) : nullptr; tool != nullptr) {
            ShowTip(*tool);
        }
        return 0;
    default: // WM_TIMER
        // Window timers repeat until killed, so each is stopped at its first tick. After the pop
        // timer m_showing is empty, and the next move over the same tool starts a full initial
        // wait.
        KillTimer(wParam);
        if (wParam == kPopTimer) {
            HideTip();
        } else if (const TipTool* tool = wParam == kShowTimer && m_waitingFor ? m_tools.Find(*m_waitingFor) : nullptr;
                   tool != nullptr) {
            m_waitingFor.reset();
            ShowTip(*tool);
        }
        return 0;
    }
}
