// CFullFenBiWnd: the ticks' cells, their whole paint and their repaints that move the drawn rows.
#include "charts/intraday/FullFenBiWnd.h"

#include "charts/intraday/TickListDrawing.h"
#include "charts/intraday/TickPanelColours.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintThreads.h"
#include "platform/gui/Pen.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

using namespace pxr9::intraday;

// Cells changed at once from which a repaint paints them on the paint threads: a page step
// (every cell) does, a live tick (a few cells) stays on the UI thread.
constexpr std::size_t kCellsForPaintThreads = 256;

} // namespace

CFullFenBiWnd::GridPen::GridPen(CDC& dc)
    : m_dc(dc), m_pen(PS_SOLID, 1, TickPanelColours::Current().grid), m_previous(dc.SelectObject(&m_pen))
{
}

CFullFenBiWnd::GridPen::~GridPen()
{
    m_dc.SelectObject(m_previous);
}

CFullFenBiWnd::AreaWriter::AreaWriter(CDC& whole, const CRect& area, const TickRowRun& run, const CFullFenBiWnd& list)
    : dc(whole, area), pen(dc), painter(dc, list.m_nCodeId, list.m_nDigits, list.m_ticks.nCategoryHigh), rows(run)
{
    painter.UseOwnArrows();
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
    // A side letter the ink rows do not cover yet may ink elsewhere: the whole rows this time.
    const std::vector<CRect> bands = UncoveredSides().IsEmpty() ? InkBands(page) : std::vector<CRect>();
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

CString CFullFenBiWnd::SidesOnPage(const CString& covered) const
{
    CString sides;
    for (int order = 0; order < m_ticks.nReturned; ++order) {
        const auto side =
            static_cast<wchar_t>(m_ticks.ticks[static_cast<std::size_t>(m_ticks.nStart + order)].nAttribute & 0xFF);
        if (side != 0 && sides.Find(side) < 0 && covered.Find(side) < 0)
            sides += side;
    }
    return sides;
}

std::optional<InkRows> CFullFenBiWnd::ProbeInkRows(CDC& dc, const TickPageLayout& page) const
{
    // The cells drawn on the middle row of a strip three rows high, so ink a glyph puts on the
    // row above or below shows too.
    constexpr int kRow = TickPageLayout::kRowHeight;
    TickCellPainter::Cells cells = CellsAt(page, 0);
    const int rowTop = page.CellY(0);
    for (CRect* cell : {&cells.time, &cells.price, &cells.arrow, &cells.volume})
        cell->OffsetRect(0, kRow - rowTop);
    std::optional<InkRows> rows =
        FindInkRows(dc, page.pitch, 3 * kRow, TickPanelColours::Current().background, [this, &cells](CDC& strip) {
            TickCellPainter painter(strip, m_nCodeId, m_nDigits, m_ticks.nCategoryHigh);
            painter.PaintEveryGlyph(cells, m_inkSides);
        });
    // A row's first pixel row is never moved (over the first row it holds the header's line), and
    // ink outside the row is not the row's alone.
    if (!rows || rows->top < kRow + 1 || rows->bottom > 2 * kRow)
        return std::nullopt;
    return InkRows{rows->top - kRow, rows->bottom - kRow};
}

void CFullFenBiWnd::ExtendInkRows(CDC& dc, const TickPageLayout& page)
{
    const CString added = UncoveredSides();
    if (added.IsEmpty())
        return;
    m_inkSides += added;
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
    // Only while every cell's ink is known to lie inside its row below its first pixel row: the
    // moves and clears reach no further, so ink elsewhere would stay behind.
    if (!m_picture.IsKnown() || !m_inkRows || !(wholeRows || inkBands) || !(CurrentStyle() == m_drawnStyle))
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
    if (changed.size() >= kCellsForPaintThreads && PaintCellsOnThreads(dc, page, looks, changed))
        return;
    const GridPen pen(dc);
    const COLORREF background = TickPanelColours::Current().background;
    for (const std::vector<int>& row : RowsOf(page, changed)) {
        ClearCells(dc, page, row, background);
        for (const int place : row)
            painter.PaintCell(looks[static_cast<std::size_t>(place)], CellsAt(page, place));
    }
}

bool CFullFenBiWnd::PaintCellsOnThreads(CDC& dc, const TickPageLayout& page, const std::vector<TickCellLook>& looks,
                                        const std::vector<int>& changed) const
{
    // Each thread clears and paints the cells of a run of rows across every block, on a DC over
    // just those rows' pixels, which it cannot write outside: the parts differ by a row at most,
    // and part k paints the same rows every step, so it finds their texts among its own stamps
    // again. What a row's cells write lies inside the row's pixel rows, so no pixel of the picture
    // is another part's, and the picture is the one a single thread paints:
    // - ClearCells fills and draws the block lines from the ink rows' top, at least the row's
    //   second pixel row, to their bottom, at most its last;
    // - the arrow lies 3 to 16 pixels down the row;
    // - the texts' glyphs ink only the ink rows: threads paint only while the ink rows are known
    //   for every side letter on the page, and they are known only when every glyph the cells
    //   may draw inks inside its row;
    // - a text stamp, 2 pixels wider than its glyphs all round, goes on only where it lies whole
    //   in the DC's picture (the part's rows); elsewhere the glyphs are drawn, the same pixels.
    // All else they use (the looks, the columns, the ink rows, their own DC with its fonts, pen
    // and copies of the arrows, made here) is only read while they run.
    pxr9::gui::PaintThreads& threads = pxr9::gui::PaintThreads::Get();
    const int parts = std::min(static_cast<int>(threads.Count()), page.rowsPerBlock);
    if (parts < 2 || !UncoveredSides().IsEmpty())
        return false;
    const std::vector<std::vector<int>> rows = RowsOf(page, changed);
    std::vector<std::unique_ptr<AreaWriter>> writers;
    for (int part = 0; part < parts; ++part) {
        const TickRowRun run = page.RowsOfPart(part, parts);
        writers.push_back(std::make_unique<AreaWriter>(dc, CRect(0, run.top, m_width, run.bottom), run, *this));
        if (!writers.back()->dc.IsUsable())
            return false;
    }
    const COLORREF background = TickPanelColours::Current().background;
    threads.Run(writers.size(), [this, &writers, &rows, &page, &looks, background](std::size_t part) {
        AreaWriter& writer = *writers[part];
        for (int row = writer.rows.first; row < writer.rows.end; ++row) {
            const std::vector<int>& places = rows[static_cast<std::size_t>(row)];
            ClearCells(writer.dc, page, places, background);
            for (const int place : places)
                writer.painter.PaintCell(looks[static_cast<std::size_t>(place)], CellsAt(page, place));
        }
    });
    return true;
}

std::vector<std::vector<int>> CFullFenBiWnd::RowsOf(const TickPageLayout& page, const std::vector<int>& places)
{
    // Row after row across the blocks, each cleared just before its texts go on, so the texts are
    // put over pixels still at hand rather than read back from a picture cleared whole.
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(page.rowsPerBlock));
    for (const int place : places)
        rows[static_cast<std::size_t>(place % page.rowsPerBlock)].push_back(place);
    return rows;
}

