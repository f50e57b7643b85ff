#include "platform/gui/Wnd.h"
#include "platform/gui/SysCommand.h"

#include "platform/gui/Brush.h"
#include "platform/gui/Button.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/InputState.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuData.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/ScrollBarBridge.h"
#include "platform/gui/Surface.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowAccess.h"
#include "platform/gui/WindowClass.h"
#include "platform/gui/WindowWidget.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cwchar>
#include <unordered_map>
#include <utility>

using pxr9::gui::detail::InputState;
using pxr9::gui::detail::Surface;

namespace {

std::unordered_map<HWND, CWnd*>& Windows()
{
    static std::unordered_map<HWND, CWnd*> windows;
    return windows;
}

// WM_SYSCOMMAND's default: minimise, maximise, restore or close the window.
LRESULT DefaultSysCommand(CWnd& window, WPARAM command)
{
    switch (command & 0xFFF0) {
    case SC_MINIMIZE:
        window.ShowWindow(SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        window.ShowWindow(SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        window.ShowWindow(SW_RESTORE);
        break;
    case SC_CLOSE:
        window.SendMessage(WM_CLOSE);
        break;
    default:
        break;
    }
    return 0;
}

QRect ToQRect(const RECT& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

bool HasQApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void WakeModalLoops()
{
    if (QCoreApplication::instance() != nullptr) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    }
}

constexpr int kModalRunning = INT32_MIN;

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

HWND HandleOf(const CWnd* window)
{
    return window != nullptr ? window->m_hWnd : nullptr;
}

} // namespace

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    *m_alive = false;
    if (m_hWnd != nullptr) {
        CWnd::DestroyWindow();
    }
    DetachFromRelatives();
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    const auto found = Windows().find(hWnd);
    return found == Windows().end() ? nullptr : found->second;
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* /*pContext*/)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    const HWND parent = HandleOf(pParentWnd);
    const auto idOrMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID));
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, idOrMenu, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs{lpParam,
                    nullptr,
                    nIDorHMenu,
                    hWndParent,
                    std::max(nHeight, 0),
                    std::max(nWidth, 0),
                    y,
                    x,
                    static_cast<LONG>(dwStyle),
                    lpszWindowName,
                    lpszClassName,
                    dwExStyle};
    if (!PreCreateWindow(cs)) {
        return FALSE;
    }
    CWnd* relative = hWndParent == HWND_MESSAGE ? nullptr : FromHandle(cs.hwndParent);
    const bool child = (static_cast<DWORD>(cs.style) & WS_CHILD) != 0;
    if (child && relative == nullptr && cs.hwndParent != HWND_MESSAGE) {
        return FALSE; // a child window needs its parent
    }
    CWnd* owner = child || relative == nullptr ? nullptr : relative->GetTopLevelParent();
    if (owner == nullptr && !child) {
        owner = relative;
    }
    return CreateWindowFromStruct(cs, child ? relative : nullptr, owner);
}

BOOL CWnd::CreateWindowFromStruct(CREATESTRUCT& cs, CWnd* pParentWnd, CWnd* pOwnerWnd)
{
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    m_style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    m_exStyle = cs.dwExStyle;
    m_text = cs.lpszName != nullptr && !IS_INTRESOURCE(cs.lpszName) ? CString(cs.lpszName) : CString();
    m_className = cs.lpszClass != nullptr && !IS_INTRESOURCE(cs.lpszClass) ? CString(cs.lpszClass) : CString();
    m_controlId = pParentWnd != nullptr ? static_cast<UINT>(reinterpret_cast<std::uintptr_t>(cs.hMenu)) : 0;
    m_rect = CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    m_parent = pParentWnd;
    m_owner = pOwnerWnd;
    m_hWnd = pxr9::core::RegisterWindow(this);
    Windows()[m_hWnd] = this;
    if (m_parent != nullptr) {
        m_parent->m_children.push_back(this);
    }
    if (m_owner != nullptr) {
        m_owner->m_owned.push_back(this);
    }
    if (cs.hwndParent != HWND_MESSAGE && HasQApplication()) {
        AttachSurface(cs);
    }
    PreSubclassWindow();
    const auto alive = m_alive;
    LRESULT created = 0;
    pxr9::gui::detail::WindowAccess::Dispatch(*this, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), &created);
    if (!*alive || m_hWnd == nullptr) {
        return FALSE;
    }
    if (created == -1) {
        DestroyWindow();
        return FALSE;
    }
    const CSize client = ClientSize();
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.cx), static_cast<WORD>(client.cy)));
    SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(m_rect.left), static_cast<WORD>(m_rect.top)));
    if ((static_cast<DWORD>(cs.style) & WS_VISIBLE) != 0 && m_hWnd != nullptr) {
        ShowWindow(SW_SHOW);
    }
    return m_hWnd != nullptr ? TRUE : FALSE;
}

