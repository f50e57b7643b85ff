/*
 * Shows the ticks of one code as a full page in several column blocks, with paging through the
 * history and a volume filter. A page is described by an anchor tick id, a flag that the anchor
 * itself is left out, and a direction; the paging methods and the filter change these and call
 * Refresh, and ReadPage turns them into a store request and trims the answer to the rows to show.
 * An anchor of -1 stands for the newest ticks. SetCode has to measure the title and compute the
 * columns before it reads, because the page size depends on the columns.
 */
#include "charts/intraday/FullFenBiWnd.h"

#include "charts/intraday/TickListDrawing.h"
#include "charts/intraday/TickListOwner.h"
#include "charts/intraday/TickPanelColours.h"
#include "charts/intraday/VolumeFilterText.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "ui/ConfigTables.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <optional>

namespace {

using namespace pxr9::intraday;

constexpr int kHeaderFont = 5; // the title's, to measure it
constexpr int kButtonFont = 2;
constexpr int kButtonTextColour = 5;
constexpr UINT kTitleCaption = 20796;
constexpr UINT kPageUpCaption = 20800;
constexpr UINT kPageDownCaption = 20804;
// The volume filter's apply button: the trader must see where to confirm the bounds.
constexpr UINT kApplyCaption = 18392;
constexpr UINT kTitleFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kPageUpKey = 33;
constexpr UINT kPageDownKey = 34;
constexpr UINT kEscapeKey = 27;

// The widgets' places with the title at its narrowest; a wider title moves them right.
constexpr std::array<CRect, 3> kButtonRects{CRect(240, 0, 270, 40), CRect(272, 0, 302, 40), CRect(560, 0, 590, 40)};
// These places share the title's shift with the buttons, so the whole row moves together.
constexpr CRect kCheckRect(340, 10, 355, 26);
constexpr CRect kMinimumRect(390, 10, 450, 31);
constexpr CRect kMaximumRect(470, 10, 530, 31);

CString UiText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

CRect Shifted(const CRect& rect, int shift)
{
    return {rect.left + shift, rect.top, rect.right + shift, rect.bottom};
}

CString TitleOf(int codeId)
{
    CodeInfo code;
    CData::GetInstance()->GetDict().GetCodeInfo(codeId, code);
    CString title;
    title.Format(L"%s %s", code.strDisplayName.GetString(), UiText(kTitleCaption).GetString());
    return title;
}

} // namespace

void CFullFenBiWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    CTickListWnd::OnCreate(pScreen, width, height);
    m_nShift = 0;
    m_nTitleWidth = kMinTitleWidth;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        CVirtualButton& button = m_buttons[i];
        // The id is the index in m_buttons, and SetButtonCaptions fills the captions in that same
        // order: page up, page down, apply.
        button.m_nButtonId = static_cast<int>(i);
        button.m_pHandler = this;
        m_pScreen->AddChild(&button, this, TRUE, kButtonRects[i]);
    }
    SetButtonCaptions();
    m_filterCheck.Create(L"", WS_CHILD | BS_AUTOCHECKBOX, CRect(), m_pScreen, kFilterCheckId);
    // Both edits start disabled, in step with the unticked box; OnCmdMsg enables them when the box
    // is ticked.
    m_minimumEdit.Create(WS_CHILD | WS_DISABLED | ES_AUTOHSCROLL, CRect(), m_pScreen, kMinimumEditId);
    m_maximumEdit.Create(WS_CHILD | WS_DISABLED | ES_AUTOHSCROLL, CRect(), m_pScreen, kMaximumEditId);
    m_pScreen->AddChildWindow(this, &m_filterCheck, kFilterCheckId, TRUE, kCheckRect);
    m_pScreen->AddChildWindow(this, &m_minimumEdit, kMinimumEditId, TRUE, kMinimumRect);
    m_pScreen->AddChildWindow(this, &m_maximumEdit, kMaximumEditId, TRUE, kMaximumRect);
}

void CFullFenBiWnd::SetButtonCaptions()
{
    const std::array<CString, 3> captions{UiText(kPageUpCaption), UiText(kPageDownCaption), UiText(kApplyCaption)};
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].m_strText = captions[i];
        m_buttons[i].m_nFontIndex = kButtonFont;
        m_buttons[i].m_nTextColorIndex = kButtonTextColour;
    }
}

void CFullFenBiWnd::OnSize(int width, int height)
{
    CTickListWnd::OnSize(width, height);
    // The columns depend on the kind of symbol as well as on the width, so before a code is set
    // there is nothing to compute.
    if (m_bCodeSet != 0)
        ComputeColumns();
    PlaceWidgets();
}

