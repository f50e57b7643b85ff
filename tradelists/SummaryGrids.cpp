#include "tradelists/SummaryGrids.h"

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"

#include "foundation/TextConvert.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "ui/GridCtrl2.h"

namespace pxr9::tradelists {
namespace {

constexpr int kTotalsText = 10603;

} // namespace

CString SummaryGrids::NameOf(const std::string& product) const
{
    const TradeProductPtr found = m_store.GetProductBySymbolName(AnsiToCString(product));
    const int* codeId = found ? &found->codeId : nullptr;
    return pxr9::trading::TradeShowNames(m_store).GetShowName(codeId, product);
}

std::vector<PositionFigures> SummaryGrids::CurrentPositions() const
{
    std::vector<PositionFigures> positions;
    const pxr9::trading::SymbolQueries queries(m_store);
    for (const auto& [id, row] : m_store.Book().GetPositionRows()) {
        PositionFigures figures;
        figures.product = row->row.code.Get();
        figures.name = NameOf(figures.product);
        figures.direction = row->row.dir;
        figures.lots = row->row.lots;
        figures.openPrice = row->row.openprice;
        figures.amount = row->row.totalprofit;
        figures.digits =
            row->product ? queries.GetDigits(row->product->codeId) : queries.GetDigitsByName(figures.product);
        positions.push_back(std::move(figures));
    }
    return positions;
}

void SummaryGrids::Resize(WgtDll::CGridCtrl2& grid, std::size_t lines)
{
    const int wanted = static_cast<int>(lines) + 1;
    if (grid.GetRowCount() == wanted)
        return;
    grid.SetRowCount(wanted);
    RestyleRows(grid);
}

void SummaryGrids::RefreshPositions()
{
    WritePositions(SummarisePositions(CurrentPositions()));
}

void SummaryGrids::AddResult(const ResultFigures& deal)
{
    m_resultSummary.Add(deal);
    WriteResults(m_resultSummary.Lines());
}

void SummaryGrids::RefreshNames()
{
    RefreshPositions();
    std::vector<SummaryLine> lines = m_resultSummary.Lines();
    for (SummaryLine& line : lines)
        if (!line.totals)
            line.name = NameOf(line.product);
    WriteResults(lines);
}

void SummaryGrids::Clear()
{
    m_resultSummary.Clear();
    WritePositions({});
    WriteResults({});
}

void SummaryGrids::WritePositions(const std::vector<SummaryLine>& lines)
{
    m_positions.SetRedraw(FALSE);
    Resize(m_positions, lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const SummaryLine& line = lines[index];
        const int row = static_cast<int>(index) + 1;
        SetCellText(m_positions, row, 0, line.totals ? ListText(kTotalsText) : line.name);
        SetCellText(m_positions, row, 1, line.totals ? CString() : ListText(DirectionTextId(line.direction)));
        SetCellText(m_positions, row, 2, FormatLots(line.lots));
        SetCellText(m_positions, row, 3, line.totals ? CString() : FormatListPrice(line.averagePrice, line.digits));
        SetCellText(m_positions, row, 4, FormatCentsBiased(line.amount));
    }
    Recolour();
    m_positions.SetRedraw(TRUE);
    m_positions.AutoSizeColumns();
    m_positions.Invalidate(FALSE);
}

void SummaryGrids::WriteResults(const std::vector<SummaryLine>& lines)
{
    m_results.SetRedraw(FALSE);
    Resize(m_results, lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const SummaryLine& line = lines[index];
        const int row = static_cast<int>(index) + 1;
        SetCellText(m_results, row, 0, line.totals ? ListText(kTotalsText) : line.name);
        SetCellText(m_results, row, 1, line.totals ? CString() : ListText(DirectionTextId(line.direction)));
        SetCellText(m_results, row, 2, FormatLots(line.lots));
        SetCellText(m_results, row, 3, FormatMoney(line.swap));
        SetCellText(m_results, row, 4, FormatMoney(line.commission));
        SetCellText(m_results, row, 5, FormatMoney(line.amount));
    }
    Recolour();
    m_results.SetRedraw(TRUE);
    m_results.AutoSizeColumns();
    m_results.Invalidate(FALSE);
}

void SummaryGrids::Recolour()
{
    for (int row = 1; row < m_positions.GetRowCount(); ++row)
        ColourCellBySign(m_positions, row, 4);
    for (int row = 1; row < m_results.GetRowCount(); ++row)
        ColourCellBySign(m_results, row, 5);
}

} // namespace pxr9::tradelists
