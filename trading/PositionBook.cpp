/*
 * Keeps the trading records in maps by id, with the product totals beside them, and calls neither
 * windows nor server. Positions and orders are replaced by a new shared record, whereas rows and
 * deals are changed in place, because products point at the rows and the deal list shares its
 * records with the deal map. Calls that change positions, rows or orders raise m_generation even
 * when they find nothing to change. The totals are not derived here: the caller adds and subtracts
 * what each row brings, in step with the rows.
 */
#include "trading/PositionBook.h"

#include "foundation/RunLog.h"

#include <algorithm>

namespace pxr9::trading {

namespace {

// Copies the numeric part of a row (bytes 28 to 137: lots up to the take-profit); texts, product
// code and product stay.
void CopyRowNumbers(PXR9_CHICANG_INDENT& to, const PXR9_CHICANG_INDENT& from)
{
    to.lots = from.lots;
    to.margin = from.margin;
    to.swap = from.swap;
    to.opentime = from.opentime;
    to.openprice = from.openprice;
    to.commission = from.commission;
    to.dir = from.dir;
    to.profit = from.profit;
    to.totalprofit = from.totalprofit;
    to.closeprice = from.closeprice;
    to.orderid = from.orderid;
    std::copy(std::begin(from.reserved105), std::end(from.reserved105), std::begin(to.reserved105));
    to.status = from.status;
    to.stoploss = from.stoploss;
    to.takeprofit = from.takeprofit;
}

} // namespace

void PositionBook::AddPosition(const _st_Data2_Pos& position)
{
    ++m_generation;
    // The first record wins: a repeated id is logged and refused, so a newer state has to come
    // through OverwritePosition.
    if (m_positions.contains(position.posid)) {
        WriteRunLog(1, L"Error pos info, posid existed, id:%u", position.posid);
        return;
    }
    m_positions.emplace(position.posid, std::make_shared<_st_Data2_Pos>(position));
}

bool PositionBook::OverwritePosition(const _st_Data2_Pos& position)
{
    ++m_generation;
    const auto found = m_positions.find(position.posid);
    if (found == m_positions.end())
        return false;
    // A new record takes the old one's place, so a reader still holding the earlier pointer keeps
    // the earlier values.
    found->second = std::make_shared<_st_Data2_Pos>(position);
    return true;
}

void PositionBook::ErasePosition(std::uint32_t positionId)
{
    ++m_generation;
    m_positions.erase(positionId);
}

// The map is copied but its records are shared. When there are no positions, out is left as it
// was, so the result must be checked.
bool PositionBook::CopyPositions(PositionMap& out) const
{
    if (m_positions.empty())
        return false;
    out = m_positions;
    return true;
}

bool PositionBook::FindPositionByIdText(const CString& idText, _st_Data2_Pos& out) const
{
    for (const auto& [id, position] : m_positions) {
        CString text;
        // The id is written as a signed number, as the row ids are: 4294967295 becomes "-1". The
        // comparison is by text, so "007" does not find position 7.
        text.Format(L"%d", static_cast<int>(id));
        if (text == idText) {
            out = *position;
            return true;
        }
    }
    return false;
}

PositionBook::PositionPtr PositionBook::GetPosition(std::uint32_t positionId) const
{
    const auto found = m_positions.find(positionId);
    return found == m_positions.end() ? nullptr : found->second;
}

void PositionBook::ClearPositions()
{
    ++m_generation;
    m_positions.clear();
}

void PositionBook::AddPositionRow(const TradePositionRowPtr& row)
{
    ++m_generation;
    if (!row)
        return;
    const auto [entry, inserted] = m_rows.try_emplace(row->Id(), row);
    // The product keeps a plain pointer to the row, so only a row that really entered m_rows is
    // linked. A refused duplicate could be freed while the product still pointed at it.
    if (inserted && row->product)
        row->product->positionRows.push_back(row.get());
}

void PositionBook::UpdatePositionRow(const TradePositionRow& row)
{
    ++m_generation;
    const auto found = m_rows.find(row.Id());
    // Only the figures are written into the existing row; its address, product link and conversion
    // data stay, which keeps the product's pointer to it valid.
    if (found != m_rows.end())
        CopyRowNumbers(found->second->row, row.row);
}

TradePositionRowPtr PositionBook::GetPositionRow(const CString& rowId) const
{
    return FindPositionRow(rowId.Str());
}

TradePositionRowPtr PositionBook::FindPositionRow(std::wstring_view rowId) const
{
    const auto found = m_rows.find(rowId);
    return found == m_rows.end() ? nullptr : found->second;
}

void PositionBook::UnlinkFromProduct(TradePositionRow& row)
{
    if (!row.product)
        return;
    auto& rows = row.product->positionRows;
    const auto found = std::find(rows.begin(), rows.end(), &row);
    if (found != rows.end())
        rows.erase(found);
}

void PositionBook::RemovePositionRow(const CString& rowId)
{
    ++m_generation;
    const auto found = m_rows.find(rowId);
    if (found == m_rows.end())
        return;
    // The product's pointer must go before the erase, which may free the row.
    UnlinkFromProduct(*found->second);
    m_rows.erase(found);
}

void PositionBook::ClearPositionRows()
{
    ++m_generation;
    // The products are reached through the rows, so their lists are emptied while m_rows still
    // holds them. Several rows of one product just clear the same list again.
    for (const auto& [id, row] : m_rows)
        if (row->product)
            row->product->positionRows.clear();
    m_rows.clear();
}

bool PositionBook::AddOrUpdateOrder(const PXR9_DATA_ORDER& order)
{
    ++m_generation;
    auto copy = std::make_shared<PXR9_DATA_ORDER>(order);
    const auto [entry, inserted] = m_orders.try_emplace(order.id, copy);
    // try_emplace was given copy as an lvalue, so it is still intact here when the id was already
    // present.
    if (!inserted)
        entry->second = std::move(copy);
    return inserted;
}

void PositionBook::RemoveOrder(std::uint32_t orderId)
{
    ++m_generation;
    m_orders.erase(orderId);
}

PositionBook::OrderPtr PositionBook::GetOrder(std::uint32_t orderId) const
{
    const auto found = m_orders.find(orderId);
    return found == m_orders.end() ? nullptr : found->second;
}

void PositionBook::ClearOrders()
{
    ++m_generation;
    m_orders.clear();
}

bool PositionBook::AddOrUpdateDeal(const PXR9_DATA_DEAL& deal)
{
    const auto found = m_deals.find(deal.id);
    // Writing through the shared record updates m_deals and m_dealList together, and the deal
    // keeps its place in arrival order.
    if (found != m_deals.end()) {
        *found->second = deal;
        return false;
    }
    auto copy = std::make_shared<PXR9_DATA_DEAL>(deal);
    m_deals.emplace(deal.id, copy);
    m_dealList.push_back(std::move(copy));
    return true;
}

void PositionBook::ClearDeals()
{
    m_deals.clear();
    m_dealList.clear();
}

PositionBook::DealPtr PositionBook::GetDeal(std::uint32_t dealId) const
{
    const auto found = m_deals.find(dealId);
    return found == m_deals.end() ? nullptr : found->second;
}

// Lots, price and profit may be negative, as when a position shrinks: 1.0 to 0.4 lots brings -0.6.
// A direction other than kSell counts as buy.
void PositionBook::AddProductInfo(const ProductInfo& info)
{
    const auto [entry, inserted] = m_totals.try_emplace(info.productCode);
    ProductTotals& totals = entry->second;
    totals.productCode = info.productCode;
    if (info.direction == pxr9::qkconnect::TradeDirection::kSell) {
        totals.sellLots += info.lots;
        totals.sellPriceTimesLots += info.priceTimesLots;
        totals.sellProfit += info.totalProfit;
    } else {
        totals.buyLots += info.lots;
        totals.buyPriceTimesLots += info.priceTimesLots;
        totals.buyProfit += info.totalProfit;
    }
}

void PositionBook::DeleteProductInfo(const ProductInfo& info)
{
    const auto found = m_totals.find(info.productCode);
    if (found == m_totals.end())
        return;
    ProductTotals& totals = found->second;
    if (info.direction == pxr9::qkconnect::TradeDirection::kSell) {
        totals.sellLots -= info.lots;
        totals.sellPriceTimesLots -= info.priceTimesLots;
        totals.sellProfit -= info.totalProfit;
    } else {
        totals.buyLots -= info.lots;
        totals.buyPriceTimesLots -= info.priceTimesLots;
        totals.buyProfit -= info.totalProfit;
    }
    // A side whose lots reach zero or less is reset whole, which drops floating-point remains: 0.3
    // - 0.1 - 0.2 leaves about -2.8e-17, not 0. The check below then removes a product with
    // neither side open.
    if (totals.sellLots <= 0)
        totals.sellLots = totals.sellPriceTimesLots = totals.sellProfit = 0;
    if (totals.buyLots <= 0)
        totals.buyLots = totals.buyPriceTimesLots = totals.buyProfit = 0;
    if (totals.sellLots <= 0 && totals.buyLots <= 0)
        m_totals.erase(found);
}

void PositionBook::ClearOneProductInfo(const std::string& productCode)
{
    const auto found = m_totals.find(productCode);
    if (found == m_totals.end())
        return;
    // The entry is zeroed rather than erased, so a pointer from GetProductInfo stays valid.
    found->second = ProductTotals{productCode};
}

// The pointer leads into m_totals and lasts until DeleteProductInfo erases the entry or
// ClearProductInfos empties the map; adding other products does not disturb it.
const ProductTotals* PositionBook::GetProductInfo(const std::string& productCode) const
{
    const auto found = m_totals.find(productCode);
    return found == m_totals.end() ? nullptr : &found->second;
}

void PositionBook::ClearProductInfos()
{
    m_totals.clear();
}

} // namespace pxr9::trading
