/*
 * Runs a pop-up tip that gives mouse and key input back to the windows around it. Moves and
 * presses follow one path: hide the tip, find the window at that screen point, ask it by hit test
 * which part was struck, then post the message in the form that part expects. Create must succeed
 * before there is a window to hide or forward from.
 */
#include "ui/TitleTip.h"

#include "platform/core/Clock.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/SystemSettings.h"
#include "platform/gui/WindowClass.h"

namespace {

constexpr const wchar_t* kClassName = L"ZTitleTip";

LPARAM PointParam(POINT point)
{
    // The WORD casts keep the low 16 bits, so a negative coordinate survives: -5 travels as 0xFFFB
    // and reads back as -5 through a short.
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

} // namespace

void HideTipWnd(CWnd* pTipWnd)
{
    if (pTipWnd == nullptr || !IsWindow(pTipWnd->GetSafeHwnd())) {
        return;
    }
    if (CWnd::GetCapture() == pTipWnd) {
        ReleaseCapture();
    }
    pTipWnd->ShowWindow(SW_HIDE);
}

namespace WgtDll3 {

CTitleTip::CTitleTip() : m_dwDblClickMsecs(GetDoubleClickTime())
{
    RegisterWindowClass();
    m_font.CreateFont(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"微软雅黑");
}

CTitleTip::~CTitleTip()
{
    // The window has to go before m_font, which it draws with and which is destroyed after this
    // body.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

void CTitleTip::RegisterWindowClass()
{
    WNDCLASS existing{};
    // Each tip's constructor comes here, so a class that is already registered is left alone.
    if (GetClassInfo(nullptr, kClassName, &existing)) {
        return;
    }
    WNDCLASS windowClass{};
    windowClass.style = CS_SAVEBITS;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_INFOBK + 1));
    windowClass.lpszClassName = kClassName;
    AfxRegisterClass(&windowClass);
}

BOOL CTitleTip::Create(CWnd* pParentWnd)
{
    if (m_bCreated) {
        return TRUE;
    }
    m_pParentWnd = pParentWnd;
    // The flag takes the result, so a failed attempt can be repeated.
    m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"", WS_BORDER | WS_POPUP, CRect(0, 0, 0, 0),
                          pParentWnd, 0) != FALSE;
    if (m_bCreated) {
        SetFont(&m_font, FALSE);
    }
    return m_bCreated ? TRUE : FALSE;
}

BOOL CTitleTip::DestroyWindow()
{
    m_bCreated = false;
    return CWnd::DestroyWindow();
}

CWnd* CTitleTip::TargetUnder(POINT screenPoint) const
{
    CWnd* target = CWnd::WindowFromPoint(screenPoint);
    // The tip must not forward to itself; the parent stands in, and may be null.
    if (target == this) {
        target = m_pParentWnd;
    }
    return target;
}

void CTitleTip::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_rectHover.PtInRect(point)) {
        return;
    }
    HideTipWnd(this);
    CPoint screen = point;
    ClientToScreen(&screen);
    CWnd* target = TargetUnder(screen);
    if (target == nullptr) {
        return;
    }
    // The hit test takes screen coordinates. Client messages need the point converted, while
    // non-client ones keep it and carry the hit code in wParam.
    const LRESULT hit = target->SendMessage(WM_NCHITTEST, 0, PointParam(screen));
    if (hit == HTCLIENT) {
        target->ScreenToClient(&screen);
        target->PostMessage(WM_MOUSEMOVE, nFlags, PointParam(screen));
    } else {
        target->PostMessage(WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PointParam(screen));
    }
}

BOOL CTitleTip::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        HideTipWnd(this);
        if (m_pParentWnd != nullptr) {
            m_pParentWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        }
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        bool doubleClick = false;
        if (pMsg->message == WM_LBUTTONDOWN) {
            const DWORD now = GetTickCount();
            // UINT_MAX marks no earlier press. The unsigned difference stays right when the tick
            // count wraps; with a limit of 500, presses at 1000 and 1400 make a double click.
            doubleClick = m_dwLastLButtonDown != UINT_MAX && m_dwDblClickMsecs >= now - m_dwLastLButtonDown;
            m_dwLastLButtonDown = now;
        }
        CPoint screen(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
        ClientToScreen(&screen);
        // Hiding comes before the lookup, so that the point finds the window beneath.
        HideTipWnd(this);
        CWnd* target = TargetUnder(screen);
        if (target == nullptr) {
            return CWnd::PreTranslateMessage(pMsg);
        }
        UINT message = pMsg->message;
        WPARAM wParam = pMsg->wParam;
        const LRESULT hit = target->SendMessage(WM_NCHITTEST, 0, PointParam(screen));
        if (hit == HTCLIENT) {
            target->ScreenToClient(&screen);
        } else {
            message = message == WM_LBUTTONDOWN   ? WM_NCLBUTTONDOWN
                      : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                  : WM_NCMBUTTONDOWN;
            wParam = static_cast<WPARAM>(hit);
        }
        if (doubleClick) {
            message = WM_LBUTTONDBLCLK;
        }
        target->PostMessage(message, wParam, PointParam(screen));
        return TRUE;
    }
    default:
        if (CWnd::GetFocus() == nullptr) {
            HideTipWnd(this);
            return TRUE;
        }
        return CWnd::PreTranslateMessage(pMsg);
    }
}

} // namespace WgtDll3
