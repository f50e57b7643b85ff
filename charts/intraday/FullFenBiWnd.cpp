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
#include <utility>

namespace {

using namespace pxr9::intraday;

constexpr int kHeaderFont = 5; // the title's, to measure it
constexpr int kButtonFont = 2;
constexpr int kButtonTextColour = 5;
constexpr UINT kTitleCaption = 20796;
constexpr UINT kPageUpCaption = 20800;
constexpr UINT kPageDownCaption = 20804;
constexpr UINT kTitleFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kPageUpKey = 33;
constexpr UINT kPageDownKey = 34;
constexpr UINT kEscapeKey = 27;

// The widgets' places with the title at its narrowest; a wider title moves them right.
constexpr std::array<CRect, 3> kButtonRects{CRect(240, 0, 270, 40), CRect(272, 0, 302, 40), CRect(560, 0, 590, 40)};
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
        button.m_nButtonId = static_cast<int>(i);
        button.m_pHandler = this;
        m_pScreen->AddChild(&button, this, TRUE, kButtonRects[i]);
    }
    SetButtonCaptions();
    m_filterCheck.Create(L"", WS_CHILD | BS_AUTOCHECKBOX, CRect(), m_pScreen, kFilterCheckId);
    m_minimumEdit.Create(WS_CHILD | WS_DISABLED | ES_AUTOHSCROLL, CRect(), m_pScreen, kMinimumEditId);
    m_maximumEdit.Create(WS_CHILD | WS_DISABLED | ES_AUTOHSCROLL, CRect(), m_pScreen, kMaximumEditId);
    m_pScreen->AddChildWindow(this, &m_filterCheck, kFilterCheckId, TRUE, kCheckRect);
    m_pScreen->AddChildWindow(this, &m_minimumEdit, kMinimumEditId, TRUE, kMinimumRect);
    m_pScreen->AddChildWindow(this, &m_maximumEdit, kMaximumEditId, TRUE, kMaximumRect);
}

void CFullFenBiWnd::SetButtonCaptions()
{
    const std::array<CString, 3> captions{UiText(kPageUpCaption), UiText(kPageDownCaption), CString()};
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].m_strText = captions[i];
        m_buttons[i].m_nFontIndex = kButtonFont;
        m_buttons[i].m_nTextColorIndex = kButtonTextColour;
    }
}

void CFullFenBiWnd::OnSize(int width, int height)
{
    CTickListWnd::OnSize(width, height);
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
    measure.CreateCompatibleDC(nullptr);
    CFont* previous = measure.SelectObject(&font);
    m_nTitleWidth = std::max(kMinTitleWidth, static_cast<int>(measure.GetTextExtent(TitleOf(codeId)).cx));
    measure.SelectObject(previous);
    m_nShift = m_nTitleWidth - kMinTitleWidth;
    PlaceWidgets();
    ComputeColumns();
    m_fMinVolume = 0;
    m_fMaxVolume = 0;
    m_nPredecessorId = -1;
    ReturnToNewest();
    Refresh(TRUE);
    Repaint();
}

void CFullFenBiWnd::PlaceWidgets()
{
    if (m_pScreen == nullptr)
        return;
    // A widget that does not fit in a narrow list stays hidden: the real windows are not clipped
    // to the list and would cover what stands beside it.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const CRect rect = Shifted(kButtonRects[i], m_nShift);
        m_pScreen->MoveChild(&m_buttons[i], rect.left, rect.top, rect.right, rect.bottom);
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
    m_nAnchorId = -1;
    m_bAnchorExcluded = 0;
    m_bForward = 0;
}

std::int32_t CFullFenBiWnd::IdAt(int place) const
{
    return m_ticks.ticks[static_cast<std::size_t>(m_ticks.nStart + place)].nIndex;
}

