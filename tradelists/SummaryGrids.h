#pragma once
// The positions panel's two summary grids shown in the expanded view: the open positions by
// product and direction (id 2801, summed from the trade store's position rows) and today's results
// by product and direction (id 2804, summed from the closing deals the panel was given), each
// ending with its totals row. UI thread only.

#include "tradelists/SummaryModel.h"

#include "platform/core/CString.h"
#include "trading/TradePositionRow.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CTradeData;

namespace WgtDll {
class CGridCtrl2;
}

namespace pxr9::tradelists {

class SummaryGrids final
{
public:
    static constexpr int kPositionColumns = 5;
    static constexpr int kResultColumns = 6;

    SummaryGrids(WgtDll::CGridCtrl2& positions, WgtDll::CGridCtrl2& results, CTradeData& store)
        : m_positions(positions), m_results(results), m_store(store)
    {
    }

    // Rewrites the position summary from the store's position rows.
    void RefreshPositions();
    void AddResult(const ResultFigures& deal);
    // Product names changed: both summaries are written again with the store's names.
    void RefreshNames();
    void Clear();
    void Recolour();

private:
    [[nodiscard]] std::vector<PositionFigures> CurrentPositions();
    // The summary lines of the store's positions; the positions are sorted into their lines again
    // only when the store's positions changed or the names were written again.
    [[nodiscard]] std::vector<SummaryLine> PositionLines();
    [[nodiscard]] CString NameOf(const std::string& product) const;
    // The product's name as both summaries show it, looked up once until the names are written
    // again.
    [[nodiscard]] const CString& ShownName(const std::string& product);
    // Which columns are sized to their texts again after a write: those whose texts changed
    // (the titles stayed), or every one (titles or rows changed).
    enum class Sizing
    {
        ChangedColumns,
        EveryColumn,
    };
    void WritePositions(std::vector<SummaryLine> lines, Sizing sizing);
    void WriteResults(const std::vector<SummaryLine>& lines, Sizing sizing);
    // Writes the rows' texts below the title row and colours the signed column.
    static void WriteRows(WgtDll::CGridCtrl2& grid, const std::vector<std::vector<CString>>& rows, int signedColumn,
                          Sizing sizing);

    WgtDll::CGridCtrl2& m_positions;
    WgtDll::CGridCtrl2& m_results;
    CTradeData& m_store;
    ResultSummary m_resultSummary;
    // The position summary's lines from the top as last written, and their texts.
    std::vector<SummaryLine> m_writtenLines;
    std::vector<std::vector<CString>> m_writtenTexts;
    // The store's positions as last sorted into lines, with the store's generation then.
    std::optional<PositionSides> m_sides;
    std::vector<SideKey> m_sideOrder; // the position summary's sides from the top, as last shown
    std::vector<TradePositionRowPtr> m_sidePositions;
    std::uint64_t m_sidesGeneration = 0;
    // The one record of the summaries' product names: product code -> shown name.
    std::map<std::string, CString> m_shownNames;
    std::map<std::string, int> m_productDigits; // product code -> price digits
};

} // namespace pxr9::tradelists
