#pragma once
// The account's open positions, their position rows, the pending orders, today's deals and the
// per-product totals of the open positions. Records are shared with the windows that read them:
// removing or clearing never frees a record someone still holds. UI thread only.

#include "outside/qkconnect/OrderRecords.h"
#include "trading/TradePositionRow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The totals change one position brings to its product (positions handling).
struct ProductInfo
{
    std::string productCode;
    pxr9::qkconnect::TradeDirection direction = pxr9::qkconnect::TradeDirection::kNone; // kSell, or buy
    double lots = 0;
    double priceTimesLots = 0;
    double totalProfit = 0;
};

// The totals of the open positions of one product.
struct ProductTotals
{
    std::string productCode;
    double buyLots = 0;
    double buyPriceTimesLots = 0;
    double buyProfit = 0;
    double sellLots = 0;
    double sellPriceTimesLots = 0;
    double sellProfit = 0;
};

namespace pxr9::trading {

class PositionBook final
{
public:
    using PositionPtr = std::shared_ptr<_st_Data2_Pos>;
    using OrderPtr = std::shared_ptr<PXR9_DATA_ORDER>;
    using DealPtr = std::shared_ptr<PXR9_DATA_DEAL>;
    using PositionMap = std::map<std::uint32_t, PositionPtr>;
    // Row ids ordered as texts, and found by a text without making a CString of it.
    struct RowIdLess
    {
        using is_transparent = void;
        static std::wstring_view View(const CString& id) { return id.Str(); }
        static std::wstring_view View(std::wstring_view id) { return id; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return View(a) < View(b);
        }
    };
    using RowMap = std::map<CString, TradePositionRowPtr, RowIdLess>;
    using OrderMap = std::map<std::uint32_t, OrderPtr>;

    // Positions.
    void AddPosition(const _st_Data2_Pos& position);
    // Overwrites the stored position of the same id; false when there is none.
    bool OverwritePosition(const _st_Data2_Pos& position);
    void ErasePosition(std::uint32_t positionId);
    bool CopyPositions(PositionMap& out) const;
    bool FindPositionByIdText(const CString& idText, _st_Data2_Pos& out) const;
    [[nodiscard]] PositionPtr GetPosition(std::uint32_t positionId) const;
    void ClearPositions();
    [[nodiscard]] const PositionMap& GetPositions() const { return m_positions; }

    // Position rows.
    void AddPositionRow(const TradePositionRowPtr& row);
    void UpdatePositionRow(const TradePositionRow& row);
    [[nodiscard]] TradePositionRowPtr GetPositionRow(const CString& rowId) const;
    // The same for a row id read straight from a grid cell's text.
    [[nodiscard]] TradePositionRowPtr FindPositionRow(std::wstring_view rowId) const;
    void RemovePositionRow(const CString& rowId);
    void ClearPositionRows();
    [[nodiscard]] const RowMap& GetPositionRows() const { return m_rows; }

    // Pending orders.
    bool AddOrUpdateOrder(const PXR9_DATA_ORDER& order);
    void RemoveOrder(std::uint32_t orderId);
    [[nodiscard]] OrderPtr GetOrder(std::uint32_t orderId) const;
    void ClearOrders();
    [[nodiscard]] const OrderMap& GetOrders() const { return m_orders; }

    // Deals.
    bool AddOrUpdateDeal(const PXR9_DATA_DEAL& deal);
    void ClearDeals();
    [[nodiscard]] const std::vector<DealPtr>& GetDealList() const { return m_dealList; }
    [[nodiscard]] DealPtr GetDeal(std::uint32_t dealId) const;

    // Product totals.
    void AddProductInfo(const ProductInfo& info);
    void DeleteProductInfo(const ProductInfo& info);
    void ClearOneProductInfo(const std::string& productCode);
    [[nodiscard]] const ProductTotals* GetProductInfo(const std::string& productCode) const;
    void ClearProductInfos();

    // Rises with every change of the positions, their rows or the pending orders (not of the
    // totals, which are worked out from them), so a reader can tell whether they changed.
    [[nodiscard]] std::uint64_t GetGeneration() const { return m_generation; }

private:
    static void UnlinkFromProduct(TradePositionRow& row);

    PositionMap m_positions;                       // position id -> position
    RowMap m_rows;                                 // row id (position id as text) -> row
    std::map<std::uint32_t, DealPtr> m_deals;      // deal id -> deal
    std::vector<DealPtr> m_dealList;               // the same deals in arrival order
    OrderMap m_orders;                             // order id -> pending order
    std::map<std::string, ProductTotals> m_totals; // product code -> totals
    std::uint64_t m_generation = 0;
};

} // namespace pxr9::trading
