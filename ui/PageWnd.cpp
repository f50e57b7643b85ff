/*
 * Draws a strip of page tabs, tracks which one is current and scrolls when they do not fit.
 * AddPage records a page and runs RecalcLayout, which measures the tabs; from then on painting,
 * clicks and the reported captions all go through TabRect and IsTabShown, so they agree on where a
 * tab lies. The shared state is the current position, the first visible position, the page count
 * and the scrolling flag. The window must exist before pages are added, since measuring uses its
 * device context and the fonts made in OnCreate.
 */
#include "ui/PageWnd.h"

#include "foundation/ColorManager.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Pen.h"
#include "platform/gui/WindowClass.h"
#include "ui/ConfigTables.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/ThemeSlots.h"

#include <algorithm>

namespace {

constexpr int kButtonWidth = 15;
constexpr int kCreatedButtonWidth = 16;
constexpr int kCaptionPadding = 30;
constexpr int kFitMargin = 5;
constexpr int kTabTextMargin = 6; // pixels either side of a caption that widens its tab
constexpr int kWatchListSortField = 26;
constexpr UINT kWhiteLeftBitmap = 675;
constexpr UINT kWhiteRightBitmap = 674;
constexpr UINT kDarkLeftBitmap = 676;
constexpr UINT kDarkRightBitmap = 677;

COLORREF Theme(int slot)
{
    return CColorManager::GetInstance()->GetColor(slot);
}

// The low and high bytes of a page id; the middle byte does not take part in matching.
bool SamePage(int pageId, int key)
{
    // 0x010203 and 0x01FF03 are the same page, as only the middle byte differs; 0x020203 is
    // another one.
    return (pageId & 0xFF) == (key & 0xFF) && ((pageId >> 16) & 0xFF) == ((key >> 16) & 0xFF);
}

void CreateStripFont(CFont& font, int weight)
{
    font.CreateFont(12, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FF_SWISS, L"宋体");
}

} // namespace

CPageWnd::CPageWnd() = default;
CPageWnd::~CPageWnd() = default;

bool CPageWnd::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* pParentWnd)
{
    // Win32 takes a system colour as a class brush in the form of its index plus one. The two
    // redraw styles repaint the whole strip when its size changes.
    LPCTSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1)));
    return CWnd::Create(className, windowName, style, rect, pParentWnd, kControlId) != FALSE;
}

int CPageWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int result = CWnd::OnCreate(lpCreateStruct);
    const int height = lpCreateStruct->cy;
    m_leftButton.Create(L"", CRect(0, 0, kCreatedButtonWidth, height), this, kLeftButtonId, kLeftScrollMessage);
    m_rightButton.Create(L"", CRect(kCreatedButtonWidth, 0, 2 * kCreatedButtonWidth, height), this, kRightButtonId,
                         kRightScrollMessage);
    LoadSkinBitmaps();
    ShowScrollButtons(false);
    CreateStripFont(m_normalFont, FW_NORMAL);
    CreateStripFont(m_boldFont, FW_BOLD);
    // The buttons are created with these message numbers, and the handlers here turn them into
    // scrolling.
    MapMessage(kLeftScrollMessage, [this](WPARAM, LPARAM) {
        ScrollLeft();
        return LRESULT{0};
    });
    MapMessage(kRightScrollMessage, [this](WPARAM, LPARAM) {
        ScrollRight();
        return LRESULT{0};
    });
    return result;
}

void CPageWnd::LoadSkinBitmaps()
{
    // The old bitmaps are released first so that this can run again after a change of style; both
    // buttons are then given the newly loaded ones.
    m_leftBitmap.DeleteObject();
    m_rightBitmap.DeleteObject();
    const bool white = pxr9::ui::IsConfigWhiteStyle();
    m_leftBitmap.LoadBitmap(white ? kWhiteLeftBitmap : kDarkLeftBitmap);
    m_rightBitmap.LoadBitmap(white ? kWhiteRightBitmap : kDarkRightBitmap);
    m_leftButton.SetBkBmp(&m_leftBitmap, 8, 8, TRUE);
    m_rightButton.SetBkBmp(&m_rightBitmap, 8, 8, TRUE);
}

