#include "platform/gui/Wnd.h"

#include "platform/gui/SysCommand.h"

#include "platform/core/Clock.h"

#include "platform/gui/CmdUI.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Font.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/InputState.h"
#include "platform/gui/Menu.h"
#include "platform/gui/NestedLoopPump.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/SizeMoveLoop.h"
#include "platform/gui/Surface.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowAccess.h"
#include "platform/gui/WindowClass.h"
#include "platform/gui/WindowTextQuery.h"
#include "platform/gui/WindowWidget.h"
#include "platform/gui/Brush.h"
#include "platform/gui/MenuData.h"
#include "platform/gui/WndInternal.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <unordered_map>
#include <utility>

using pxr9::gui::detail::HandleOf;
using pxr9::gui::detail::HasQApplication;
using pxr9::gui::detail::InputState;
using pxr9::gui::detail::kModalRunning;
using pxr9::gui::detail::Surface;
using pxr9::gui::detail::ToQRect;
using pxr9::gui::detail::WakeModalLoops;
using pxr9::gui::detail::WindowRegistry;

namespace {

// The seven WM_CTLCOLOR* messages, numbered in a row from WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC.
bool IsControlColorMessage(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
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
        if (!window.IsIconic() || window.SendMessage(WM_QUERYOPEN) != FALSE) {
            window.ShowWindow(SW_RESTORE);
        }
        break;
    case SC_CLOSE:
        window.SendMessage(WM_CLOSE);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

namespace pxr9::gui::detail {

std::unordered_map<HWND, CWnd*>& WindowRegistry()
{
    static std::unordered_map<HWND, CWnd*> windows;
    return windows;
}

void WakeModalLoops()
{
    if (QCoreApplication::instance() != nullptr) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    }
}

} // namespace pxr9::gui::detail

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
    const auto found = WindowRegistry().find(hWnd);
    return found == WindowRegistry().end() ? nullptr : found->second;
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
    WindowRegistry()[m_hWnd] = this;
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

Qt::WindowType pxr9::gui::detail::TopLevelWindowType(DWORD exStyle, bool owned)
{
    if ((exStyle & WS_EX_TOOLWINDOW) != 0) {
        return Qt::Tool;
    }
    return owned && (exStyle & WS_EX_TOPMOST) == 0 ? Qt::Dialog : Qt::Window;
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
        // Hidden for good until shown: Qt would otherwise show a child it was never told to hide
        // together with its parent.
        widget->hide();
    } else {
        QWidget* ownerWidget = m_owner != nullptr ? m_owner->GetWidget() : nullptr;
        Qt::WindowFlags flags = pxr9::gui::detail::TopLevelWindowType(m_exStyle, ownerWidget != nullptr);
        if ((m_style & WS_CAPTION) != WS_CAPTION) {
            flags |= Qt::FramelessWindowHint;
        }
        if ((m_exStyle & WS_EX_TOPMOST) != 0) {
            flags |= Qt::WindowStaysOnTopHint;
        }
        widget->setParent(ownerWidget != nullptr ? ownerWidget->window() : nullptr, flags);
        widget->setWindowTitle(QString::fromStdWString(m_text.Str()));
    }
    pxr9::gui::detail::KeepUserSizeFixed(*widget, m_rect, m_style);
    pxr9::gui::detail::ApplySizeLimits(*this, *widget, m_rect);
    widget->setGeometry(ToQRect(m_rect));
    widget->setEnabled((m_style & WS_DISABLED) == 0);
    if (widget->focusPolicy() == Qt::NoFocus ||
        dynamic_cast<pxr9::gui::detail::WindowWidget*>(widget.get()) != nullptr) {
        widget->setFocusPolicy((m_style & WS_TABSTOP) != 0 ? Qt::TabFocus : Qt::NoFocus);
    }
    const pxr9::gui::WindowClassInfo windowClass = pxr9::gui::FindWindowClass(m_className);
    widget->setCursor(pxr9::gui::detail::QtCursorOf(windowClass.cursor));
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
    // A box, dialog or menu opened for this window ends now, before its widget goes.
    pxr9::gui::detail::OwnedNestedLoop::EndLoopsOwnedBy(hWnd);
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
    WindowRegistry().erase(hWnd);
    InputState::Get().Forget(hWnd);
    DetachFromRelatives();
    m_surface.reset();
    m_hWnd = nullptr;
    m_destroying = false;
    if (!m_modalResults.empty() && m_modalResults.back() == kModalRunning) {
        m_modalResults.back() = -1;
        pxr9::gui::detail::HoldDeliveryWhileInnermostModalLoopEnds();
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

bool CWnd::PreTranslatePosted(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Program messages, and the system commands a window menu posts (a frame filters those before
    // they act, as a thread's loop gives them to it).
    if (msg < WM_USER && msg != WM_SYSCOMMAND) {
        return false;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    MSG posted{m_hWnd, msg, wParam, lParam, ::GetTickCount(), cursor};
    return pxr9::gui::detail::WindowAccess::PreTranslate(*this, posted);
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
    return DispatchMouse(message, wParam, lParam) || DispatchKeyboard(message, wParam, lParam) ||
           DispatchLifetime(message, wParam, lParam, pResult) || DispatchFocus(message, wParam, lParam, pResult) ||
           DispatchFromChildren(message, wParam, lParam, pResult);
}

BOOL CWnd::DispatchLifetime(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto low = LOWORD(static_cast<std::uintptr_t>(lParam));
    const auto high = HIWORD(static_cast<std::uintptr_t>(lParam));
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
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return TRUE;
    case WM_MOVE:
        OnMove(static_cast<SHORT>(low), static_cast<SHORT>(high));
        return TRUE;
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return TRUE;
    case WM_CLOSE:
        OnClose();
        return TRUE;
    case WM_ENABLE:
        OnEnable(static_cast<BOOL>(wParam));
        return TRUE;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CWnd::DispatchFocus(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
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
        *pResult = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
                               HIWORD(static_cast<std::uintptr_t>(lParam)));
        return TRUE;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
        return TRUE;
    case WM_CONTEXTMENU:
        OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), point);
        return TRUE;
    case WM_NCHITTEST:
        *pResult = OnNcHitTest(point);
        return TRUE;
    case WM_GETDLGCODE:
        *pResult = OnGetDlgCode();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CWnd::DispatchFromChildren(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (IsControlColorMessage(message)) {
        *pResult = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                        FromHandle(reinterpret_cast<HWND>(lParam)),
                                                        message - WM_CTLCOLORMSGBOX));
        return TRUE;
    }
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
        auto* bar = dynamic_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam)));
        const UINT code = LOWORD(wParam);
        const UINT position = HIWORD(wParam);
        message == WM_HSCROLL ? OnHScroll(code, position, bar) : OnVScroll(code, position, bar);
        return TRUE;
    }
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
                        HIWORD(static_cast<std::uintptr_t>(lParam)));
        return TRUE;
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *pResult = TRUE;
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
    if (IsControlColorMessage(message)) {
        return DefaultControlColors(message, wParam);
    }
    switch (message) {
    case WM_PAINT:
    case WM_ERASEBKGND:
        return DefaultPaint(message, wParam);
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SYSCOMMAND:
        return DefaultSysCommand(*this, wParam);
    case WM_QUERYOPEN:
        return TRUE;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window the key was typed in: an owned window (a floating panel,
        // a dialog) closes itself, never its owner.
        if (wParam == VK_F4) {
            pxr9::gui::detail::TopLevelWindowOf(*this)->SendMessage(WM_CLOSE);
        }
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        return DefaultMouse(message, wParam, lParam);
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETFONT:
    case WM_GETFONT:
        return DefaultTextAndFont(message, wParam, lParam);
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return ReflectOwnerDraw(message, wParam, lParam);
    default:
        return 0;
    }
}

