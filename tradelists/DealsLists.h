#pragma once
// Today's deals ("TodayDeal", id 1371: every deal) and today's results ("TodayWin", id 1373: the
// closing deals with their realised result) of the positions panel, newest first. Rows keep the
// deal id as text (column 0 of the deals, 8 of the results); the store's deal list is asked by that
// id when names or times are rewritten. UI thread only.

#include "outside/qkconnect/OrderRecords.h"
#include "tradelists/SummaryModel.h"
#include "trading/TradeProduct.h"

#include <memory>

class CTradeData;

namespace WgtDll {
class CGridCtrl2;
}

namespace pxr9::tradelists {

class DealsLists final
{
public:
    static constexpr int kDealColumns = 11;
    static constexpr int kResultColumns = 12;
    static constexpr int kDealIdColumn = 0;
    static constexpr int kDealNameColumn = 2;
    static constexpr int kResultNameColumn = 0;
    static constexpr int kResultColumn = 7;
    static constexpr int kResultIdColumn = 8;

    DealsLists(WgtDll::CGridCtrl2& deals, WgtDll::CGridCtrl2& results, CTradeData& store)
        : m_deals(deals), m_results(results), m_store(store)
    {
    }

    void AddDeal(const PXR9_DATA_DEAL& deal);
    // Adds a closing deal to today's results; what the results summary counts of it.
    ResultFigures AddResult(const PXR9_DATA_DEAL& deal);
    void RefreshNames();
    void RefreshTimes();
    // The language texts of every row (reason, open or close, direction, remark) again.
    void RefreshTexts();
    void Recolour();
    // The result, deal and position columns of today's results as the panel's layout gives them:
    // 100 pixels, wider only where their texts need it.
    void LayOutResultColumns();

    [[nodiscard]] int DealCount() const;
    [[nodiscard]] int ResultCount() const;

private:
    void WriteDealTexts(int row, const PXR9_DATA_DEAL& deal);
    [[nodiscard]] TradeProductPtr ProductOf(const PXR9_DATA_DEAL& deal) const;
    [[nodiscard]] CString NameOf(const PXR9_DATA_DEAL& deal) const;
    [[nodiscard]] int DigitsOf(const PXR9_DATA_DEAL& deal) const;
    // The store's deal whose id a cell reads; null when none.
    [[nodiscard]] std::shared_ptr<PXR9_DATA_DEAL> DealAt(const WgtDll::CGridCtrl2& grid, int row, int column) const;

    WgtDll::CGridCtrl2& m_deals;
    WgtDll::CGridCtrl2& m_results;
    CTradeData& m_store;
};

} // namespace pxr9::tradelists