void CFullFenBiWnd::OnKeyDown(UINT virtualKey)
{
    if (virtualKey == kPageUpKey) {
        PageUp();
    } else if (virtualKey == kPageDownKey) {
        PageDown();
    } else if (virtualKey == kEscapeKey) {
        if (ITickListOwner* owner = Owner(); owner != nullptr)
            owner->OnTickListEscape();
    }
}

void CFullFenBiWnd::OnButtonClicked(int buttonId)
{
    if (buttonId == kPageUpButton)
        PageUp();
    else if (buttonId == kPageDownButton)
        PageDown();
    else if (buttonId == kApplyButton)
        ApplyFilter();
}

BOOL CFullFenBiWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Other commands go on to the base class. A click on the box just enables or disables the
    // edits; the rows do not change until the apply button runs ApplyFilter.
    if (nID != kFilterCheckId || nCode != BN_CLICKED)
        return CVirtualWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    const BOOL checked = m_filterCheck.GetCheck() == BST_CHECKED ? TRUE : FALSE;
    m_minimumEdit.EnableWindow(checked);
    m_maximumEdit.EnableWindow(checked);
    return TRUE;
}

void CFullFenBiWnd::SetCode(int codeId)
{
    TakeCode(codeId);
    CFont font;
    CreateConfigFont(kHeaderFont, font);
    CDC measure;
    // A null source gives a memory DC compatible with the display, which is enough to measure text
    // without a window.
    measure.CreateCompatibleDC(nullptr);
    CFont* previous = measure.SelectObject(&font);
    m_nTitleWidth = std::max(kMinTitleWidth, static_cast<int>(measure.GetTextExtent(TitleOf(codeId)).cx));
    // The font must be out of the DC before its destructor runs, since GDI does not delete a
    // selected font properly.
    measure.SelectObject(previous);
    // A title 30 pixels wider than the minimum gives a shift of 30, and the page-up button moves
    // from 240-270 to 270-300.
    m_nShift = m_nTitleWidth - kMinTitleWidth;
    PlaceWidgets();
    ComputeColumns();
    // Zero in both bounds is the unfiltered state, the same values ResetFilter uses. The paging
    // state is reset too, because tick ids kept from the previous code would mean nothing for this
    // one.
    m_fMinVolume = 0;
    m_fMaxVolume = 0;
    m_nPredecessorId = -1;
    ReturnToNewest();
    Refresh(TRUE);
    Repaint();
}

void CFullFenBiWnd::PlaceWidgets()
{
    // A code or a size may be set before OnCreate has supplied the screen.
    if (m_pScreen == nullptr)
        return;
    // A widget that does not fit in a narrow list stays hidden: the real windows are not clipped
    // to the list and would cover what stands beside it.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const CRect rect = Shifted(kButtonRects[i], m_nShift);
        m_pScreen->MoveChild(&m_buttons[i], rect.left, rect.top, rect.right, rect.bottom);
        // Without a shift, a list 300 wide shows page up, which ends at 270, and hides page down,
        // which ends at 302.
        m_pScreen->ShowChild(&m_buttons[i], rect.right <= m_width ? TRUE : FALSE);
    }
    const auto move = [this](CWnd& window, const CRect& place) {
        const CRect rect = Shifted(place, m_nShift);
        m_pScreen->MoveChildWindow(this, &window, rect.left, rect.top, rect.right, rect.bottom);
        m_pScreen->ShowChildWindow(this, &window, rect.right <= m_width ? TRUE : FALSE);
    };
    move(m_filterCheck, kCheckRect);
    move(m_minimumEdit, kMinimumRect);
    move(m_maximumEdit, kMaximumRect);
}

void CFullFenBiWnd::ComputeColumns()
{
    m_columns = TickColumns::For(m_width, IsPriceOnlyKind(SymbolKind()));
}

TickPageLayout CFullFenBiWnd::Page() const
{
    return TickPageLayout::For(m_width, m_height, m_columns);
}

void CFullFenBiWnd::ResetFilter()
{
    // Setting the check from code sends no BN_CLICKED, so OnCmdMsg does not run and the edits are
    // disabled by hand. Nothing is read or repainted here; the caller has to cause the next read.
    m_filterCheck.SetCheck(BST_UNCHECKED);
    m_minimumEdit.EnableWindow(FALSE);
    m_maximumEdit.EnableWindow(FALSE);
    m_fMinVolume = 0;
    m_fMaxVolume = 0;
    m_nPredecessorId = -1;
    ReturnToNewest();
}

void CFullFenBiWnd::UpdateTexts()
{
    SetButtonCaptions();
    Repaint();
}

void CFullFenBiWnd::ReturnToNewest()
{
    // Anchor -1, not excluded and backward together mean a page that ends at the newest tick.
    m_nAnchorId = -1;
    m_bAnchorExcluded = 0;
    m_bForward = 0;
}

