#pragma once
// CRadioEx: a self-painted radio button face: background colour or a background bitmap, a mark
// bitmap or a drawn ring (with a dot when checked), and the caption; the bitmaps give their upper
// half unchecked and their lower half checked. A click sends BN_CLICKED to the parent, which sets
// the checked flag and repaints.

#include "platform/gui/Wnd.h"

class CBitmap;

class CRadioEx : public CWnd
{
public:
    BOOL Create(LPCTSTR caption, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    COLORREF m_crBk = RGB(0, 0, 0);
    COLORREF m_crText = RGB(255, 255, 255);
    CBitmap* m_pMarkBitmap = nullptr;       // the owner's: unchecked over checked
    CBitmap* m_pBackgroundBitmap = nullptr; // the owner's: unchecked over checked
    BOOL m_bChecked = FALSE;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
};
