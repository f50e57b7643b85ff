/*
 * Keeps two grids filled with sums by product and direction, touching only the cells whose text
 * changed. Position figures go from the store through PositionSides into lines, then texts, then
 * cells; closing deals add up in m_resultSummary and take the same last step through WriteRows.
 * The store's generation decides whether positions are sorted into lines again or only summed
 * again. Names and price digits stay as first looked up until RefreshNames or Clear empties the
 * caches.
 */
#include "tradelists/SummaryGrids.h"

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"

#include "foundation/TextConvert.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "ui/GridCtrl2.h"

#include <algorithm>
#include <map>
#include <utility>

namespace pxr9::tradelists {
namespace {

constexpr int kTotalsText = 10603;
// Zero-based: the last of the five position columns and the last of the six result columns. Both
// must follow the order in which WritePositions and WriteResults fill their texts, or the sign
// colour lands on another figure.
constexpr int kPositionAmountColumn = 4;
constexpr int kResultAmountColumn = 5;

} // namespace

CString SummaryGrids::NameOf(const std::string& product) const
{
    const TradeProductPtr found = m_store.GetProductBySymbolName(AnsiToCString(product));
    // An unknown product gives a null code id, leaving only the product text to find a name by.
    // The pointer leads into the found record, so `found` has to stay in scope until the call
    // below returns.
    const int* codeId = found ? &found->codeId : nullptr;
    return pxr9::trading::TradeShowNames(m_store).GetShowNameInNameMode(codeId, product);
}

const CString& SummaryGrids::ShownName(const std::string& product)
{
    // The returned reference survives later insertions, because std::map does not move its
    // entries, but not the clearing of m_shownNames; the callers here copy the name at once.
    auto known = m_shownNames.find(product);
    if (known == m_shownNames.end())
        known = m_shownNames.emplace(product, NameOf(product)).first;
    return known->second;
}

std::vector<PositionFigures> SummaryGrids::CurrentPositions()
{
    std::vector<PositionFigures> positions;
    const pxr9::trading::SymbolQueries queries(m_store);
    for (const auto& [id, row] : m_store.Book().GetPositionRows()) {
        PositionFigures figures;
        figures.product = row->row.code.Get();
        // Looked up once for all the product's positions and kept until the names are written
        // again (a symbol changed).
        auto digits = m_productDigits.find(figures.product);
        if (digits == m_productDigits.end())
            digits = m_productDigits
                         .emplace(figures.product, row->product ? queries.GetDigits(row->product->codeId)
                                                                : queries.GetDigitsByName(figures.product))
                         .first;
        figures.name = ShownName(figures.product);
        figures.digits = digits->second;
        figures.direction = row->row.dir;
        figures.lots = row->row.lots;
        figures.openPrice = row->row.openprice;
        figures.amount = row->row.totalprofit;
        positions.push_back(std::move(figures));
    }
    return positions;
}

std::vector<SummaryLine> SummaryGrids::PositionLines()
{
    const pxr9::trading::PositionBook& book = m_store.Book();
    // RefreshNames and Clear empty m_sides to force this branch at an unchanged generation.
    // m_sidePositions must take the rows in the order CurrentPositions read them, since Lines
    // matches amounts to positions by index alone. The order last shown goes into the new
    // PositionSides and is then replaced by the resulting one, so lines keep their places when a
    // position opens or closes.
    if (!m_sides || m_sidesGeneration != book.GetGeneration()) {
        m_sides.emplace(CurrentPositions(), m_sideOrder);
        m_sideOrder = m_sides->Order();
        m_sidePositions.clear();
        for (const auto& [id, row] : book.GetPositionRows())
            m_sidePositions.push_back(row);
        m_sidesGeneration = book.GetGeneration();
    }
    // A quote moves the figures alone: they are read from the positions in the store's order.
    std::vector<PositionAmounts> amounts;
    amounts.reserve(m_sidePositions.size());
    for (const TradePositionRowPtr& position : m_sidePositions)
        amounts.push_back({position->row.lots, position->row.openprice, position->row.totalprofit});
    std::vector<SummaryLine> lines = m_sides->Lines(amounts);
    // The totals line shows the store's floating total, the figure the account strip shows too.
    if (!lines.empty())
        lines.back().amount = m_store.m_dFloatingProfitTotal;
    return lines;
}

void SummaryGrids::RefreshPositions()
{
    WritePositions(PositionLines(), Sizing::ChangedColumns);
}

void SummaryGrids::AddResult(const ResultFigures& deal)
{
    m_resultSummary.Add(deal);
    WriteResults(m_resultSummary.Lines(), Sizing::ChangedColumns);
}

void SummaryGrids::RefreshNames()
{
    m_shownNames.clear();
    m_productDigits.clear();
    // The sorted sides hold copies of the old names and digits, so they have to go as well;
    // m_sideOrder stays, and the lines keep their places.
    m_sides.reset();
    // The titles may have changed with the language too: every column is sized again.
    WritePositions(PositionLines(), Sizing::EveryColumn);
    WriteResults(m_resultSummary.Lines(), Sizing::EveryColumn);
}

void SummaryGrids::Clear()
{
    m_shownNames.clear();
    m_productDigits.clear();
    m_sides.reset();
    // With the order gone, the next sides are arranged as if none had been shown. The store is
    // left alone: a later RefreshPositions shows whatever rows it still holds.
    m_sideOrder.clear();
    m_sidePositions.clear();
    m_resultSummary.Clear();
    WritePositions({}, Sizing::EveryColumn);
    WriteResults({}, Sizing::EveryColumn);
}

void SummaryGrids::WritePositions(std::vector<SummaryLine> lines, Sizing sizing)
{
    // A quote moves the amounts alone: a text whose figures are those of the line written before
    // at the same place is kept, not formatted again. Writing every column (names or language
    // changed) formats them all.
    if (sizing == Sizing::EveryColumn) {
        m_writtenLines.clear();
        m_writtenTexts.clear();
    }
    // Counted before the resize, because the lines that adds were never written. Going from two
    // lines to three gives 2: the third is formatted whole, and the second, until now the totals
    // and now a side, gets a new name, direction and price because sameKind is false.
    const std::size_t kept = std::min(m_writtenLines.size(), lines.size());
    m_writtenLines.resize(lines.size());
    m_writtenTexts.resize(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const SummaryLine& line = lines[index];
        const SummaryLine* before = index < kept ? &m_writtenLines[index] : nullptr;
        std::vector<CString>& texts = m_writtenTexts[index];
        texts.resize(kPositionColumns);
        const auto write = [&](std::size_t column, bool same, const auto& format) {
            if (before == nullptr || !same)
                texts[column] = format();
        };
        const bool sameKind = before != nullptr && before->totals == line.totals;
        write(0, sameKind && before->name == line.name,
              [&] { return line.totals ? ListText(kTotalsText) : line.name; });
        write(1, sameKind && before->direction == line.direction,
              [&] { return line.totals ? CString() : ListText(DirectionTextId(line.direction)); });
        // Lots and amount are formatted alike on side and totals lines, so equal figures are
        // enough to keep the text.
        write(2, before != nullptr && before->lots == line.lots, [&] { return FormatLots(line.lots); });
        write(3, sameKind && before->averagePrice == line.averagePrice && before->digits == line.digits,
              [&] { return line.totals ? CString() : FormatListPrice(line.averagePrice, line.digits); });
        write(4, before != nullptr && before->amount == line.amount, [&] { return FormatCentsBiased(line.amount); });
        // This has to come last: `line` refers to the source of the move and `before` to its
        // target.
        m_writtenLines[index] = std::move(lines[index]);
    }
    WriteRows(m_positions, m_writtenTexts, kPositionAmountColumn, sizing);
}

void SummaryGrids::WriteResults(const std::vector<SummaryLine>& lines, Sizing sizing)
{
    std::vector<std::vector<CString>> rows;
    for (const SummaryLine& line : lines)
        rows.push_back({line.totals ? ListText(kTotalsText) : ShownName(line.product),
                        line.totals ? CString() : ListText(DirectionTextId(line.direction)), FormatLots(line.lots),
                        FormatMoney(line.swap), FormatMoney(line.commission), FormatMoney(line.amount)});
    WriteRows(m_results, rows, kResultAmountColumn, sizing);
}

void SummaryGrids::WriteRows(WgtDll::CGridCtrl2& grid, const std::vector<std::vector<CString>>& rows, int signedColumn,
                             Sizing sizing)
{
    // Row 0 is the title row, so three lines need four rows. With another row count the column
    // widths are no longer known to fit, hence the full sizing whatever the caller asked for.
    const int wanted = static_cast<int>(rows.size()) + 1;
    if (grid.GetRowCount() != wanted) {
        grid.SetRowCount(wanted);
        RestyleRows(grid);
        sizing = Sizing::EveryColumn;
    }
    // Each changed cell redraws itself; the columns are sized again only where a text changed.
    std::vector<bool> changed(static_cast<std::size_t>(grid.GetColumnCount()), false);
    for (std::size_t index = 0; index < rows.size(); ++index)
        for (std::size_t column = 0; column < rows[index].size(); ++column)
            if (SetCellText(grid, static_cast<int>(index) + 1, static_cast<int>(column), rows[index][column]))
                changed[column] = true;
    for (int row = 1; row < grid.GetRowCount(); ++row)
        ColourCellBySign(grid, row, signedColumn);
    if (sizing == Sizing::EveryColumn) {
        grid.AutoSizeColumns();
        grid.Invalidate(FALSE);
        return;
    }
    // A full repaint is needed only if a column really became wider or narrower, which moves the
    // columns beside it.
    bool widthChanged = false;
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        if (!changed[static_cast<std::size_t>(column)])
            continue;
        const int width = grid.GetColumnWidth(column);
        grid.AutoSizeColumn(column, GVS_BOTH, FALSE);
        widthChanged = widthChanged || grid.GetColumnWidth(column) != width;
    }
    if (widthChanged) {
        grid.ResetScrollBars();
        grid.Invalidate(FALSE);
    }
}

void SummaryGrids::Recolour()
{
    for (int row = 1; row < m_positions.GetRowCount(); ++row)
        ColourCellBySign(m_positions, row, kPositionAmountColumn);
    for (int row = 1; row < m_results.GetRowCount(); ++row)
        ColourCellBySign(m_results, row, kResultAmountColumn);
}

} // namespace pxr9::tradelists