std::int32_t CFullFenBiWnd::IdAt(int place) const
{
    // Places count from nStart, not from the front of the buffer, so ticks cut off at the front
    // are skipped. There is no range check: place must lie between 0 and nReturned - 1.
    return m_ticks.ticks[static_cast<std::size_t>(m_ticks.nStart + place)].nIndex;
}

void CFullFenBiWnd::PageUp()
{
    // Page up moves towards newer ticks, and an anchor of -1 means the newest page is already
    // shown.
    if (m_bCodeSet == 0 || m_ticks.nReturned == -1 || m_nAnchorId == -1)
        return;
    const std::int32_t newest = IdAt(m_ticks.nReturned - 1);
    m_nPredecessorId = newest;
    // The same anchor, exclusion and direction would ask for the same page again, so the read is
    // skipped and the rows are just repainted.
    if (!(m_nAnchorId == newest && m_bAnchorExcluded != 0 && m_bForward != 0)) {
        m_nAnchorId = newest;
        m_bAnchorExcluded = 1;
        m_bForward = 1;
        Refresh(TRUE);
    }
    RepaintTicks();
}

void CFullFenBiWnd::PageDown()
{
    if (m_bCodeSet == 0 || m_ticks.nReturned == -1)
        return;
    m_nPredecessorId = -1;
    // The oldest row shown becomes the excluded anchor of a backward read, so the next page ends
    // just before it and no row appears twice.
    const std::int32_t oldest = IdAt(0);
    if (!(m_nAnchorId == oldest && m_bAnchorExcluded != 0 && m_bForward == 0)) {
        m_nAnchorId = oldest;
        m_bAnchorExcluded = 1;
        m_bForward = 0;
        Refresh(TRUE);
    }
    RepaintTicks();
}

void CFullFenBiWnd::ApplyFilter()
{
    const bool checked = m_filterCheck.GetCheck() == BST_CHECKED;
    VolumeFilterBounds bounds;
    if (checked) {
        CString minimumText;
        CString maximumText;
        m_minimumEdit.GetWindowText(minimumText);
        m_maximumEdit.GetWindowText(maximumText);
        const auto parsed = ParseVolumeFilter(minimumText, maximumText);
        // Bounds that cannot be parsed leave the filter, the paging state and the rows as they
        // were.
        if (!parsed)
            return;
        bounds = *parsed;
    }
    // With the box unticked, the default bounds are stored, whatever text the edits still hold.
    m_fMinVolume = bounds.minimum;
    m_fMaxVolume = bounds.maximum;
    m_nPredecessorId = -1;
    ReturnToNewest();
    Refresh(TRUE);
    RepaintTicks();
}

bool CFullFenBiWnd::ReadPage(int mode, BOOL newRequest)
{
    m_ticks.bEarlierTick = 0;
    if (m_bActive == 0)
        return ShowNothing();
    // An excluded anchor comes back with the answer and is cut off later, so one more tick is
    // asked for.
    int wanted = Page().PageSize() + (m_bAnchorExcluded != 0 ? 1 : 0);
    DataRequestInfo slot = NextRequest(newRequest);
    CDetailData& store = CData::GetInstance()->GetDetailData();
    const bool send = newRequest != FALSE;
    const bool fromPredecessor = m_bForward != 0 && m_bAnchorExcluded == 0 && m_nPredecessorId != -1;
    bool read = false;
    // A negative count reads backward from the anchor. The extra tick is the one before the first
    // row: with a page of 20 and an excluded anchor, wanted is 21 and 22 ticks are requested.
    if (m_bForward == 0)
        read =
            store.GetOneDetail(m_nCodeId, m_nAnchorId, -(wanted + 1), m_ticks, slot, send, m_fMinVolume, m_fMaxVolume);
    else if (fromPredecessor)
        read = store.GetOneDetail(m_nCodeId, m_nPredecessorId, wanted + 1, m_ticks, slot, send, m_fMinVolume,
                                  m_fMaxVolume);
    else
        read = store.GetOneDetail(m_nCodeId, m_nAnchorId, wanted, m_ticks, slot, send, m_fMinVolume, m_fMaxVolume);
    if (!read || !HasQuote() || m_ticks.nReturned == 0)
        return ShowNothing();

    // Reading forward from an excluded anchor, the first tick returned is the anchor itself, which
    // is also the predecessor of the first row. It is noted here and cut off further down.
    if (m_bForward != 0 && m_bAnchorExcluded != 0) {
        m_nPredecessorId = IdAt(0);
        m_ticks.bEarlierTick = 1;
    } else {
        // A backward read that returns the full count has an extra tick in front. In the example
        // above all 22 arrive, the first is dropped and 21 stay, the last being the anchor. A
        // shorter answer has no tick to spare, so the predecessor is set to -1.
        const bool dropFirst = fromPredecessor || (m_bForward == 0 && m_ticks.nReturned == wanted + 1);
        if (dropFirst) {
            m_nPredecessorId = IdAt(0);
            // The tick stays in the buffer just before nStart, and bEarlierTick says that it is
            // there.
            ++m_ticks.nStart;
            --m_ticks.nReturned;
            m_ticks.bEarlierTick = 1;
        } else {
            m_nPredecessorId = -1;
        }
        --wanted;
    }
    if (m_ticks.nReturned == 0)
        return ShowNothing();

    // Mode 0 is the normal read. Mode 1 is the second read from the end of the history; it skips
    // this branch, so the recursion goes one level deep.
    if (mode == 0) {
        if (m_ticks.nReturned < wanted && m_nAnchorId != -1) {
            // The page ran into the end of the history: read the page-full at that end instead,
            // then put the paging state back as the trader left it.
            m_nSavedAnchorId = m_nAnchorId;
            m_bSavedExcluded = m_bAnchorExcluded;
            if (m_bForward != 0) {
                m_nPredecessorId = -1;
                m_nAnchorId = IdAt(m_ticks.nReturned - 1);
            } else {
                m_nAnchorId = IdAt(0);
            }
            m_bAnchorExcluded = 0;
            // The second read starts at the tick where the first one ended and runs the opposite
            // way, so it fills a page from that end. The anchor is now included, since it belongs
            // to the page.
            m_bForward = m_bForward != 0 ? 0 : 1;
            return ReadPage(1, FALSE);
        }
        if (m_bAnchorExcluded != 0) {
            // Forward, the anchor is the first tick and the start moves past it; backward it is
            // the last, and lowering the count is enough. In the example 21 ticks become 20 rows.
            if (m_bForward != 0)
                ++m_ticks.nStart;
            --m_ticks.nReturned;
            if (m_ticks.nReturned <= 0)
                return ShowNothing();
        }
    } else {
        m_nAnchorId = m_nSavedAnchorId;
        m_bAnchorExcluded = m_bSavedExcluded;
        // Flipping again undoes the flip made before the second read.
        m_bForward = m_bForward != 0 ? 0 : 1;
    }
    // Once the last row is the store's highest tick, the page counts as the newest one: later
    // reads take in new ticks, and page up has nothing left to do.
    if (IdAt(m_ticks.nReturned - 1) == m_ticks.nHighestIndex)
        ReturnToNewest();
    return true;
}

