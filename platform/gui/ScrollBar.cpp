/*
 * Keeps the Windows scroll state in m_info and mirrors it to a QScrollBar when one exists. Setters
 * go through SetScrollInfo, which merges the masked fields, clamps the position and updates the Qt
 * bar; user actions travel the other way, as messages to the parent. Because m_info is the master
 * copy, values set before the widget exists are applied in CreateWidget.
 */
#include "platform/gui/ScrollBar.h"

#include "platform/gui/ScrollBarBridge.h"

#include <QScrollBar>

#include <algorithm>

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"ScrollBar", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CScrollBar::CreateWidget(const CREATESTRUCT& cs)
{
    const bool vertical = (static_cast<DWORD>(cs.style) & SBS_VERT) != 0;
    auto bar = std::make_unique<QScrollBar>(vertical ? Qt::Vertical : Qt::Horizontal);
    pxr9::gui::detail::ApplyScrollInfo(*bar, m_info);
    const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    pxr9::gui::detail::ConnectScrollMessages(*bar, [this, message](UINT code, int position) {
        if (CWnd* parent = GetParent(); parent != nullptr) {
            // The position has only 16 bits here, so 70000 arrives as 4464; GetScrollInfo with
            // SIF_TRACKPOS gives the slider's full value.
            parent->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
                                reinterpret_cast<LPARAM>(m_hWnd));
        }
    });
    return bar;
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL /*bRedraw*/)
{
    if (lpScrollInfo == nullptr) {
        return FALSE;
    }
    if ((lpScrollInfo->fMask & SIF_RANGE) != 0) {
        m_info.nMin = lpScrollInfo->nMin;
        m_info.nMax = lpScrollInfo->nMax;
    }
    if ((lpScrollInfo->fMask & SIF_PAGE) != 0) {
        m_info.nPage = lpScrollInfo->nPage;
    }
    if ((lpScrollInfo->fMask & SIF_POS) != 0) {
        m_info.nPos = lpScrollInfo->nPos;
    }
    // Runs after every change, as a new range or page can also push the old position out. A page
    // larger than the range puts the limit below nMin, and the inner max then pins the position to
    // nMin.
    m_info.nPos = std::clamp(m_info.nPos, m_info.nMin, std::max(m_info.nMin, GetScrollLimit()));
    if (auto* bar = qobject_cast<QScrollBar*>(GetWidget()); bar != nullptr) {
        pxr9::gui::detail::ApplyScrollInfo(*bar, m_info);
    }
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    if (lpScrollInfo == nullptr) {
        return FALSE;
    }
    // The structure's own mask wins; nMask counts only when that one is 0.
    const UINT mask = lpScrollInfo->fMask != 0 ? lpScrollInfo->fMask : nMask;
    if ((mask & SIF_RANGE) != 0) {
        lpScrollInfo->nMin = m_info.nMin;
        lpScrollInfo->nMax = m_info.nMax;
    }
    if ((mask & SIF_PAGE) != 0) {
        lpScrollInfo->nPage = m_info.nPage;
    }
    if ((mask & SIF_POS) != 0) {
        lpScrollInfo->nPos = m_info.nPos;
    }
    if ((mask & SIF_TRACKPOS) != 0) {
        const auto* bar = qobject_cast<QScrollBar*>(GetWidget());
        lpScrollInfo->nTrackPos = bar != nullptr ? bar->sliderPosition() : m_info.nPos;
    }
    return TRUE;
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    const int previous = m_info.nPos;
    // Only SIF_POS is set, so the zero range and page are ignored.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(&info, bRedraw);
    return previous;
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(&info, bRedraw);
}

void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const
{
    if (lpMinPos != nullptr) {
        *lpMinPos = m_info.nMin;
    }
    if (lpMaxPos != nullptr) {
        *lpMaxPos = m_info.nMax;
    }
}

// The last position that still shows a full page: range 0 to 100 with page 10 gives 91. Without a
// page it is nMax.
int CScrollBar::GetScrollLimit() const
{
    return m_info.nPage > 0 ? m_info.nMax - static_cast<int>(m_info.nPage) + 1 : m_info.nMax;
}