void CWnd::AttachSurface(const CREATESTRUCT& cs)
{
    if (m_pBorrowedWidget != nullptr) {
        m_surface = std::make_unique<Surface>(*this, *m_pBorrowedWidget);
        return;
    }
    std::unique_ptr<QWidget> widget = CreateWidget(cs);
    if (widget == nullptr) {
        return;
    }
    const bool child = (m_style & WS_CHILD) != 0;
    if (child) {
        widget->setParent(m_parent != nullptr ? m_parent->GetWidget() : nullptr);
    } else {
        Qt::WindowFlags flags = (m_exStyle & WS_EX_TOOLWINDOW) != 0 ? Qt::Tool : Qt::Window;
        if ((m_style & WS_CAPTION) != WS_CAPTION) {
            flags |= Qt::FramelessWindowHint;
        }
        if ((m_exStyle & WS_EX_TOPMOST) != 0) {
            flags |= Qt::WindowStaysOnTopHint;
        }
        QWidget* ownerWidget = m_owner != nullptr ? m_owner->GetWidget() : nullptr;
        widget->setParent(ownerWidget != nullptr ? ownerWidget->window() : nullptr, flags);
        widget->setWindowTitle(QString::fromStdWString(m_text.Str()));
    }
    widget->setGeometry(ToQRect(m_rect));
    widget->setEnabled((m_style & WS_DISABLED) == 0);
    if (widget->focusPolicy() == Qt::NoFocus ||
        dynamic_cast<pxr9::gui::detail::WindowWidget*>(widget.get()) != nullptr) {
        widget->setFocusPolicy((m_style & WS_TABSTOP) != 0 ? Qt::TabFocus : Qt::NoFocus);
    }
    const pxr9::gui::WindowClassInfo windowClass = pxr9::gui::FindWindowClass(m_className);
    widget->setCursor(static_cast<Qt::CursorShape>(pxr9::gui::detail::QtCursorShapeOf(windowClass.cursor)));
    m_surface = std::make_unique<Surface>(*this, std::move(widget));
    for (int bar : {SB_HORZ, SB_VERT}) {
        if ((m_style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0) {
            m_surface->ScrollBar(bar, true);
            UpdateScrollBarVisibility(bar);
        }
    }
}

std::unique_ptr<QWidget> CWnd::CreateWidget(const CREATESTRUCT& /*cs*/)
{
    return std::make_unique<pxr9::gui::detail::WindowWidget>();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& /*cs*/)
{
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr || m_destroying) {
        return FALSE;
    }
    m_destroying = true;
    const HWND hWnd = m_hWnd;
    if (InputState::Get().Capture() == hWnd) {
        ::ReleaseCapture();
    }
    SendMessage(WM_DESTROY);
    for (CWnd* owned : std::vector<CWnd*>(m_owned)) {
        owned->DestroyWindow();
    }
    for (CWnd* child : std::vector<CWnd*>(m_children)) {
        child->DestroyWindow();
    }
    m_handedOutDcs.clear();
    pxr9::core::UnregisterWindow(hWnd);
    Windows().erase(hWnd);
    InputState::Get().Forget(hWnd);
    DetachFromRelatives();
    m_surface.reset();
    m_hWnd = nullptr;
    m_destroying = false;
    if (!m_modalResults.empty() && m_modalResults.back() == kModalRunning) {
        m_modalResults.back() = -1;
        WakeModalLoops();
    }
    PostNcDestroy();
    return TRUE;
}

void CWnd::DetachFromRelatives()
{
    if (m_parent != nullptr) {
        std::erase(m_parent->m_children, this);
        m_parent = nullptr;
    }
    if (m_owner != nullptr) {
        std::erase(m_owner->m_owned, this);
        m_owner = nullptr;
    }
    for (CWnd* child : m_children) {
        child->m_parent = nullptr;
    }
    for (CWnd* owned : m_owned) {
        owned->m_owner = nullptr;
    }
    m_children.clear();
    m_owned.clear();
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    for (CWnd* child : std::vector<CWnd*>(m_children)) {
        child->SendMessage(message, wParam, lParam);
        if (bDeep) {
            child->SendMessageToDescendants(message, wParam, lParam, bDeep);
        }
    }
}

LRESULT CWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Dispatch(msg, wParam, lParam, nullptr);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, bool* defaultRequested)
{
    const auto alive = m_alive;
    m_messageStack.push_back(CurrentMessage{message, wParam, lParam, false, defaultRequested != nullptr});
    const LRESULT result = WindowProc(message, wParam, lParam);
    if (!*alive) {
        return result;
    }
    if (defaultRequested != nullptr) {
        *defaultRequested = m_messageStack.back().defaultRequested;
    }
    m_messageStack.pop_back();
    return result;
}

LRESULT CWnd::Default()
{
    if (m_messageStack.empty()) {
        return 0;
    }
    const CurrentMessage current = m_messageStack.back();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

bool CWnd::IsTranslatedMessage() const
{
    return !m_messageStack.empty() && m_messageStack.back().translated;
}

BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/)
{
    return FALSE;
}

void CWnd::MapMessage(UINT message, MessageHandler handler)
{
    m_messageMap[message] = std::move(handler);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (const auto mapped = m_messageMap.find(message); mapped != m_messageMap.end()) {
        *pResult = mapped->second(wParam, lParam);
        return TRUE;
    }
    return DispatchBuiltIn(message, wParam, lParam, pResult);
}

