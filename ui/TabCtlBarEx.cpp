/*
 * Lays out, paints and tracks a row of tabs aligned to the bottom of the bar. RecalcLayout gives
 * each tab a rectangle, which HitTest and Draw then rely on, so a change of captions or size must
 * lead to it. Mouse moves keep m_nHot, a click turns the hot tab into m_nCurrent, and SetCurSel
 * tells the parent by a posted message. Usable bitmaps take precedence over the colours and shapes
 * of m_nStyle when tabs are painted.
 */
#include "ui/TabCtlBarEx.h"

#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/Rgn.h"
#include "ui/skinned/MemDCLy.h"

namespace {

// Edge pixels of this colour are left out, so what lies beneath shows through at the corners.
constexpr COLORREF kColourKey = RGB(255, 0, 255);
constexpr int kCaptionPadding = 10;
constexpr int kBitmapEdge = 8;
constexpr int kBackgroundEdge = 4;
constexpr int kMarkWidth = 12;
constexpr int kMarkHeight = 11;
constexpr int kMarkIndent = 14;

int DefaultTabHeight(int style)
{
    switch (style) {
    case CTabCtlBarEx::kStyleUnderline:
        return 24;
    case CTabCtlBarEx::kStyleRounded:
        return 22;
    default:
        return 20;
    }
}

void CreateTabFont(CFont& font, int height, int weight)
{
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
}

bool Usable(const CBitmap* bitmap)
{
    // A bitmap object without a handle counts as missing, so painting falls back to the style's
    // own look.
    return bitmap != nullptr && bitmap->GetSafeHandle() != nullptr;
}

} // namespace

// Draws three slices: both edges keep their width and the single column at x = edge is stretched
// between them. A target 100 wide with edge 8 gets 8 + 84 + 8. The target must be at least twice
// the edge wide. sourceTop and sourceHeight pick one band of a bitmap that stacks several states.
void DrawStretchedBitmap(CDC& dc, CBitmap& bitmap, const CRect& target, int edge, int sourceTop, int sourceHeight)
{
    const CSize size = bitmap.GetSize();
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* previous = memory.SelectObject(&bitmap);
    dc.TransparentBlt(target.left, target.top, edge, target.Height(), &memory, 0, sourceTop, edge, sourceHeight,
                      kColourKey);
    dc.StretchBlt(target.left + edge, target.top, target.Width() - 2 * edge, target.Height(), &memory, edge, sourceTop,
                  1, sourceHeight, SRCCOPY);
    dc.TransparentBlt(target.right - edge, target.top, edge, target.Height(), &memory, size.cx - edge, sourceTop, edge,
                      sourceHeight, kColourKey);
    // The bitmap is deselected before the memory DC goes, since GDI allows a bitmap in only one DC
    // at a time.
    if (previous != nullptr) {
        memory.SelectObject(previous);
    }
}

CTabCtlBarEx::CTabCtlBarEx() : m_pNormalFont(&m_normalFont), m_pSelectedFont(&m_selectedFont)
{
    // Widths are measured with a larger, bold font than the two drawn by default, so a tab has
    // room for its bold caption and need not change width when selected.
    CreateTabFont(m_measureFont, 14, FW_BOLD);
    CreateTabFont(m_normalFont, 12, FW_NORMAL);
    CreateTabFont(m_selectedFont, 12, FW_BOLD);
}

CTabCtlBarEx::~CTabCtlBarEx() = default;

// Returns the new number of tabs, not the index: the third tab gives 3 and has index 2. With
// layOut FALSE the tab keeps an empty rectangle, which no point hits, until the next RecalcLayout;
// this allows several to be added with one layout.
int CTabCtlBarEx::AddTab(const CString& caption, BOOL layOut)
{
    m_tabs.push_back(TabItem{caption, CRect()});
    if (layOut) {
        RecalcLayout();
    }
    return static_cast<int>(m_tabs.size());
}

void CTabCtlBarEx::SetTabText(int index, const CString& caption)
{
    if (index < 0 || index >= static_cast<int>(m_tabs.size()) || m_tabs[index].caption == caption) {
        return;
    }
    m_tabs[index].caption = caption;
    RecalcLayout();
}

void CTabCtlBarEx::SetCurSel(int index)
{
    // -1 arrives from a click beside the tabs. Choosing the current tab again sends the parent
    // nothing.
    if (index == -1 || index == m_nCurrent) {
        return;
    }
    m_nCurrent = index;
    Invalidate(FALSE);
    if (CWnd* parent = GetParent()) {
        // Posted, so the parent handles it after this call has returned. A selection made by code
        // is reported like a click.
        parent->PostMessage(m_nSelectMessage, static_cast<WPARAM>(index), 0);
    }
}