void CPageWnd::ShowScrollButtons(bool show)
{
    m_leftButton.ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_rightButton.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPageWnd::AddPage(int position, const CString& caption, int pageId)
{
    m_captions.push_back(caption);
    AddPageAttr(pageId);
    // -1 appends: with three pages present the new one gets position 3. The size must be read
    // before the caption is pushed below.
    const int at = position == -1 ? static_cast<int>(m_captionList.size()) : position;
    m_pages.try_emplace(at, PageInfo{caption, 0, pageId});
    m_captionList.push_back(caption);
    RecalcLayout();
}

void CPageWnd::RemoveAllPages()
{
    // The sort states in m_attributes stay. The page count, tab widths and current position also
    // keep their old values until RecalcLayout runs, which the next AddPage does.
    m_captions.clear();
    m_pages.clear();
    m_captionList.clear();
}

bool CPageWnd::HasPage(const CString& caption) const
{
    return std::find(m_captions.begin(), m_captions.end(), caption) != m_captions.end();
}

PageInfo CPageWnd::GetCurPage() const
{
    const auto it = m_pages.find(m_nCurrent);
    if (it == m_pages.end()) {
        // An id of -1 tells the caller that no page is stored at the current position, as in an
        // empty strip.
        return PageInfo{CString(), -1, -1};
    }
    return it->second;
}

CString CPageWnd::GetPageText(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_captions.size())) {
        return {};
    }
    // Here the position is an index in order of addition, whereas GetCurPage looks it up as a key
    // of m_pages. The two agree when a strip is filled from empty with position -1.
    return m_captions[static_cast<std::size_t>(position)];
}

PageSlot* CPageWnd::GetPageSlot(int position)
{
    if (position < 0 || position >= kSlotCount) {
        return nullptr;
    }
    return &m_slots[static_cast<std::size_t>(position)];
}

void CPageWnd::SetCurPage(int position)
{
    // The position is taken as it is, without a range check, and the parent is not told.
    m_nCurrent = position;
    RedrawNow();
}

void CPageWnd::SelectPage(const CString& caption, int key)
{
    // Looks for the page by id; the caption serves only when a new page has to be added. The first
    // match ends the search even if it is already current, so an existing page is not added twice.
    for (const auto& [position, page] : m_pages) {
        if (!SamePage(page.pageId, key)) {
            continue;
        }
        if (position != m_nCurrent) {
            SetCurPage(position);
            // RedrawNow has just filled the whole client area, including the ends where the
            // buttons lie, so they have to paint themselves again.
            if (m_bScrolling) {
                m_leftButton.Invalidate();
                m_rightButton.Invalidate();
            }
        }
        return;
    }
    AddPage(-1, caption, key & 0xFFFFFF);
}

void CPageWnd::SelectById(const CString& caption)
{
    for (const auto& [position, page] : m_pages) {
        // The match is by caption, not by id. The current page is passed over, so with equal
        // captions the search goes on to another page. Unlike SelectPage, this tells the parent
        // and adds nothing when no page matches.
        if (page.caption == caption && position != m_nCurrent) {
            SetCurPage(position);
            if (CWnd* parent = GetParent()) {
                parent->PostMessage(WM_PAGEWND_SELECT, static_cast<WPARAM>(position), 0);
            }
            return;
        }
    }
}

bool CPageWnd::AddPageAttr(int pageId)
{
    // Indexing inserts a null pointer for an id not yet known, so null means first seen. It has to
    // be filled below, because SetPageAttr dereferences the entry of a known id.
    auto& entry = m_attributes[pageId];
    if (entry != nullptr)
        return false;
    entry = std::make_unique<PageAttribute>();
    entry->pageId = pageId;
    entry->firstValue = pageId == kWatchListPageId ? kWatchListSortField : 0;
    entry->secondValue = 1;
    return true;
}

void CPageWnd::SetPageAttr(int pageId, const PageAttribute& record)
{
    if (AddPageAttr(pageId))
        return;
    PageAttribute& entry = *m_attributes[pageId];
    entry.firstValue = record.firstValue;
    entry.secondValue = record.secondValue;
}

PageAttribute& CPageWnd::GetPageAttr(PageAttribute& record, int pageId) const
{
    const auto it = m_attributes.find(pageId);
    if (it != m_attributes.end()) {
        record = *it->second;
    } else {
        // For an unknown id only the id is written, so the sort values the caller put into the
        // record serve as defaults. No entry is created.
        record.pageId = pageId;
    }
    return record;
}