BOOL CWnd::DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The button and move messages: key flags in wParam, the client point in lParam.
    static constexpr std::pair<UINT, void (CWnd::*)(UINT, CPoint)> kHandlers[] = {
        {WM_MOUSEMOVE, &CWnd::OnMouseMove},         {WM_LBUTTONDOWN, &CWnd::OnLButtonDown},
        {WM_LBUTTONUP, &CWnd::OnLButtonUp},         {WM_LBUTTONDBLCLK, &CWnd::OnLButtonDblClk},
        {WM_RBUTTONDOWN, &CWnd::OnRButtonDown},     {WM_RBUTTONUP, &CWnd::OnRButtonUp},
        {WM_RBUTTONDBLCLK, &CWnd::OnRButtonDblClk}, {WM_MBUTTONDOWN, &CWnd::OnMButtonDown},
        {WM_MBUTTONUP, &CWnd::OnMButtonUp},
    };
    for (const auto& [handled, handler] : kHandlers) {
        if (handled == message) {
            (this->*handler)(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::DispatchKeyboard(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The key messages: the key in wParam, the repeat count and key flags in lParam.
    static constexpr std::pair<UINT, void (CWnd::*)(UINT, UINT, UINT)> kHandlers[] = {
        {WM_KEYDOWN, &CWnd::OnKeyDown},   {WM_KEYUP, &CWnd::OnKeyUp}, {WM_SYSKEYDOWN, &CWnd::OnSysKeyDown},
        {WM_SYSKEYUP, &CWnd::OnSysKeyUp}, {WM_CHAR, &CWnd::OnChar},
    };
    for (const auto& [handled, handler] : kHandlers) {
        if (handled == message) {
            (this->*handler)(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                             HIWORD(static_cast<std::uintptr_t>(lParam)));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWnd::DispatchBuiltIn(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (DispatchMouse(message, wParam, lParam) || DispatchKeyboard(message, wParam, lParam)) {
        return TRUE;
    }
    const auto low = LOWORD(static_cast<std::uintptr_t>(lParam));
    const auto high = HIWORD(static_cast<std::uintptr_t>(lParam));
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_CREATE:
        *pResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return TRUE;
    case WM_ERASEBKGND:
        *pResult = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return TRUE;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), low, high);
        return TRUE;
    case WM_MOVE:
        OnMove(static_cast<SHORT>(low), static_cast<SHORT>(high));
        return TRUE;
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_MOUSEWHEEL:
        *pResult = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point);
        return TRUE;
    case WM_MOUSELEAVE:
        InputState::Get().CancelLeave(m_hWnd);
        OnMouseLeave();
        return TRUE;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return TRUE;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return TRUE;
    case WM_SETCURSOR:
        *pResult = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), low, high);
        return TRUE;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
        return TRUE;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return TRUE;
    case WM_CLOSE:
        OnClose();
        return TRUE;
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), point);
        return TRUE;
    case WM_NCHITTEST:
        *pResult = OnNcHitTest(point);
        return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        auto* bar = dynamic_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam)));
        const UINT code = LOWORD(wParam);
        const UINT position = HIWORD(wParam);
        message == WM_HSCROLL ? OnHScroll(code, position, bar) : OnVScroll(code, position, bar);
        return TRUE;
    }
    case WM_ENABLE:
        OnEnable(static_cast<BOOL>(wParam));
        return TRUE;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        return TRUE;
    case WM_GETDLGCODE:
        *pResult = OnGetDlgCode();
        return TRUE;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), low, high);
        return TRUE;
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        *pResult = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                        FromHandle(reinterpret_cast<HWND>(lParam)),
                                                        message - WM_CTLCOLORMSGBOX));
        return TRUE;
    case WM_COMMAND:
        if (OnCommand(wParam, lParam)) {
            *pResult = 0;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result)) {
            *pResult = result;
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const auto code = static_cast<int>(HIWORD(wParam));
    const auto control = reinterpret_cast<HWND>(lParam);
    if (control != nullptr) {
        if (CWnd* child = FromHandle(control); child != nullptr) {
            LRESULT result = 0;
            if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &result)) {
                return TRUE;
            }
        }
        return OnCmdMsg(id, code, nullptr, nullptr);
    }
    // A menu item or accelerator: a command that its update handler disables is not carried out.
    struct DisabledProbe final : CCmdUI
    {
        bool enabled = true;
        void Enable(BOOL on) override
        {
            enabled = on != FALSE;
            m_bEnableChanged = TRUE;
        }
        void SetCheck(int) override {}
        void SetText(LPCTSTR) override {}
    } test;
    test.m_nID = id;
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &test, nullptr);
    if (!test.enabled) {
        return TRUE;
    }
    return OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM /*wParam*/, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr) {
        return FALSE;
    }
    if (CWnd* child = FromHandle(header->hwndFrom); child != nullptr && child != this) {
        if (child->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, pResult)) {
            return TRUE;
        }
    }
    AFX_NOTIFY notify{pResult, header};
    return OnCmdMsg(static_cast<UINT>(header->idFrom), NotifyRouteCode(header->code), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*pResult*/)
{
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_messageStack.empty()) {
        CurrentMessage& current = m_messageStack.back();
        if (current.message == message && current.wParam == wParam && current.lParam == lParam) {
            current.defaultRequested = true;
        }
    }
    const bool selfPainted = m_surface == nullptr || m_surface->IsSelfPainted();
    switch (message) {
    case WM_PAINT:
        if (selfPainted) {
            CPaintDC dc(this);
        }
        return 0;
    case WM_ERASEBKGND: {
        const std::optional<COLORREF> background = pxr9::gui::detail::WindowAccess::ClassBackground(*this);
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        if (!background || dc == nullptr) {
            return 0;
        }
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, *background);
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SYSCOMMAND:
        return DefaultSysCommand(*this, wParam);
    case WM_NCLBUTTONDOWN:
        // A press on a caption (a strip that stands in for one answers HTCAPTION) moves the window.
        if (static_cast<LRESULT>(wParam) == HTCAPTION && GetWidget() != nullptr &&
            GetWidget()->window()->windowHandle()) {
            GetWidget()->window()->windowHandle()->startSystemMove();
        }
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        if ((m_style & WS_CHILD) != 0 && m_parent != nullptr) {
            return m_parent->SendMessage(message, wParam, lParam);
        }
        return 0;
    case WM_SETCURSOR:
        if ((m_style & WS_CHILD) != 0 && m_parent != nullptr && m_parent->SendMessage(message, wParam, lParam) != 0) {
            return TRUE;
        }
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            const HCURSOR cursor = pxr9::gui::FindWindowClass(m_className).cursor;
            if (cursor != nullptr) {
                ::SetCursor(cursor);
            }
        }
        return FALSE;
    case WM_NCHITTEST: {
        CRect window;
        GetWindowRect(&window);
        return window.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) ? HTCLIENT : HTNOWHERE;
    }
    case WM_RBUTTONUP:
        if (selfPainted) {
            CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            ClientToScreen(&point);
            SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
                        MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
        }
        return 0;
    case WM_CONTEXTMENU:
        if ((m_style & WS_CHILD) != 0 && m_parent != nullptr) {
            return m_parent->SendMessage(message, wParam, lParam);
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            GetTopLevelParent()->SendMessage(WM_CLOSE);
        }
        return 0;
    case WM_SETTEXT:
        m_text = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        if (m_surface != nullptr && m_surface->Widget()->isWindow()) {
            m_surface->Widget()->setWindowTitle(QString::fromStdWString(m_text.Str()));
        }
        return TRUE;
    case WM_GETTEXT: {
        const auto capacity = static_cast<int>(wParam);
        auto* buffer = reinterpret_cast<LPTSTR>(lParam);
        if (capacity <= 0 || buffer == nullptr) {
            return 0;
        }
        const int length = std::min(m_text.GetLength(), capacity - 1);
        std::wmemcpy(buffer, m_text.GetString(), static_cast<std::size_t>(length));
        buffer[length] = L'\0';
        return length;
    }
    case WM_GETTEXTLENGTH:
        return m_text.GetLength();
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (m_surface != nullptr && m_font != nullptr) {
            m_surface->Widget()->setFont(pxr9::gui::detail::FontDataOf(m_font)->font);
        }
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) {
            Invalidate();
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return ReflectOwnerDraw(message, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); dc != nullptr) {
            dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
            dc->SetBkColor(GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(field ? COLOR_WINDOW : COLOR_3DFACE));
    }
    default:
        return 0;
    }
}

