#pragma once
// CTabCtlBarEx: a skinned tab bar. Tabs are laid out from the left with their captions and drawn
// in one of three styles (1 underline, 2 rounded tab, other: mark bitmap) or from bitmaps, with
// the tab under the mouse highlighted. Selecting a tab posts the bar's selection message to the
// parent with wParam = the new current tab. The owner sets most members directly after
// construction.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

#include <vector>

struct TabItem
{
    CString caption;
    CRect rect;
};

class CTabCtlBarEx : public CWnd
{
public:
    static constexpr int kStyleUnderline = 1;
    static constexpr int kStyleRounded = 2;

    CTabCtlBarEx();
    ~CTabCtlBarEx() override;

    // Appends a tab; lays the tabs out again when asked. Answers the tab count.
    int AddTab(const CString& caption, BOOL layOut = TRUE);
    // Renames a tab (a language change) and lays the tabs out again; nothing for an unknown index.
    void SetTabText(int index, const CString& caption);
    void SetCurSel(int index);
    [[nodiscard]] int GetCurSel() const { return m_nCurrent; }
    [[nodiscard]] int GetHotTab() const { return m_nHot; }
    [[nodiscard]] int HitTest(CPoint point) const;
    void RecalcLayout();
    [[nodiscard]] const std::vector<TabItem>& GetTabs() const { return m_tabs; }

    UINT m_nSelectMessage = 0;
    CFont* m_pNormalFont;
    CFont* m_pSelectedFont;
    int m_nStyle = kStyleUnderline;
    BOOL m_bBottomLine = TRUE;
    int m_nLeftMargin = 1;
    int m_nGap = 0;
    int m_nTabWidth = -1;  // -1: caption width + 10
    int m_nTabHeight = -1; // -1: by style or bitmap
    COLORREF m_crSelectedText = RGB(0, 0, 0);
    COLORREF m_crText = RGB(255, 255, 255);
    COLORREF m_crUnderline = RGB(0, 0, 0);
    COLORREF m_crSelectedFill = RGB(0, 0, 0);
    COLORREF m_crBackground = RGB(0, 0, 0);
    COLORREF m_crLine = RGB(0, 0, 0);
    COLORREF m_crRoundedFill = RGB(255, 255, 255);
    // The bar's own bitmap objects, which the owner may load; the pointers select what is drawn.
    CBitmap m_backgroundBitmap;
    CBitmap m_tabBitmap;
    CBitmap m_selectedTabBitmap;
    CBitmap m_markBitmap;
    CBitmap* m_pBackgroundBitmap = nullptr;
    CBitmap* m_pTabBitmap = nullptr; // upper half normal, lower half hot
    CBitmap* m_pSelectedTabBitmap = nullptr;
    CBitmap* m_pMarkBitmap = nullptr; // upper half selected tab, lower half the others

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void Draw(CDC& dc, const CRect& client);
    void DrawCurrentTab(CDC& dc, const TabItem& tab, CRect& captionBox);
    void DrawOtherTab(CDC& dc, const TabItem& tab, bool hot, CRect& captionBox);
    void DrawRoundedTab(CDC& dc, const CRect& tab, COLORREF fill, bool openBelow);
    void DrawMark(CDC& dc, const CRect& tab, bool selected, CRect& captionBox);
    [[nodiscard]] int TabTop(const CRect& client) const;

    std::vector<TabItem> m_tabs;
    int m_nCurrent = -1;
    int m_nHot = -1;
    bool m_bHover = false;
    CFont m_measureFont;
    CFont m_normalFont;
    CFont m_selectedFont;
};

// Stretches the source band (top, height) of a bitmap over the rectangle in three parts: both
// edges at their own width with magenta left out, the column after the left edge across the middle.
void DrawStretchedBitmap(CDC& dc, CBitmap& bitmap, const CRect& target, int edge, int sourceTop, int sourceHeight);