void CFullFenBiWnd::ClearCells(CDC& dc, const TickPageLayout& page, const std::vector<int>& places,
                               COLORREF background) const
{
    // Each run of places down one block at once, over the ink rows (below the first row's top
    // pixel row, which holds only the background or the header's line): the background and the
    // block's left line (in the grid pen selected into the DC) again. Runs of the same rows in blocks side by side (a
    // page step clears every block whole) take one fill across them, row after row of the picture.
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
        // The pixels outside the ink rows hold the background and lines already.
        const int x = page.CellX(first);
        const int top = page.CellY(first) + m_inkRows->top;
        const int bottom = page.CellY(last) + m_inkRows->bottom;
        dc.FillSolidRect(x, top, blocks * page.pitch, bottom - top, background);
        // The blocks' lines in one call, which sets the pen up once for all of them.
        std::vector<POINT> lines;
        for (int block = 0; block < blocks; ++block) {
            lines.push_back({x + block * page.pitch, top});
            lines.push_back({x + block * page.pitch, bottom});
        }
        const std::vector<DWORD> pointsPerLine(static_cast<std::size_t>(blocks), 2);
        dc.PolyPolyline(lines.data(), pointsPerLine.data(), blocks);
        k = end;
    }
}

void CFullFenBiWnd::MoveRows(CDC& dc, const TickPageLayout& page, const RowMove& move) const
{
    // All blocks at once, each row's ink rows one copy across the blocks' width: its other pixel
    // rows are alike in every row. Rows moving down go from the bottom up, so each is read before
    // it is written.
    const int width = page.blocks * page.pitch;
    const int distance = move.shift * TickPageLayout::kRowHeight;
    const int step = move.shift > 0 ? -1 : 1;
    int row = move.shift > 0 ? move.first + move.count - 1 : move.first;
    for (int k = 0; k < move.count; ++k, row += step) {
        const int top = page.CellY(row) + m_inkRows->top;
        dc.BitBlt(0, top, width, m_inkRows->Height(), &dc, 0, top - distance, SRCCOPY);
    }
}