LRESULT CWnd::ReflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A menu's item goes to the menu holding it (the draw record names it; a measure record
    // belongs to the menu being measured); a control's goes back to the control.
    CWnd* control = nullptr;
    if (message == WM_DRAWITEM) {
        auto* record = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (record != nullptr && record->CtlType == ODT_MENU) {
            if (CMenu* menu = CMenu::FromHandle(reinterpret_cast<HMENU>(record->hwndItem)); menu != nullptr) {
                menu->DrawItem(record);
            }
            return TRUE;
        }
        control = record != nullptr ? FromHandle(record->hwndItem) : nullptr;
    } else {
        auto* record = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (record != nullptr && record->CtlType == ODT_MENU) {
            if (CMenu* menu = pxr9::gui::detail::MeasuredMenu(); menu != nullptr) {
                menu->MeasureItem(record);
            }
            return TRUE;
        }
        control = record != nullptr ? GetDlgItem(static_cast<int>(record->CtlID)) : nullptr;
    }
    LRESULT result = 0;
    return control != nullptr && control != this && control->OnChildNotify(message, wParam, lParam, &result) ? TRUE
                                                                                                             : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Timers and relations

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

CWnd* CWnd::GetParent() const
{
    return (m_style & WS_CHILD) != 0 ? m_parent : m_owner;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    CWnd* previous = GetParent();
    if (pWndNewParent == previous) {
        return previous;
    }
    const bool child = (m_style & WS_CHILD) != 0;
    if (child) {
        if (m_parent != nullptr) {
            std::erase(m_parent->m_children, this);
        }
        m_parent = pWndNewParent;
        if (m_parent != nullptr) {
            m_parent->m_children.push_back(this);
        }
    } else {
        SetOwner(pWndNewParent);
    }
    if (m_surface != nullptr) {
        QWidget* widget = m_surface->Widget();
        QWidget* newParent = pWndNewParent != nullptr ? pWndNewParent->GetWidget() : nullptr;
        if (!child && newParent != nullptr) {
            newParent = newParent->window();
        }
        widget->setParent(newParent, widget->windowFlags());
        widget->setGeometry(ToQRect(m_rect));
        widget->setVisible((m_style & WS_VISIBLE) != 0);
    }
    return previous;
}

CWnd* CWnd::GetOwner() const
{
    return m_owner != nullptr ? m_owner : GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    if (m_owner != nullptr) {
        std::erase(m_owner->m_owned, this);
    }
    m_owner = pOwnerWnd;
    if (m_owner != nullptr) {
        m_owner->m_owned.push_back(this);
    }
}

CWnd* CWnd::GetTopLevelParent() const
{
    auto* window = const_cast<CWnd*>(this);
    while (window->GetParent() != nullptr) {
        window = window->GetParent();
    }
    return window;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    for (CWnd* child : m_children) {
        if (child->m_controlId == static_cast<UINT>(nID)) {
            return child;
        }
    }
    return nullptr;
}

int CWnd::SetDlgCtrlID(int nID)
{
    return static_cast<int>(std::exchange(m_controlId, static_cast<UINT>(nID)));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    for (const CWnd* window = pWnd != nullptr ? pWnd->m_parent : nullptr; window != nullptr;
         window = window->m_parent) {
        if (window == this) {
            return TRUE;
        }
    }
    return FALSE;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    switch (nCmd) {
    case GW_CHILD:
        return m_children.empty() ? nullptr : m_children.front();
    case GW_OWNER:
        return m_owner;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        if (m_parent == nullptr) {
            return nullptr;
        }
        const auto& siblings = m_parent->m_children;
        const auto self = std::find(siblings.begin(), siblings.end(), this);
        if (nCmd == GW_HWNDNEXT) {
            return self == siblings.end() || self + 1 == siblings.end() ? nullptr : *(self + 1);
        }
        return self == siblings.begin() || self == siblings.end() ? nullptr : *(self - 1);
    }
    default:
        return nullptr;
    }
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD previous = m_style;
    const DWORD wanted = (m_style & ~dwRemove) | dwAdd;
    if (((previous ^ wanted) & WS_VISIBLE) != 0) {
        ShowWindow((wanted & WS_VISIBLE) != 0 ? SW_SHOWNA : SW_HIDE);
    }
    if (((previous ^ wanted) & WS_DISABLED) != 0) {
        EnableWindow((wanted & WS_DISABLED) == 0);
    }
    m_style = wanted;
    if (m_surface != nullptr && ((previous ^ wanted) & WS_TABSTOP) != 0 && m_surface->IsSelfPainted()) {
        m_surface->Widget()->setFocusPolicy((wanted & WS_TABSTOP) != 0 ? Qt::TabFocus : Qt::NoFocus);
    }
    if ((nFlags & SWP_FRAMECHANGED) != 0) {
        Invalidate();
    }
    return previous != wanted;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT /*nFlags*/)
{
    const DWORD previous = m_exStyle;
    m_exStyle = (m_exStyle & ~dwRemove) | dwAdd;
    if (m_surface != nullptr && m_surface->Widget()->isWindow() && ((previous ^ m_exStyle) & WS_EX_TOPMOST) != 0) {
        QWidget* widget = m_surface->Widget();
        const bool visible = widget->isVisible();
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, (m_exStyle & WS_EX_TOPMOST) != 0);
        widget->setVisible(visible);
    }
    return previous != m_exStyle;
}