// PtInRect leaves out the right and bottom edges, so tabs that touch never both claim a point; a
// point in a gap gives -1.
int CTabCtlBarEx::HitTest(CPoint point) const
{
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].rect.PtInRect(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The first of these decides the height: the selected bitmap, the tab bitmap, m_nTabHeight unless
// -1, the style's default. With none of the first three, a client bottom of 30 in the underline
// style gives 30 - 24 = 6.
int CTabCtlBarEx::TabTop(const CRect& client) const
{
    if (Usable(m_pSelectedTabBitmap)) {
        return client.bottom - m_pSelectedTabBitmap->GetSize().cy;
    }
    if (Usable(m_pTabBitmap)) {
        return client.bottom - m_pTabBitmap->GetSize().cy;
    }
    return client.bottom - (m_nTabHeight != -1 ? m_nTabHeight : DefaultTabHeight(m_nStyle));
}

void CTabCtlBarEx::RecalcLayout()
{
    CRect client;
    GetClientRect(&client);
    const int top = TabTop(client);
    int left = client.left + m_nLeftMargin;
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(&m_measureFont);
    for (TabItem& tab : m_tabs) {
        // A negative m_nTabWidth means each tab fits its caption. With margin 5, gap 2 and a
        // caption 40 wide, the tab runs from 5 to 55 and the next starts at 57.
        int width = m_nTabWidth;
        if (width < 0) {
            CRect measured(0, 0, 0, 0);
            dc.DrawText(tab.caption, &measured, DT_CALCRECT | DT_SINGLELINE);
            width = measured.Width() + kCaptionPadding;
        }
        tab.rect.SetRect(left, top, left + width, client.bottom);
        left = tab.rect.right + m_nGap;
    }
    dc.SelectObject(previous);
    Invalidate(FALSE);
}

void CTabCtlBarEx::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CTabCtlBarEx::OnEraseBkgnd(CDC* pDC)
{
    // Draw fills the whole client area itself, so erasing first would only flicker.
    return TRUE;
}

void CTabCtlBarEx::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paintDC, so it is destroyed first, while the DC it was given still exists.
    CMemDCLy dc(&paintDC, client);
    Draw(dc, client);
}

void CTabCtlBarEx::Draw(CDC& dc, const CRect& client)
{
    if (Usable(m_pBackgroundBitmap)) {
        DrawStretchedBitmap(dc, *m_pBackgroundBitmap, client, kBackgroundEdge, 0, m_pBackgroundBitmap->GetSize().cy);
    } else {
        dc.FillSolidRect(&client, m_crBackground);
    }
    // Drawn before the tabs, which reach down to client.bottom, so the current tab can cover its
    // part of the line.
    if (m_bBottomLine) {
        dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, m_crLine);
    }
    dc.SetBkMode(TRANSPARENT);
    CFont* previous = dc.SelectObject(m_pNormalFont);
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const TabItem& tab = m_tabs[i];
        const bool current = static_cast<int>(i) == m_nCurrent;
        // Passed on by reference: the tab's face is drawn first and may move the box to keep the
        // caption clear of it.
        CRect captionBox = tab.rect;
        captionBox.DeflateRect(1, 1);
        if (current) {
            DrawCurrentTab(dc, tab, captionBox);
        } else if (IsWindowEnabled()) {
            DrawOtherTab(dc, tab, static_cast<int>(i) == m_nHot, captionBox);
        }
        dc.SetTextColor(current ? m_crSelectedText : m_crText);
        dc.DrawText(tab.caption, &captionBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    dc.SelectObject(previous);
}

void CTabCtlBarEx::DrawCurrentTab(CDC& dc, const TabItem& tab, CRect& captionBox)
{
    if (Usable(m_pSelectedTabBitmap)) {
        DrawStretchedBitmap(dc, *m_pSelectedTabBitmap, tab.rect, kBitmapEdge, 0, m_pSelectedTabBitmap->GetSize().cy);
    } else if (m_nStyle == kStyleUnderline) {
        dc.FillSolidRect(&captionBox, m_crSelectedFill);
        dc.FillSolidRect(tab.rect.left, tab.rect.bottom - 1, tab.rect.Width(), 1, m_crUnderline);
    } else if (m_nStyle == kStyleRounded) {
        DrawRoundedTab(dc, tab.rect, m_crRoundedFill, true);
    } else {
        DrawMark(dc, tab.rect, true, captionBox);
    }
    dc.SelectObject(m_pSelectedFont);
}