void CFullFenBiWnd::PaintList(CDC& dc)
{
    const TickPageLayout page = Page();
    PaintGrid(dc, page);
    PaintHeader(dc, page, SymbolKind());
    PaintTicks(dc, page);
}

void CFullFenBiWnd::PaintGrid(CDC& dc, const TickPageLayout& page) const
{
    CPen pen(PS_SOLID, 1, TickPanelColours::Current().grid);
    CPen* previous = dc.SelectObject(&pen);
    // The grid ends with the last block, which need not reach the right edge of the list.
    const int right = page.blocks * page.pitch;
    dc.MoveTo(0, 0);
    dc.LineTo(0, m_height);
    dc.MoveTo(right, 0);
    dc.LineTo(right, m_height);
    for (const int y : {TickPageLayout::kTitleHeight, TickPageLayout::kHeadHeight}) {
        dc.MoveTo(0, y);
        dc.LineTo(right, y);
    }
    // Inner lines start below the title, which runs across the blocks. Three blocks get lines at
    // one and two pitches; the outer edges are drawn above.
    for (int block = 1; block < page.blocks; ++block) {
        dc.MoveTo(block * page.pitch, TickPageLayout::kTitleHeight);
        dc.LineTo(block * page.pitch, m_height);
    }
    // The pen is taken out of the DC before it is destroyed at the end of the method.
    dc.SelectObject(previous);
}

void CFullFenBiWnd::PaintHeader(CDC& dc, const TickPageLayout& page, int symbolKind) const
{
    const TickHeaderPainter header(dc);
    // The title gets the width SetCode measured, the same one that shifts the widgets, so the text
    // ends before the first button.
    header.DrawText(TitleOf(m_nCodeId), CRect(0, 0, m_nTitleWidth, TickPageLayout::kTitleHeight), kTitleFormat);
    const int top = TickPageLayout::kTitleHeight;
    const int bottom = TickPageLayout::kHeadHeight;
    const TickColumns& c = m_columns;
    for (int block = 0; block < page.blocks; ++block) {
        // Column positions are relative to a block, so each block repeats the same captions one
        // pitch further right.
        const int x = block * page.pitch;
        header.DrawCaptions(CRect(x + c.timeX, top, x + c.timeX + c.timeWidth, bottom),
                            CRect(x + c.priceX, top, x + c.priceX + c.priceWidth, bottom),
                            CRect(x + c.volumeX, top, x + c.volumeX + c.volumeWidth, bottom),
                            IsPriceOnlyKind(symbolKind));
    }
}