void CPageWnd::RecalcLayout()
{
    // Measures every caption twice, in the normal font for the decision to scroll and in the bold
    // font for the tab widths, then goes back to the first page. Each AddPage ends here, so adding
    // a page also resets the current position.
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(&m_normalFont);
    int total = 0;
    int position = 0;
    for (const CString& caption : m_captionList) {
        CRect measured(0, 0, 0, 0);
        dc.DrawText(caption, &measured, DT_CALCRECT | DT_SINGLELINE);
        const int width = measured.Width() + kCaptionPadding;
        total += width;
        // Only the first twenty positions have storage; later pages are laid out without it.
        if (position < kSlotCount) {
            m_widths[static_cast<std::size_t>(position)] = width;
            // A new layout forgets the row and symbol saved for this position.
            m_slots[static_cast<std::size_t>(position)] = PageSlot{};
        }
        ++position;
    }
    m_nPageCount = position;
    // Every caption is drawn bold when its page is current: the tab fits the bold text.
    dc.SelectObject(&m_boldFont);
    m_tabWidths.assign(static_cast<std::size_t>(m_nPageCount), kTabWidth);
    for (int i = 0; i < m_nPageCount; ++i) {
        CRect measured(0, 0, 0, 0);
        dc.DrawText(GetPageText(i), &measured, DT_CALCRECT | DT_SINGLELINE);
        // A bold caption 40 pixels wide needs 52 and gets the standard 59; one of 50 pixels widens
        // its tab to 62.
        m_tabWidths[static_cast<std::size_t>(i)] = std::max(kTabWidth, measured.Width() + 2 * kTabTextMargin);
    }
    // The device context must let go of the bold font before it is released.
    dc.SelectObject(previous);
    // Positions without a page lose the width a longer strip may have left there.
    for (int i = std::min(position, kSlotCount); i < kSlotCount; ++i) {
        m_widths[static_cast<std::size_t>(i)] = 0;
    }
    m_nCurrent = 0;
    m_nFirstVisible = 0;
    CRect client;
    GetClientRect(&client);
    // Three captions of 40 pixels count 70 each, 210 in all: a client width of 215 leaves 210 and
    // does not scroll, while 214 does.
    m_bScrolling = total > client.Width() - kFitMargin;
    ShowScrollButtons(m_bScrolling);
    if (m_bScrolling) {
        m_leftButton.EnableWindow(FALSE);
    }
}

void CPageWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Without pages there is nothing to scroll, and the buttons stay as they are.
    if (m_nPageCount == 0) {
        return;
    }
    m_leftButton.MoveWindow(0, 0, kButtonWidth, cy);
    m_rightButton.MoveWindow(cx - kButtonWidth, 0, kButtonWidth, cy);
    if (cx < TabsWidthFrom(0)) {
        m_bScrolling = true;
        ShowScrollButtons(true);
        // At the first tab only the way to the right is open. When the strip is already scrolled,
        // the buttons keep their state.
        if (m_nFirstVisible == 0) {
            m_leftButton.EnableWindow(FALSE);
            m_rightButton.EnableWindow(TRUE);
        }
    } else {
        // Everything fits again, so a strip that was scrolled must return to its first tab or the
        // earlier ones would stay out of sight.
        m_nFirstVisible = 0;
        m_bScrolling = false;
        ShowScrollButtons(false);
    }
}

void CPageWnd::ScrollLeft()
{
    // Jumps to the first tab at once instead of moving by one.
    m_nFirstVisible = 0;
    Invalidate();
    m_leftButton.EnableWindow(FALSE);
    m_rightButton.EnableWindow(TRUE);
}

void CPageWnd::ScrollRight()
{
    CRect client;
    GetClientRect(&client);
    const int usable = client.Width() - kFitMargin;
    // The first page from which the rest fits, keeping at least the last page.
    m_nFirstVisible = std::max(0, m_nPageCount - 1);
    // The test includes the tab before the present start, so the start moves back only while that
    // tab still fits.
    while (m_nFirstVisible > 0 && TabsWidthFrom(m_nFirstVisible - 1) <= usable)
        --m_nFirstVisible;
    Invalidate();
    if (TabsWidthFrom(m_nFirstVisible) < usable) {
        m_rightButton.EnableWindow(FALSE);
        m_leftButton.EnableWindow(TRUE);
    } else if (!m_leftButton.IsWindowEnabled()) {
        m_leftButton.EnableWindow(TRUE);
    }
}

BOOL CPageWnd::OnEraseBkgnd(CDC* pDC)
{
    // Reports the background as erased: DrawBackground fills the whole client area, and a separate
    // erase would flicker.
    return TRUE;
}

void CPageWnd::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paintDC and therefore destroyed before it, while the paint context is still
    // open.
    CMemDCLy dc(&paintDC, client);
    DrawBackground(dc, client);
}

void CPageWnd::RedrawNow()
{
    // Draws straight to the window without waiting for WM_PAINT, so a new current page shows at
    // once.
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawBackground(dc, client);
}

void CPageWnd::DrawBackground(CDC& dc, const CRect& client)
{
    dc.FillSolidRect(&client, Theme(pxr9::ui::theme::kPageStripBackground));
    CPen separator(PS_SOLID, 1, Theme(pxr9::ui::theme::kSeparator));
    CPen* previous = dc.SelectObject(&separator);
    dc.MoveTo(client.left, client.top);
    dc.LineTo(client.right, client.top);
    // The bottom of a rectangle lies just outside it, so the last visible row is one less.
    dc.MoveTo(client.left, client.bottom - 1);
    dc.LineTo(client.right, client.bottom - 1);
    dc.SelectObject(previous);
    CRect inner = client;
    // This inset must match the one in TabArea, or clicks and reported captions would be off from
    // the drawn tabs.
    inner.DeflateRect(1, 1);
    DrawPages(dc, inner);
}