void CFullFenBiWnd::PageUp()
{
    if (m_bCodeSet == 0 || m_ticks.nReturned == -1 || m_nAnchorId == -1)
        return;
    const std::int32_t newest = IdAt(m_ticks.nReturned - 1);
    m_nPredecessorId = newest;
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
        if (!parsed)
            return;
        bounds = *parsed;
    }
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
    int wanted = Page().PageSize() + (m_bAnchorExcluded != 0 ? 1 : 0);
    DataRequestInfo slot = NextRequest(newRequest);
    CDetailData& store = CData::GetInstance()->GetDetailData();
    const bool send = newRequest != FALSE;
    const bool fromPredecessor = m_bForward != 0 && m_bAnchorExcluded == 0 && m_nPredecessorId != -1;
    bool read = false;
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

    if (m_bForward != 0 && m_bAnchorExcluded != 0) {
        m_nPredecessorId = IdAt(0);
        m_ticks.bEarlierTick = 1;
    } else {
        const bool dropFirst = fromPredecessor || (m_bForward == 0 && m_ticks.nReturned == wanted + 1);
        if (dropFirst) {
            m_nPredecessorId = IdAt(0);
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
            m_bForward = m_bForward != 0 ? 0 : 1;
            return ReadPage(1, FALSE);
        }
        if (m_bAnchorExcluded != 0) {
            if (m_bForward != 0)
                ++m_ticks.nStart;
            --m_ticks.nReturned;
            if (m_ticks.nReturned <= 0)
                return ShowNothing();
        }
    } else {
        m_nAnchorId = m_nSavedAnchorId;
        m_bAnchorExcluded = m_bSavedExcluded;
        m_bForward = m_bForward != 0 ? 0 : 1;
    }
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
    const int right = page.blocks * page.pitch;
    dc.MoveTo(0, 0);
    dc.LineTo(0, m_height);
    dc.MoveTo(right, 0);
    dc.LineTo(right, m_height);
    for (const int y : {TickPageLayout::kTitleHeight, TickPageLayout::kHeadHeight}) {
        dc.MoveTo(0, y);
        dc.LineTo(right, y);
    }
    for (int block = 1; block < page.blocks; ++block) {
        dc.MoveTo(block * page.pitch, TickPageLayout::kTitleHeight);
        dc.LineTo(block * page.pitch, m_height);
    }
    dc.SelectObject(previous);
}

void CFullFenBiWnd::PaintHeader(CDC& dc, const TickPageLayout& page, int symbolKind) const
{
    const TickHeaderPainter header(dc);
    header.DrawText(TitleOf(m_nCodeId), CRect(0, 0, m_nTitleWidth, TickPageLayout::kTitleHeight), kTitleFormat);
    const int top = TickPageLayout::kTitleHeight;
    const int bottom = TickPageLayout::kHeadHeight;
    const TickColumns& c = m_columns;
    for (int block = 0; block < page.blocks; ++block) {
        const int x = block * page.pitch;
        header.DrawCaptions(CRect(x + c.timeX, top, x + c.timeX + c.timeWidth, bottom),
                            CRect(x + c.priceX, top, x + c.priceX + c.priceWidth, bottom),
                            CRect(x + c.volumeX, top, x + c.volumeX + c.volumeWidth, bottom),
                            IsPriceOnlyKind(symbolKind));
    }
}

TickCellPainter::Cells CFullFenBiWnd::CellsAt(const TickPageLayout& page, int place) const
{
    const TickColumns& c = m_columns;
    const int x = page.CellX(place);
    const int y = page.CellY(place);
    const int bottom = y + TickPageLayout::kRowHeight;
    const int priceRight = x + c.priceX + c.priceWidth - 15;
    TickCellPainter::Cells cells;
    cells.time = CRect(x + c.timeX, y, x + c.timeX + c.timeWidth, bottom);
    cells.price = CRect(x + c.priceX, y, priceRight, bottom);
    cells.arrow = CRect(priceRight + 2, y + 3, priceRight + 9, y + 16);
    cells.volume = CRect(x + c.volumeX, y, x + c.volumeX + c.volumeWidth, bottom);
    return cells;
}

void CFullFenBiWnd::PaintTicks(CDC& dc, const TickPageLayout& page)
{
    TickCellPainter painter(dc, m_nCodeId, m_nDigits, m_ticks.nCategoryHigh);
    if (m_ticks.nReturned != -1)
        painter.Paint(m_ticks, [this, &page](int place) { return CellsAt(page, place); });
    // What is drawn is known only when this paint reached every row of ticks.
    CRect clip;
    const int kind = dc.GetClipBox(&clip);
    CRect covered;
    const CRect area = TicksArea(page);
    covered.IntersectRect(clip, area);
    if (kind == SIMPLEREGION && covered == area) {
        m_picture.Record(painter.Looks(m_ticks, page.PageSize()));
        m_drawnStyle = CurrentStyle();
        m_inkSides = SidesOnPage();
        m_inkRows = ProbeInkRows(dc, page);
    } else {
        m_picture.Forget();
        m_inkRows.reset();
    }
}

void CFullFenBiWnd::OnPaint(int layerId, CDC* pDC)
{
    if (layerId == 0 && pDC != nullptr && m_bCodeSet != 0 && RepaintChangedTicks(*pDC))
        return;
    CTickListWnd::OnPaint(layerId, pDC);
}

