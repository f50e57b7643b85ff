#pragma once
// CScrollBar: a scroll-bar control (SBS_HORZ or SBS_VERT). Its actions reach the parent as
// WM_HSCROLL/WM_VSCROLL with the bar's handle in lParam; the parent sets the new position.

#include "platform/gui/Wnd.h"

class CScrollBar : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    [[nodiscard]] int GetScrollPos() const { return m_info.nPos; }
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int* lpMinPos, int* lpMaxPos) const;
    [[nodiscard]] int GetScrollLimit() const;

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;

private:
    SCROLLINFO m_info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
};