int CPageWnd::TabWidth(int position) const
{
    // A position that has not been measured counts with the standard width.
    return position >= 0 && position < static_cast<int>(m_tabWidths.size())
               ? m_tabWidths[static_cast<std::size_t>(position)]
               : kTabWidth;
}

int CPageWnd::TabsWidthFrom(int first) const
{
    int total = 0;
    for (int position = first; position < m_nPageCount; ++position)
        total += TabWidth(position);
    return total;
}

bool CPageWnd::IsTabShown(const CRect& area, int position) const
{
    // A tab the right scroll button would cover in part is not shown: its caption would be cut.
    const int right = area.right + 1 - (m_bScrolling ? kButtonWidth : 0);
    // With a client 200 pixels wide the area runs from 1 to 199, and while scrolling the limit is
    // 185. Tabs of 59 pixels start at 16 and end at 75, 134 and 193, so the third is not shown.
    return position >= m_nFirstVisible && TabRect(area, position).right <= right;
}

CRect CPageWnd::TabRect(const CRect& area, int position) const
{
    int left = area.left + (m_bScrolling ? kButtonWidth : 0);
    // Adds up the tabs from the first visible one, so the result is meaningful only for positions
    // from there on.
    for (int before = m_nFirstVisible; before < position; ++before)
        left += TabWidth(before);
    return CRect(left, area.top, left + TabWidth(position), area.bottom);
}

void CPageWnd::DrawPages(CDC& dc, const CRect& area)
{
    CPen separator(PS_SOLID, 1, Theme(pxr9::ui::theme::kSeparator));
    // Stops at the first tab that is not whole. GetPaintedTexts and OnLButtonDown use the same
    // condition, and all three must change together.
    for (int position = m_nFirstVisible; position < m_nPageCount && IsTabShown(area, position); ++position) {
        const CRect tab = TabRect(area, position);
        if (position == m_nCurrent) {
            dc.FillSolidRect(&tab, Theme(pxr9::ui::theme::kCurrentPageBackground));
        }
        CPen* previous = dc.SelectObject(&separator);
        // tab.right is the first column of the next tab. Tabs are drawn from left to right, so the
        // fill of a current tab covers the line its neighbour drew there.
        dc.MoveTo(tab.right, tab.top);
        dc.LineTo(tab.right, tab.bottom);
        dc.SelectObject(previous);
        DrawPageText(dc, tab, position);
    }
}

pxr9::gui::PaintedCaption CPageWnd::PageCaption(const CRect& tab, int position) const
{
    // Painting and GetPaintedTexts both take font and format from here, which keeps the reported
    // caption equal to the drawn one.
    const CFont& font = position == m_nCurrent ? m_boldFont : m_normalFont;
    return {GetPageText(position), pxr9::gui::NamedFont(font), tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE};
}

CRect CPageWnd::TabArea() const
{
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(1, 1);
    return area;
}

std::vector<pxr9::gui::PaintedCaption> CPageWnd::GetPaintedTexts() const
{
    // What the scroll buttons cover of a tab does not show.
    std::vector<pxr9::gui::PaintedCaption> captions;
    const CRect area = TabArea();
    CRect uncovered;
    GetClientRect(&uncovered);
    // Takes a button's width off both ends, so a reported box does not reach under a button.
    if (m_bScrolling)
        uncovered.DeflateRect(kButtonWidth, 0);
    for (int position = m_nFirstVisible; position < m_nPageCount && IsTabShown(area, position); ++position) {
        CRect shown;
        shown.IntersectRect(TabRect(area, position), uncovered);
        captions.push_back(PageCaption(shown, position));
    }
    return captions;
}

void CPageWnd::DrawPageText(CDC& dc, const CRect& tab, int position)
{
    const bool current = position == m_nCurrent;
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Theme(current ? pxr9::ui::theme::kCurrentPageCaption : pxr9::ui::theme::kPageCaption));
    pxr9::gui::DrawPaintedCaption(dc, PageCaption(tab, position));
    dc.SetBkMode(previousMode);
}

void CPageWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    const CRect area = TabArea();
    for (int position = m_nFirstVisible; position < m_nPageCount && IsTabShown(area, position); ++position) {
        if (TabRect(area, position).PtInRect(point)) {
            // Set directly instead of through SetCurPage; the Invalidate below brings the new look
            // with the next paint.
            m_nCurrent = position;
            if (CWnd* parent = GetParent()) {
                // Posted even when the tab was already current. The parent handles it after this
                // handler has returned.
                parent->PostMessage(WM_PAGEWND_SELECT, static_cast<WPARAM>(position), 0);
            }
            break;
        }
    }
    Invalidate(TRUE);
    CWnd::OnLButtonDown(nFlags, point);
}