bool CWnd::IsSelfPainted() const
{
    return m_surface == nullptr || m_surface->IsSelfPainted();
}

LRESULT CWnd::DefaultPaint(UINT message, WPARAM wParam)
{
    if (message == WM_PAINT) {
        if (IsSelfPainted()) {
            CPaintDC dc(this);
        }
        return 0;
    }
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

LRESULT CWnd::DefaultMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool child = (m_style & WS_CHILD) != 0 && m_parent != nullptr;
    switch (message) {
    case WM_NCLBUTTONDOWN:
        // A press on a caption (a strip that stands in for one answers HTCAPTION) or on a sizing
        // border moves or sizes the window until the button is released: the top-level window the
        // press lies in, never the owner of an owned window.
        pxr9::gui::detail::SizeMoveLoop::Get().Begin(*pxr9::gui::detail::TopLevelWindowOf(*this),
                                                     static_cast<LRESULT>(wParam),
                                                     QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
        // A child leaves these to its parent.
        return child ? m_parent->SendMessage(message, wParam, lParam) : 0;
    case WM_SETCURSOR:
        if (child && m_parent->SendMessage(message, wParam, lParam) != 0) {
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
    default: // WM_RBUTTONUP: a self-painted window asks for its context menu
        if (IsSelfPainted()) {
            CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            ClientToScreen(&point);
            SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
                        MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
        }
        return 0;
    }
}

LRESULT CWnd::DefaultTextAndFont(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        m_text = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
        if (m_surface != nullptr && m_surface->Widget()->isWindow()) {
            m_surface->Widget()->setWindowTitle(QString::fromStdWString(m_text.Str()));
        }
        return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return pxr9::gui::detail::AnswerTextQuery(m_text.Str(), message, wParam, lParam);
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (m_surface != nullptr && m_font != nullptr) {
            m_surface->Widget()->setFont(pxr9::gui::detail::FontDataOf(m_font)->font);
        }
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) {
            Invalidate();
        }
        return 0;
    default: // WM_GETFONT
        return reinterpret_cast<LRESULT>(m_font);
    }
}

LRESULT CWnd::DefaultControlColors(UINT message, WPARAM wParam)
{
    const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); dc != nullptr) {
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(field ? COLOR_WINDOW : COLOR_3DFACE));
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