void CTabCtlBarEx::DrawOtherTab(CDC& dc, const TabItem& tab, bool hot, CRect& captionBox)
{
    if (Usable(m_pTabBitmap)) {
        // The bitmap stacks normal over hot. At 40 high, half is 20: the band fills the tab's
        // lowest 20 rows, a hot tab reads from row 20, and the caption starts 3 below the band's
        // top.
        const int half = m_pTabBitmap->GetSize().cy / 2;
        const CRect band(tab.rect.left, tab.rect.bottom - half, tab.rect.right, tab.rect.bottom);
        DrawStretchedBitmap(dc, *m_pTabBitmap, band, kBitmapEdge, hot ? half : 0, half);
        captionBox.top = tab.rect.bottom - half + 3;
    } else if (m_nStyle == kStyleUnderline) {
        dc.FillSolidRect(&captionBox, m_crBackground);
    } else if (m_nStyle == kStyleRounded) {
        // A rounded tab that is neither current nor hot shows just its caption.
        if (hot) {
            DrawRoundedTab(dc, tab.rect, m_crBackground, false);
        }
    } else {
        DrawMark(dc, tab.rect, false, captionBox);
    }
    dc.SelectObject(m_pNormalFont);
}

void CTabCtlBarEx::DrawRoundedTab(CDC& dc, const CRect& tab, COLORREF fill, bool openBelow)
{
    CRgn rounded;
    rounded.CreateRoundRectRgn(tab.left, tab.top, tab.right + 1, tab.bottom, 3, 3);
    CRgn lowerHalf;
    lowerHalf.CreateRectRgn(tab.left, tab.top + tab.Height() / 2, tab.right + 1, tab.bottom);
    // Adding the square lower half leaves only the top corners rounded. The extra column at the
    // right lets tabs with no gap share one border line.
    rounded.CombineRgn(&rounded, &lowerHalf, RGN_OR);
    CBrush fillBrush(fill);
    CBrush lineBrush(m_crLine);
    if (openBelow) {
        dc.FillRgn(&rounded, &fillBrush);
    }
    dc.FrameRgn(&rounded, &lineBrush, 1, 1);
    // The frame also ran along the bottom. Painting over that row, between the side lines, opens
    // the current tab towards what lies below.
    if (openBelow) {
        dc.FillSolidRect(tab.left + 1, tab.bottom - 1, tab.Width() - 1, 1, fill);
    }
}

void CTabCtlBarEx::DrawMark(CDC& dc, const CRect& tab, bool selected, CRect& captionBox)
{
    if (Usable(m_pMarkBitmap)) {
        // Here the selected state is the upper half, unlike the tab bitmap, whose upper half is
        // the normal state.
        const int half = m_pMarkBitmap->GetSize().cy / 2;
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* previous = memory.SelectObject(m_pMarkBitmap);
        dc.StretchBlt(tab.left, tab.top + 2, kMarkWidth, kMarkHeight, &memory, 0, selected ? 0 : half,
                      m_pMarkBitmap->GetSize().cx, half, SRCCOPY);
        if (previous != nullptr) {
            memory.SelectObject(previous);
        }
    }
    // The indent applies without a mark bitmap too, so captions start at the same place either
    // way.
    captionBox.left = tab.left + kMarkIndent;
}

void CTabCtlBarEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (IsWindowEnabled()) {
        SetFocus();
        // The click takes the tab that OnMouseMove last found rather than testing point again;
        // beside the tabs that is -1, which SetCurSel ignores.
        SetCurSel(m_nHot);
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CTabCtlBarEx::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bHover) {
        // A leave request is used up when the leave message comes, so it is made once per visit;
        // OnMouseLeave clears m_bHover so that the next move asks again.
        TrackMouseEvent(TME_LEAVE);
        m_bHover = true;
        Invalidate(FALSE);
    }
    const int hot = HitTest(point);
    // Repainting only on a change of tab keeps moves within one tab cheap.
    if (hot != m_nHot) {
        m_nHot = hot;
        Invalidate(FALSE);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CTabCtlBarEx::OnMouseLeave()
{
    m_bHover = false;
    m_nHot = -1;
    Invalidate(FALSE);
    CWnd::OnMouseLeave();
}