void CFullFenBiWnd::RepaintTicks()
{
    if (!m_picture.IsKnown() || m_pScreen == nullptr || m_pScreen->GetSafeHwnd() == nullptr) {
        Repaint();
        return;
    }
    const TickPageLayout page = Page();
    CString sides = SidesOnPage();
    for (int i = 0; i < m_inkSides.GetLength(); ++i)
        sides.Remove(m_inkSides[i]);
    // A side letter the ink rows do not cover yet may ink elsewhere: the whole rows this time.
    const std::vector<CRect> bands = sides.IsEmpty() ? InkBands(page) : std::vector<CRect>();
    if (bands.empty()) {
        m_inkBandsAsked = false;
        const CRect area = TicksArea(page);
        m_pScreen->InvalidateChild(0, this, &area);
        return;
    }
    // Asked once until they are painted: reads between two paints add nothing.
    if (m_inkBandsAsked && m_pScreen->IsChildDirty(0, this, &bands.front()) != FALSE)
        return;
    m_inkBandsAsked = true;
    for (const CRect& band : bands)
        m_pScreen->InvalidateChild(0, this, &band);
}

std::vector<CRect> CFullFenBiWnd::InkBands(const TickPageLayout& page) const
{
    std::vector<CRect> bands;
    if (!m_inkRows)
        return bands;
    for (int row = 0; row < page.rowsPerBlock; ++row) {
        const int top = page.CellY(row);
        bands.emplace_back(0, top + m_inkRows->top, m_width, top + m_inkRows->bottom);
    }
    return bands;
}

CString CFullFenBiWnd::SidesOnPage() const
{
    CString sides;
    for (int order = 0; order < m_ticks.nReturned; ++order) {
        const auto side =
            static_cast<wchar_t>(m_ticks.ticks[static_cast<std::size_t>(m_ticks.nStart + order)].nAttribute & 0xFF);
        if (side != 0 && sides.Find(side) < 0)
            sides += side;
    }
    return sides;
}

std::optional<InkRows> CFullFenBiWnd::ProbeInkRows(CDC& dc, const TickPageLayout& page) const
{
    TickCellPainter::Cells cells = CellsAt(page, 0);
    const int rowTop = page.CellY(0);
    for (CRect* cell : {&cells.time, &cells.price, &cells.arrow, &cells.volume})
        cell->OffsetRect(0, -rowTop);
    std::optional<InkRows> rows = FindInkRows(
        dc, page.pitch, TickPageLayout::kRowHeight, TickPanelColours::Current().background, [this, &cells](CDC& strip) {
            TickCellPainter painter(strip, m_nCodeId, m_nDigits, m_ticks.nCategoryHigh);
            painter.PaintEveryGlyph(cells, m_inkSides);
        });
    // A row's first pixel row is never moved (over the first row it holds the header's line).
    if (rows && rows->top < 1)
        return std::nullopt;
    return rows;
}

void CFullFenBiWnd::ExtendInkRows(CDC& dc, const TickPageLayout& page)
{
    const CString sides = SidesOnPage();
    bool extended = false;
    for (int i = 0; i < sides.GetLength(); ++i) {
        if (m_inkSides.Find(sides[i]) < 0) {
            m_inkSides += sides[i];
            extended = true;
        }
    }
    if (extended)
        m_inkRows = ProbeInkRows(dc, page);
}

CRect CFullFenBiWnd::TicksArea(const TickPageLayout& page) const
{
    const int top = TickPageLayout::kHeadHeight;
    return {0, top, m_width, top + page.rowsPerBlock * TickPageLayout::kRowHeight};
}

CFullFenBiWnd::DrawnStyle CFullFenBiWnd::CurrentStyle() const
{
    DrawnStyle style;
    style.width = m_width;
    style.height = m_height;
    style.columns = m_columns;
    style.codeId = m_nCodeId;
    style.digits = m_nDigits;
    style.symbolKind = m_ticks.nCategoryHigh;
    style.cells = TickCellStyle::Current();
    return style;
}

bool CFullFenBiWnd::RepaintChangedTicks(CDC& dc)
{
    const TickPageLayout page = Page();
    const bool bandsAsked = std::exchange(m_inkBandsAsked, false);
    CRect clip;
    const int clipKind = dc.GetClipBox(&clip);
    const bool wholeRows = clipKind == SIMPLEREGION && clip == TicksArea(page);
    const std::vector<CRect> bands = InkBands(page);
    const bool inkBands = bandsAsked && !bands.empty() && clipKind != NULLREGION &&
                          clip == CRect(bands.front().left, bands.front().top, bands.back().right, bands.back().bottom);
    if (!m_picture.IsKnown() || !(wholeRows || inkBands) || !(CurrentStyle() == m_drawnStyle))
        return false;
    // Under one rectangle of clip, which the direct moves and the text stamps need: outside the
    // ink rows asked for, the cells only put the same background and lines there again.
    const int saved = dc.SaveDC();
    dc.SelectClipRgn(nullptr);
    dc.IntersectClipRect(&clip);
    MoveAndDrawChangedCells(dc, page);
    dc.RestoreDC(saved);
    ExtendInkRows(dc, page);
    return true;
}

