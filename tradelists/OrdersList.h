#pragma once
// The pending-orders grid of the positions panel ("GuaDan", id 1372): one row per pending order,
// newest first, with its price marked when it stands within 20 points of the market.
//
// A row's identity is the order number in column 9; the order record is asked of the trade store
// by that number whenever it is needed, so no row ever holds the address of a record the store
// may free. Price marking keeps each row's answer while the row shows the same number and the
// store's records stay the same (RowRecordCache). UI thread only.

#include "tradelists/RowRecordCache.h"

#include "outside/qkconnect/OrderRecords.h"
#include "platform/gui/Bitmap.h"
#include "trading/PositionBook.h"
#include "trading/SymbolQueries.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CTradeData;

namespace WgtDll {
class CGridCtrl2;
}

namespace pxr9::tradelists {

class OrdersList final
{
public:
    static constexpr int kColumns = 10;
    static constexpr int kNameColumn = 0;
    static constexpr int kPriceColumn = 4;
    static constexpr int kStopLossColumn = 5;
    static constexpr int kTakeProfitColumn = 6;
    static constexpr int kTimeColumn = 8;
    static constexpr int kIdColumn = 9;

    OrdersList(WgtDll::CGridCtrl2& grid, CTradeData& store) : m_grid(grid), m_store(store) {}

    // Adds the order's row at the top; an order of an unknown product is not listed, a listed one
    // is rewritten.
    void Insert(const PXR9_DATA_ORDER& order);
    // Rewrites the changing cells (lots, price, levels, validity, time) of a listed order.
    void Update(const PXR9_DATA_ORDER& order);
    // Removes every row (the records they were shown from are let go).
    void Clear();
    // Removes the order's row; true when there was one.
    bool Remove(std::uint32_t orderId);
    // Marks the prices of the products' orders against their current quotes.
    void MarkPrices(const std::set<std::string>& productNames);
    void RefreshNames();
    void RefreshTimes();
    // The language texts of every row (direction, type, validity) again.
    void RefreshTexts();
    // Every row's price marks in the pictures of the user's theme (after a theme switch).
    void ApplyTheme();

    [[nodiscard]] int RowCount() const;
    // The grid's current (last clicked) row; -1 when none.
    [[nodiscard]] int CurrentRow() const;
    // The row's first cell is selected.
    [[nodiscard]] bool IsRowSelected(int gridRow) const;
    [[nodiscard]] int FindRow(std::uint32_t orderId) const;
    // The store's order of a grid row; null for the header or an order the store no longer holds.
    [[nodiscard]] pxr9::trading::PositionBook::OrderPtr RecordAt(int gridRow) const;
    // The code id of every listed order's product.
    [[nodiscard]] std::vector<int> CodeIds() const;

private:
    [[nodiscard]] int DigitsOf(const PXR9_DATA_ORDER& order, const TradeProduct* product) const;
    void WriteChangingCells(int gridRow, const PXR9_DATA_ORDER& order, int digits);
    // The product's symbol information, when the store has it.
    [[nodiscard]] std::optional<TradeSymbolInfo> SymbolInfoOf(const TradeProduct& product) const;
    void MarkPrice(int gridRow, const PXR9_DATA_ORDER& order, const TradeProduct& product);
    void MarkPrice(int gridRow, const PXR9_DATA_ORDER& order, const TradeProduct& product,
                   const std::optional<TradeSymbolInfo>& info);

    // A row as price marking knows it.
    struct MarkedRow
    {
        pxr9::trading::PositionBook::OrderPtr order; // null: the store holds no order of the row's number
        std::wstring symbol;                         // the order's symbol
    };

    // The direction marks of a price cell in the user's theme (up, down), read at the first use.
    [[nodiscard]] std::pair<CBitmap*, CBitmap*> DirectionPictures();

    WgtDll::CGridCtrl2& m_grid;
    CTradeData& m_store;
    std::array<std::unique_ptr<CBitmap>, 4> m_directionPictures; // dark up, dark down, light up, light down
    bool m_picturesRead = false;
    RowRecordCache<MarkedRow> m_markedRows;
};

} // namespace pxr9::tradelists