// ---------------------------------------------------------------------------------------------
// Geometry

CSize CWnd::ClientSize() const
{
    CSize size = m_rect.Size();
    if (m_surface != nullptr) {
        const QSize reserve = m_surface->ScrollBarReserve();
        size.cx = std::max(0L + size.cx - reserve.width(), 0L);
        size.cy = std::max(0L + size.cy - reserve.height(), 0L);
    }
    return size;
}

CPoint CWnd::ClientOriginOnScreen() const
{
    if ((m_style & WS_CHILD) != 0 && m_parent != nullptr) {
        return m_parent->ClientOriginOnScreen() + CSize(m_rect.left, m_rect.top);
    }
    return m_rect.TopLeft();
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    const CSize size = ClientSize();
    *lpRect = CRect(0, 0, size.cx, size.cy);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    *lpRect = CRect(ClientOriginOnScreen(), m_rect.Size());
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    const CPoint origin = ClientOriginOnScreen();
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    const CPoint origin = ClientOriginOnScreen();
    static_cast<CRect*>(lpRect)->OffsetRect(origin.x, origin.y);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    const CPoint origin = ClientOriginOnScreen();
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    const CPoint origin = ClientOriginOnScreen();
    static_cast<CRect*>(lpRect)->OffsetRect(-origin.x, -origin.y);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ClientToScreen(lpRect);
    if (pwndTo != nullptr) {
        pwndTo->ScreenToClient(lpRect);
    }
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    for (UINT i = 0; i < nCount; ++i) {
        ClientToScreen(&lpPoint[i]);
        if (pwndTo != nullptr) {
            pwndTo->ScreenToClient(&lpPoint[i]);
        }
    }
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    CRect rect = m_rect;
    if ((nFlags & SWP_NOMOVE) == 0) {
        rect.MoveToXY(x, y);
    }
    if ((nFlags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + std::max(cx, 0);
        rect.bottom = rect.top + std::max(cy, 0);
    }
    ApplyGeometry(rect, nFlags);
    if ((nFlags & SWP_NOZORDER) == 0) {
        ApplyZOrder(pWndInsertAfter);
    }
    if ((nFlags & SWP_SHOWWINDOW) != 0) {
        ShowWindow((nFlags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    } else if ((nFlags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CWnd::ApplyGeometry(const CRect& rectInParent, UINT swpFlags)
{
    const CRect previous = m_rect;
    const CSize previousClient = ClientSize();
    m_rect = rectInParent;
    if (m_surface != nullptr) {
        m_surface->Widget()->setGeometry(ToQRect(m_rect));
        m_surface->LayoutScrollBars();
    }
    if (previous.TopLeft() != m_rect.TopLeft()) {
        SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(m_rect.left), static_cast<WORD>(m_rect.top)));
    }
    const CSize client = ClientSize();
    if (!(previousClient == client)) {
        if ((swpFlags & SWP_NOREDRAW) == 0) {
            Invalidate();
        }
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.cx), static_cast<WORD>(client.cy)));
    }
}

void CWnd::ApplyZOrder(const CWnd* pWndInsertAfter)
{
    if (m_surface == nullptr || pWndInsertAfter == nullptr) {
        return;
    }
    QWidget* widget = m_surface->Widget();
    if (pWndInsertAfter == &wndTopMost || pWndInsertAfter == &wndNoTopMost) {
        ModifyStyleEx(pWndInsertAfter == &wndTopMost ? 0 : WS_EX_TOPMOST,
                      pWndInsertAfter == &wndTopMost ? WS_EX_TOPMOST : 0);
        widget->raise();
    } else if (pWndInsertAfter == &wndTop) {
        widget->raise();
    } else if (pWndInsertAfter == &wndBottom) {
        widget->lower();
    } else if (QWidget* above = pWndInsertAfter->GetWidget(); above != nullptr) {
        widget->stackUnder(above);
    }
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    CWnd* reference = pAlternateOwner != nullptr ? pAlternateOwner : GetParent();
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (reference != nullptr) {
        reference->GetWindowRect(&area);
    }
    CRect window;
    GetWindowRect(&window);
    CPoint topLeft(area.CenterPoint().x - window.Width() / 2, area.CenterPoint().y - window.Height() / 2);
    if ((m_style & WS_CHILD) != 0 && m_parent != nullptr) {
        m_parent->ScreenToClient(&topLeft);
    }
    SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    for (CWnd* child : m_children) {
        if ((child->m_style & WS_VISIBLE) != 0 && child->m_rect.PtInRect(point)) {
            return child;
        }
    }
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(point) ? const_cast<CWnd*>(this) : nullptr;
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    if (!HasQApplication()) {
        return nullptr;
    }
    return pxr9::gui::detail::WindowOfWidget(QApplication::widgetAt(QPoint(point.x, point.y)));
}

// ---------------------------------------------------------------------------------------------
// Showing and state

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    const bool wasVisible = (m_style & WS_VISIBLE) != 0;
    const bool show = nCmdShow != SW_HIDE;
    if (show != wasVisible) {
        SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
    }
    if (m_surface == nullptr) {
        return wasVisible ? TRUE : FALSE;
    }
    QWidget* widget = m_surface->Widget();
    const bool topLevel = widget->isWindow();
    widget->setAttribute(Qt::WA_ShowWithoutActivating,
                         nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWMINNOACTIVE);
    switch (nCmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        topLevel ? widget->showMinimized() : widget->show();
        break;
    case SW_SHOWMAXIMIZED:
        topLevel ? widget->showMaximized() : widget->show();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        topLevel ? widget->showNormal() : widget->show();
        break;
    default:
        widget->show();
        break;
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const
{
    for (const CWnd* window = this; window != nullptr;
         window = (window->m_style & WS_CHILD) != 0 ? window->m_parent : nullptr) {
        if ((window->m_style & WS_VISIBLE) == 0) {
            return FALSE;
        }
    }
    return m_hWnd != nullptr ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd != nullptr && (m_style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    const bool wasDisabled = (m_style & WS_DISABLED) != 0;
    if (wasDisabled == (bEnable == FALSE)) {
        return wasDisabled ? TRUE : FALSE;
    }
    m_style = bEnable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
    if (m_surface != nullptr) {
        m_surface->Widget()->setEnabled(bEnable != FALSE);
    }
    SendMessage(WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const
{
    return m_surface != nullptr && m_surface->Widget()->isMinimized() ? TRUE : FALSE;
}

BOOL CWnd::IsZoomed() const
{
    return m_surface != nullptr && m_surface->Widget()->isMaximized() ? TRUE : FALSE;
}

void CWnd::BringWindowToTop()
{
    if (m_surface != nullptr) {
        m_surface->Widget()->raise();
        if (m_surface->Widget()->isWindow()) {
            m_surface->Widget()->activateWindow();
        }
    }
}

CWnd* CWnd::SetActiveWindow()
{
    CWnd* previous = GetActiveWindow();
    if (m_surface != nullptr) {
        m_surface->Widget()->window()->activateWindow();
    }
    return previous;
}

BOOL CWnd::SetForegroundWindow()
{
    BringWindowToTop();
    return m_surface != nullptr ? TRUE : FALSE;
}

CWnd* CWnd::GetActiveWindow()
{
    return HasQApplication() ? pxr9::gui::detail::WindowOfWidget(QApplication::activeWindow()) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Text and font

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return static_cast<int>(
        ::SendMessage(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpszStringBuf)));
}

void CWnd::GetWindowText(CString& rString) const
{
    const int length = GetWindowTextLength();
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowText(buffer.data(), length + 1);
    buffer.resize(static_cast<std::size_t>(std::max(copied, 0)));
    rString = CString(std::move(buffer));
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    const auto font = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    return font != nullptr ? CFont::FromHandle(font) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Focus, capture, leave tracking

CWnd* CWnd::SetFocus()
{
    CWnd* previous = FromHandle(InputState::Get().Focus());
    if (m_hWnd == nullptr || previous == this) {
        return previous;
    }
    if (m_surface != nullptr) {
        m_surface->Widget()->setFocus(Qt::OtherFocusReason);
    }
    if (InputState::Get().Focus() != m_hWnd) {
        // The widget's window is not active (or the window has no surface): the messages are
        // sent here, and the focus events that follow on activation find nothing changed.
        InputState::Get().SetFocus(m_hWnd);
        if (previous != nullptr) {
            previous->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_hWnd), 0);
        }
        SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(HandleOf(previous)), 0);
    }
    return previous;
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(InputState::Get().Focus());
}

CWnd* CWnd::SetCapture()
{
    const HWND previous = InputState::Get().SetCapture(m_hWnd);
    if (previous != nullptr && previous != m_hWnd) {
        ::SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    }
    if (m_surface != nullptr && m_surface->Widget()->isVisible() && QGuiApplication::platformName() != u"offscreen") {
        m_surface->Widget()->grabMouse();
    }
    return FromHandle(previous);
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(InputState::Get().Capture());
}

BOOL CWnd::TrackMouseEvent(DWORD dwFlags)
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    if ((dwFlags & TME_CANCEL) != 0) {
        InputState::Get().CancelLeave(m_hWnd);
        return TRUE;
    }
    if ((dwFlags & TME_LEAVE) == 0) {
        return TRUE;
    }
    const QPoint cursor = InputState::Get().CursorPos();
    CRect window;
    GetWindowRect(&window);
    if (window.PtInRect(CPoint(cursor.x(), cursor.y()))) {
        InputState::Get().TrackLeave(m_hWnd);
    } else {
        PostMessage(WM_MOUSELEAVE);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Painting

void CWnd::Invalidate(BOOL bErase)
{
    InvalidateRect(nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    if (m_surface == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    const QRect area = lpRect != nullptr ? ToQRect(*lpRect).intersected(ToQRect(client)) : ToQRect(client);
    if (!area.isEmpty()) {
        m_surface->Invalidate(QRegion(area), bErase != FALSE);
    }
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    if (pRgn == nullptr || pRgn->GetSafeHandle() == nullptr) {
        Invalidate(bErase);
        return;
    }
    if (m_surface != nullptr) {
        m_surface->Invalidate(pxr9::gui::detail::RgnDataOf(static_cast<HRGN>(*pRgn))->region, bErase != FALSE);
    }
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    if (m_surface == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    m_surface->Validate(QRegion(lpRect != nullptr ? ToQRect(*lpRect) : ToQRect(client)));
}

void CWnd::UpdateWindow()
{
    if (m_surface == nullptr || m_surface->UpdateRegion().isEmpty() || !IsWindowVisible()) {
        return;
    }
    if (!m_surface->IsSelfPainted()) {
        m_surface->Widget()->repaint(m_surface->UpdateRegion());
        return;
    }
    // WM_PAINT now, into the picture; the widget shows it on its next paint.
    m_surface->Picture();
    SendMessage(WM_PAINT);
    m_surface->TakeUpdateRegion();
    m_surface->Present();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    if ((flags & RDW_INVALIDATE) != 0) {
        if (prgnUpdate != nullptr) {
            InvalidateRgn(prgnUpdate, (flags & RDW_ERASE) != 0);
        } else {
            InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
        }
    }
    if ((flags & RDW_ALLCHILDREN) != 0) {
        for (CWnd* child : m_children) {
            child->RedrawWindow(nullptr, nullptr, flags);
        }
    }
    if ((flags & RDW_UPDATENOW) != 0) {
        UpdateWindow();
    }
    return TRUE;
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL /*bErase*/)
{
    const QRect bounds = m_surface != nullptr ? m_surface->UpdateRegion().boundingRect() : QRect();
    if (lpRect != nullptr) {
        *lpRect =
            bounds.isEmpty() ? CRect() : CRect(bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1);
    }
    return bounds.isEmpty() ? FALSE : TRUE;
}

CDC* CWnd::GetDC()
{
    m_handedOutDcs.push_back(std::make_unique<CClientDC>(this));
    return m_handedOutDcs.back().get();
}

int CWnd::ReleaseDC(CDC* pDC)
{
    const auto found = std::find_if(m_handedOutDcs.begin(), m_handedOutDcs.end(),
                                    [pDC](const std::unique_ptr<CDC>& dc) { return dc.get() == pDC; });
    if (found == m_handedOutDcs.end()) {
        return 0;
    }
    m_handedOutDcs.erase(found);
    return 1;
}

BOOL CWnd::SetLayeredWindowAttributes(COLORREF crKey, BYTE bAlpha, DWORD dwFlags)
{
    if (m_surface == nullptr) {
        return m_hWnd != nullptr ? TRUE : FALSE;
    }
    if ((dwFlags & LWA_ALPHA) != 0 && m_surface->Widget()->isWindow()) {
        m_surface->Widget()->setWindowOpacity(bAlpha / 255.0);
    }
    m_surface->SetColourKey((dwFlags & LWA_COLORKEY) != 0 ? std::optional<COLORREF>(crKey) : std::nullopt);
    Invalidate(FALSE);
    return TRUE;
}

int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw)
{
    CRgn owned;
    if (hRgn != nullptr) {
        owned.Attach(static_cast<HGDIOBJ>(static_cast<void*>(hRgn)));
    }
    if (m_surface == nullptr) {
        return m_hWnd != nullptr ? 1 : 0;
    }
    if (hRgn == nullptr) {
        m_surface->Widget()->clearMask();
    } else {
        m_surface->Widget()->setMask(pxr9::gui::detail::RgnDataOf(hRgn)->region);
    }
    if (bRedraw) {
        Invalidate();
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The window's own scroll bars

void CWnd::UpdateScrollBarVisibility(int nBar)
{
    if (m_surface == nullptr) {
        return;
    }
    QScrollBar* bar = m_surface->ScrollBar(nBar, false);
    if (bar == nullptr) {
        return;
    }
    const SCROLLINFO& info = m_scrollInfo[nBar];
    const bool scrollable =
        info.nMax > info.nMin && (info.nPage == 0 || static_cast<int>(info.nPage) <= info.nMax - info.nMin);
    const DWORD style = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    const CSize before = ClientSize();
    bar->setVisible((m_style & style) != 0 && scrollable);
    m_surface->LayoutScrollBars();
    const CSize after = ClientSize();
    if (!(before == after)) {
        Invalidate();
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(after.cx), static_cast<WORD>(after.cy)));
    }
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL /*bRedraw*/)
{
    if ((nBar != SB_HORZ && nBar != SB_VERT) || lpScrollInfo == nullptr) {
        return FALSE;
    }
    SCROLLINFO& info = m_scrollInfo[nBar];
    if ((lpScrollInfo->fMask & SIF_RANGE) != 0) {
        info.nMin = lpScrollInfo->nMin;
        info.nMax = lpScrollInfo->nMax;
    }
    if ((lpScrollInfo->fMask & SIF_PAGE) != 0) {
        info.nPage = lpScrollInfo->nPage;
    }
    if ((lpScrollInfo->fMask & SIF_POS) != 0) {
        info.nPos = lpScrollInfo->nPos;
    }
    const int highest = std::max(info.nMin, info.nPage > 0 ? info.nMax - static_cast<int>(info.nPage) + 1 : info.nMax);
    info.nPos = std::clamp(info.nPos, info.nMin, highest);
    if (m_surface != nullptr) {
        const DWORD style = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        if (QScrollBar* bar = m_surface->ScrollBar(nBar, (m_style & style) != 0); bar != nullptr) {
            pxr9::gui::detail::ApplyScrollInfo(*bar, info);
            UpdateScrollBarVisibility(nBar);
        }
    }
    return info.nPos;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    if ((nBar != SB_HORZ && nBar != SB_VERT) || lpScrollInfo == nullptr) {
        return FALSE;
    }
    const SCROLLINFO& info = m_scrollInfo[nBar];
    const UINT mask = lpScrollInfo->fMask != 0 ? lpScrollInfo->fMask : nMask;
    if ((mask & SIF_RANGE) != 0) {
        lpScrollInfo->nMin = info.nMin;
        lpScrollInfo->nMax = info.nMax;
    }
    if ((mask & SIF_PAGE) != 0) {
        lpScrollInfo->nPage = info.nPage;
    }
    if ((mask & SIF_POS) != 0) {
        lpScrollInfo->nPos = info.nPos;
    }
    if ((mask & SIF_TRACKPOS) != 0) {
        QScrollBar* bar = m_surface != nullptr ? m_surface->ScrollBar(nBar, false) : nullptr;
        lpScrollInfo->nTrackPos = bar != nullptr ? bar->sliderPosition() : info.nPos;
    }
    return TRUE;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    const int previous = GetScrollPos(nBar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(nBar, &info, bRedraw);
    return previous;
}

int CWnd::GetScrollPos(int nBar) const
{
    return nBar == SB_HORZ || nBar == SB_VERT ? m_scrollInfo[nBar].nPos : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(nBar, &info, bRedraw);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (nBar != static_cast<UINT>(bar) && nBar != static_cast<UINT>(SB_BOTH)) {
            continue;
        }
        const DWORD style = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        m_style = bShow ? (m_style | style) : (m_style & ~style);
        if (m_surface != nullptr && m_surface->ScrollBar(bar, bShow != FALSE) != nullptr) {
            pxr9::gui::detail::ApplyScrollInfo(*m_surface->ScrollBar(bar, false), m_scrollInfo[bar]);
            UpdateScrollBarVisibility(bar);
        }
    }
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (nSBFlags != bar && nSBFlags != SB_BOTH) {
            continue;
        }
        if (QScrollBar* widget = m_surface != nullptr ? m_surface->ScrollBar(bar, false) : nullptr; widget != nullptr) {
            widget->setEnabled(nArrowFlags == 0);
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Modal loops

int CWnd::RunModalLoop(DWORD /*dwFlags*/)
{
    if (QCoreApplication::instance() == nullptr || m_hWnd == nullptr) {
        return -1;
    }
    const auto alive = m_alive;
    m_modalResults.push_back(kModalRunning);
    const std::size_t slot = m_modalResults.size() - 1;
    while (*alive && m_modalResults[slot] == kModalRunning) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (!*alive) {
        return -1;
    }
    const int result = m_modalResults[slot];
    m_modalResults.pop_back();
    return result;
}

void CWnd::EndModalLoop(int nResult)
{
    if (!m_modalResults.empty()) {
        m_modalResults.back() = nResult;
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
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID); item != nullptr) {
        item->GetWindowText(rString);
    }
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    CString text;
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
    const bool valid = !text.IsEmpty() && end != nullptr && *end == L'\0' && (bSigned || value >= 0);
    if (lpTrans != nullptr) {
        *lpTrans = valid ? TRUE : FALSE;
    }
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
    return item != nullptr ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    for (CWnd* child : std::vector<CWnd*>(m_children)) {
        if (child->m_controlId == 0 || child->m_hWnd == nullptr) {
            continue;
        }
        CCmdUI state;
        state.m_nID = child->m_controlId;
        state.m_pOther = child;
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
    if (window.m_hWnd != nullptr || control.m_surface == nullptr) {
        return FALSE;
    }
    const QRect place = widget.geometry();
    CREATESTRUCT cs{};
    cs.style = WS_CHILD | (widget.isVisible() ? WS_VISIBLE : 0);
    cs.x = place.x();
    cs.y = place.y();
    cs.cx = place.width();
    cs.cy = place.height();
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID));
    cs.hwndParent = control.m_hWnd;
    window.m_pBorrowedWidget = &widget;
    const BOOL created = window.CreateWindowFromStruct(cs, &control, nullptr);
    window.m_pBorrowedWidget = nullptr;
    return created;
}

bool WindowAccess::PreTranslate(CWnd& target, MSG& msg)
{
    for (CWnd* window = &target; window != nullptr; window = window->GetParent()) {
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
    if (client.cx == width && client.cy == height) {
        return;
    }
    const QSize reserve = window.m_surface != nullptr ? window.m_surface->ScrollBarReserve() : QSize();
    window.m_rect.right = window.m_rect.left + width + reserve.width();
    window.m_rect.bottom = window.m_rect.top + height + reserve.height();
    const QWidget* widget = window.GetWidget();
    const WPARAM kind = widget != nullptr && widget->isMaximized()   ? SIZE_MAXIMIZED
                        : widget != nullptr && widget->isMinimized() ? SIZE_MINIMIZED
                                                                     : SIZE_RESTORED;
    window.Invalidate();
    window.SendMessage(WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

void WindowAccess::NoteMoved(CWnd& window, int x, int y)
{
    if (window.m_rect.left == x && window.m_rect.top == y) {
        return;
    }
    window.m_rect.MoveToXY(x, y);
    window.SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

std::vector<CWnd*> WindowAccess::AllWindows()
{
    std::vector<std::pair<HWND, CWnd*>> windows(Windows().begin(), Windows().end());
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
    return FindWindowClass(window.m_className).background;
}

} // namespace pxr9::gui::detail

// ---------------------------------------------------------------------------------------------
// Win32 functions

BOOL ReleaseCapture()
{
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
    return window != nullptr ? window->TrackMouseEvent(lpEventTrack->dwFlags) : FALSE;
}

BOOL DestroyWindow(HWND hWnd)
{
    return WithWindow(hWnd, FALSE, [](CWnd& window) { return window.DestroyWindow(); });
}

int GetSystemMetrics(int nIndex)
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const QRect full = screen != nullptr ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const QRect available = screen != nullptr ? screen->availableGeometry() : full;
    const int scrollExtent = HasQApplication() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    switch (nIndex) {
    case SM_CXSCREEN:
        return full.width();
    case SM_CYSCREEN:
        return full.height();
    case SM_CXFULLSCREEN:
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
        return 0;
    }
}