void CFullFenBiWnd::MoveAndDrawChangedCells(CDC& dc, const TickPageLayout& page)
{
    TickCellPainter painter(dc, m_nCodeId, m_nDigits, m_ticks.nCategoryHigh);
    std::vector<TickCellLook> looks = painter.Looks(m_ticks, page.PageSize());
    const std::optional<RowMove> move = TickPagePicture::MoveInBlocks(page.rowsPerBlock, m_picture.ShiftTo(looks));
    if (move && move->shift != 0)
        MoveRows(dc, page, *move);
    const std::vector<int> changed = m_picture.ChangedAfterMove(looks, move, page.rowsPerBlock);
    // Row after row across the blocks, each cleared just before its texts go on, so the texts are
    // put over pixels still at hand rather than read back from a picture cleared whole.
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(page.rowsPerBlock));
    for (const int place : changed)
        rows[static_cast<std::size_t>(place % page.rowsPerBlock)].push_back(place);
    for (const std::vector<int>& row : rows) {
        ClearCells(dc, page, row);
        for (const int place : row)
            painter.PaintCell(looks[static_cast<std::size_t>(place)], CellsAt(page, place));
    }
}

void CFullFenBiWnd::ClearCells(CDC& dc, const TickPageLayout& page, const std::vector<int>& places) const
{
    // Each run of places down one block at once, below the first row's top pixel row, which holds
    // only the background or the header's line: the background and the block's left line again.
    // Runs of the same rows in blocks side by side (a page step clears every block whole) take one
    // fill across them, row after row of the picture.
    const TickPanelColours colours = TickPanelColours::Current();
    CPen pen(PS_SOLID, 1, colours.grid);
    CPen* previous = dc.SelectObject(&pen);
    const auto runEnd = [&places, &page](std::size_t k) {
        std::size_t end = k + 1;
        while (end < places.size() && places[end] == places[end - 1] + 1 && places[end] % page.rowsPerBlock != 0)
            ++end;
        return end;
    };
    for (std::size_t k = 0; k < places.size();) {
        const int first = places[k];
        std::size_t end = runEnd(k);
        const int last = places[end - 1];
        int blocks = 1;
        for (std::size_t next = end; next < places.size(); ++blocks) {
            const std::size_t nextEnd = runEnd(next);
            if (places[next] != first + blocks * page.rowsPerBlock ||
                places[nextEnd - 1] != last + blocks * page.rowsPerBlock)
                break;
            end = nextEnd;
            next = nextEnd;
        }
        // Where the ink rows are known the pixels outside them hold the background and lines
        // already.
        const int x = page.CellX(first);
        const int top = page.CellY(first) + (m_inkRows ? m_inkRows->top : 1);
        const int bottom = page.CellY(last) + (m_inkRows ? m_inkRows->bottom : TickPageLayout::kRowHeight);
        dc.FillSolidRect(x, top, blocks * page.pitch, bottom - top, colours.background);
        for (int block = 0; block < blocks; ++block) {
            dc.MoveTo(x + block * page.pitch, top);
            dc.LineTo(x + block * page.pitch, bottom);
        }
        k = end;
    }
    dc.SelectObject(previous);
}

void CFullFenBiWnd::MoveRows(CDC& dc, const TickPageLayout& page, const RowMove& move) const
{
    // All blocks at once, each row one copy across the blocks' width; below the first row's top
    // pixel row, as ClearCells keeps it.
    const int width = page.blocks * page.pitch;
    const int distance = move.shift * TickPageLayout::kRowHeight;
    if (!m_inkRows) {
        const int top = page.CellY(move.first) + 1;
        dc.BitBlt(0, top, width, move.count * TickPageLayout::kRowHeight - 1, &dc, 0, top - distance, SRCCOPY);
        return;
    }
    // Only the ink rows of each row: the others are alike in every row. Rows moving down go from
    // the bottom up, so each is read before it is written.
    const int step = move.shift > 0 ? -1 : 1;
    int row = move.shift > 0 ? move.first + move.count - 1 : move.first;
    for (int k = 0; k < move.count; ++k, row += step) {
        const int top = page.CellY(row) + m_inkRows->top;
        dc.BitBlt(0, top, width, m_inkRows->Height(), &dc, 0, top - distance, SRCCOPY);
    }
}
