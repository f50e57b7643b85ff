#pragma once
// The trade requests of the terminal's windows. Every request takes the next number of the one
// process-wide counter, is registered with the trade store under its kind, is written to the run
// log in one line (all but the stop-level update) and is then handed to the gateway session, in
// this order, so an answer can never arrive for a request the store does not know. The record
// builders fill what every request of a kind carries (account, user, group, status, validity);
// the caller fills the rest. UI thread.

#include "outside/qkconnect/OrderRecords.h"
#include "trading/RequestTable.h"

#include <cstdint>
#include <optional>

class CTradeData;

namespace pxr9::trading::session {

class IGatewayLink;

// A market, pending or flash order request: zeroed, with the logged-in user's trading account,
// its user id (not for a flash order) and, for market and pending orders, the account's group.
enum class OrderRequestKind
{
    kMarket,
    kPending,
    kFlash,
};
[[nodiscard]] PXR9_DATA_ORDER NewOrderRequest(CTradeData& store, OrderRequestKind kind);

// The close of a position at market: the position id in the order number, the reference and the
// position field, the opposite direction, type 8, status 1, validity 1, the lots to close, the
// price (rounded to the product's digits when they are known, as they stand otherwise) and the
// allowed slippage; no stop-loss or take-profit.
[[nodiscard]] PXR9_DATA_ORDER NewCloseRequest(CTradeData& store, const _st_Data2_Pos& position, double volume,
                                              double price, std::optional<int> digits, std::uint16_t range);

// The modification of a pending order: the existing order's head, direction, type, symbol and
// validity, its number as the reference, status 1, and the new price, lots and levels.
[[nodiscard]] PXR9_DATA_ORDER NewModifyRequest(CTradeData& store, const PXR9_DATA_ORDER& existing, double price,
                                               double volume, double stopLoss, double takeProfit);

// A price rounded to the product's digits (levels and prices are sent so).
[[nodiscard]] double RoundToDigits(double price, int digits);

class TradeRequestSender final
{
public:
    TradeRequestSender(IGatewayLink& link, CTradeData& store) : m_link(link), m_store(store) {}

    // Each numbers, registers, logs and sends the request and returns its number. The number is
    // also written into the order record.
    std::uint32_t SendMarketOrder(PXR9_DATA_ORDER& order);
    std::uint32_t SendFlashOrder(PXR9_DATA_ORDER& order);
    std::uint32_t SendPendingOrder(PXR9_DATA_ORDER& order);
    std::uint32_t SendModifyOrder(PXR9_DATA_ORDER& order);
    std::uint32_t SendCloseOrder(PXR9_DATA_ORDER& order);
    // The cancellation of one pending order, for the logged-in account and its group.
    std::uint32_t SendCancelOrder(std::uint32_t orderId);
    // New stop-loss and take-profit of one position (not written to the run log).
    std::uint32_t SendStopLevels(const _st_Data2_Pos& position);

private:
    std::uint32_t Register(TradeRequestKind kind);

    IGatewayLink& m_link;
    CTradeData& m_store;
};

} // namespace pxr9::trading::session
