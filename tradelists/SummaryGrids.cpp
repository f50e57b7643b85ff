#include "tradelists/SummaryGrids.h"

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"

#include "foundation/TextConvert.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "ui/GridCtrl2.h"

#include <map>
#include <utility>

namespace pxr9::tradelists {
namespace {

constexpr int kTotalsText = 10603;
constexpr int kPositionAmountColumn = 4;
constexpr int kResultAmountColumn = 5;

} // namespace

CString SummaryGrids::NameOf(const std::string& product) const
{
    const TradeProductPtr found = m_store.GetProductBySymbolName(AnsiToCString(product));
    const int* codeId = found ? &found->codeId : nullptr;
    return pxr9::trading::TradeShowNames(m_store).GetShowName(codeId, product);
}

std::vector<PositionFigures> SummaryGrids::CurrentPositions()
{
    std::vector<PositionFigures> positions;
    const pxr9::trading::SymbolQueries queries(m_store);
    // Name and digits of each product, looked up once for all its positions and kept until the
    // names are written again (a symbol changed).
    std::map<std::string, std::pair<CString, int>>& products = m_productFacts;
    for (const auto& [id, row] : m_store.Book().GetPositionRows()) {
        PositionFigures figures;
        figures.product = row->row.code.Get();
        auto known = products.find(figures.product);
        if (known == products.end()) {
            const int digits =
                row->product ? queries.GetDigits(row->product->codeId) : queries.GetDigitsByName(figures.product);
            known = products.emplace(figures.product, std::pair{NameOf(figures.product), digits}).first;
        }
        figures.name = known->second.first;
        figures.digits = known->second.second;
        figures.direction = row->row.dir;
        figures.lots = row->row.lots;
        figures.openPrice = row->row.openprice;
        figures.amount = row->row.totalprofit;
        positions.push_back(std::move(figures));
    }
    return positions;
}

void SummaryGrids::RefreshPositions()
{
    WritePositions(SummarisePositions(CurrentPositions()), Sizing::ChangedColumns);
}

void SummaryGrids::AddResult(const ResultFigures& deal)
{
    m_resultSummary.Add(deal);
    WriteResults(m_resultSummary.Lines(), Sizing::ChangedColumns);
}

void SummaryGrids::RefreshNames()
{
    m_productFacts.clear();
    // The titles may have changed with the language too: every column is sized again.
    WritePositions(SummarisePositions(CurrentPositions()), Sizing::EveryColumn);
    std::vector<SummaryLine> lines = m_resultSummary.Lines();
    for (SummaryLine& line : lines)
        if (!line.totals)
            line.name = NameOf(line.product);
    WriteResults(lines, Sizing::EveryColumn);
}

void SummaryGrids::Clear()
{
    m_productFacts.clear();
    m_resultSummary.Clear();
    WritePositions({}, Sizing::EveryColumn);
    WriteResults({}, Sizing::EveryColumn);
}

void SummaryGrids::WritePositions(const std::vector<SummaryLine>& lines, Sizing sizing)
{
    // A quote moves the amounts alone: a text whose figures are those of the line written before
    // at the same place is taken over, not formatted again. Writing every column (names or
    // language changed) formats them all.
    if (sizing == Sizing::EveryColumn)
        m_writtenPositions.clear();
    std::vector<std::vector<CString>> rows;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const SummaryLine& line = lines[index];
        const WrittenLine* before = index < m_writtenPositions.size() ? &m_writtenPositions[index] : nullptr;
        const auto text = [&](std::size_t column, bool same, const auto& format) {
            return before != nullptr && same ? before->texts[column] : format();
        };
        const bool sameKind = before != nullptr && before->line.totals == line.totals;
        rows.push_back(
            {text(0, sameKind && before->line.name == line.name,
                  [&] { return line.totals ? ListText(kTotalsText) : line.name; }),
             text(1, sameKind && before->line.direction == line.direction,
                  [&] { return line.totals ? CString() : ListText(DirectionTextId(line.direction)); }),
             text(2, before != nullptr && before->line.lots == line.lots, [&] { return FormatLots(line.lots); }),
             text(3, sameKind && before->line.averagePrice == line.averagePrice && before->line.digits == line.digits,
                  [&] { return line.totals ? CString() : FormatListPrice(line.averagePrice, line.digits); }),
             text(4, before != nullptr && before->line.amount == line.amount,
                  [&] { return FormatCentsBiased(line.amount); })});
    }
    m_writtenPositions.clear();
    for (std::size_t index = 0; index < lines.size(); ++index)
        m_writtenPositions.push_back(WrittenLine{lines[index], rows[index]});
    WriteRows(m_positions, rows, kPositionAmountColumn, sizing);
}

void SummaryGrids::WriteResults(const std::vector<SummaryLine>& lines, Sizing sizing)
{
    std::vector<std::vector<CString>> rows;
    for (const SummaryLine& line : lines)
        rows.push_back({line.totals ? ListText(kTotalsText) : line.name,
                        line.totals ? CString() : ListText(DirectionTextId(line.direction)), FormatLots(line.lots),
                        FormatMoney(line.swap), FormatMoney(line.commission), FormatMoney(line.amount)});
    WriteRows(m_results, rows, kResultAmountColumn, sizing);
}

void SummaryGrids::WriteRows(WgtDll::CGridCtrl2& grid, const std::vector<std::vector<CString>>& rows, int signedColumn,
                             Sizing sizing)
{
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
