#pragma once
// The broker's order execution. Market orders fill at the current ask (buy) or bid (sell) when
// that is within the request's slippage of the price the user saw; pending limit and stop orders
// wait for the quotes to reach their price; positions close in whole or in part on request, and by
// themselves at their stop-loss or take-profit. Every change yields the notices the account's
// sessions are to receive, in order: the order, its simple response, the position, the deal and
// the account figures. A refused request yields its simple response only.
//
// Ids count up from fixed starts, and times come from the caller, so a run is the same for the
// same requests, quotes and clock. Used on the trade service's thread only.

#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/RequestRecords.h"
#include "sim/lib/AccountLedger.h"
#include "sim/lib/ListPage.h"
#include "sim/lib/TradeAccounts.h"
#include "sim/lib/TradeCatalog.h"
#include "sim/lib/TradeNotice.h"
#include "sim/lib/TradeQuotes.h"
#include "sim/lib/TradeValuation.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pxr9::sim {

class TradeEngine final
{
public:
    // All three must outlive the engine.
    TradeEngine(const TradeCatalog& catalog, const TradeQuotes& quotes, const TradeAccounts& accounts);

    // Requests of a logged-in account; nowMs is the current time in UTC milliseconds.
    [[nodiscard]] TradeNotices PendOrder(std::uint32_t accountId, const PXR9_DATA_ORDER& order, std::int64_t nowMs);
    [[nodiscard]] TradeNotices UpdateOrder(std::uint32_t accountId, const PXR9_DATA_ORDER& order, std::int64_t nowMs);
    [[nodiscard]] TradeNotices CancelOrder(std::uint32_t accountId, const qkconnect::CancelOrderRequest& request,
                                           std::int64_t nowMs);
    [[nodiscard]] TradeNotices UpdatePosition(std::uint32_t accountId, const qkconnect::PositionUpdateRequest& request,
                                              std::int64_t nowMs);
    // From now on a cancel of a held order is refused with `result` (0: cancels are carried out):
    // the order stays, its cancel command carries the result as its code, and its simple response
    // the result.
    void RefuseCancels(std::int32_t result) { m_cancelRefusal = result; }

    // Fills the pending orders the quotes have reached and closes the positions whose stop-loss or
    // take-profit they have reached; the notices by account.
    [[nodiscard]] std::map<std::uint32_t, TradeNotices> Evaluate(std::int64_t nowMs);
    // The daily settlement: charges every open position its swap (three days on the symbol's
    // triple day) and tells every account. It ends the trading day: today's deals start afresh.
    [[nodiscard]] std::map<std::uint32_t, TradeNotices> Settle(std::int64_t nowMs);

    [[nodiscard]] std::vector<PXR9_DATA_ORDER> Orders(std::uint32_t accountId);
    [[nodiscard]] std::vector<_st_Data2_Pos> Positions(std::uint32_t accountId, std::int64_t nowMs);
    [[nodiscard]] std::vector<PXR9_DATA_DEAL> Deals(std::uint32_t accountId);
    // The runs of the lists above that a range covers; only the positions of the page are priced.
    [[nodiscard]] ListPage<PXR9_DATA_ORDER> OrderPage(std::uint32_t accountId, ListRange range);
    [[nodiscard]] ListPage<_st_Data2_Pos> PositionPage(std::uint32_t accountId, std::int64_t nowMs, ListRange range);
    [[nodiscard]] ListPage<PXR9_DATA_DEAL> DealPage(std::uint32_t accountId, ListRange range);
    [[nodiscard]] PXR9_ACCOUNT_INFO AccountInfo(std::uint32_t accountId, std::int64_t nowMs);
    [[nodiscard]] CItemAccout AccountItem(std::uint32_t accountId, std::int64_t nowMs);
    [[nodiscard]] AccountFigures Figures(std::uint32_t accountId, std::int64_t nowMs);

private:
    struct Request
    {
        std::uint16_t code = 0;
        std::uint32_t id = 0; // the order or position the request names
        std::uint32_t requestId = 0;
    };

    AccountLedger& Ledger(std::uint32_t accountId);
    TradeNotices MarketOrder(AccountLedger& ledger, const PXR9_DATA_ORDER& order, const TradeSymbol& symbol,
                             std::int64_t nowMs);
    TradeNotices PlacePending(AccountLedger& ledger, const PXR9_DATA_ORDER& order, const TradeSymbol& symbol,
                              std::int64_t nowMs);
    TradeNotices CloseOrder(AccountLedger& ledger, const PXR9_DATA_ORDER& order, std::int64_t nowMs);

    // Opens a position and books its deal; adds the position and deal notices.
    void OpenNewPosition(AccountLedger& ledger, const TradeSymbol& symbol, const PXR9_DATA_ORDER& order, double price,
                         std::uint8_t reason, std::uint32_t sequence, std::int64_t nowMs, TradeNotices& notices);
    // Closes volume lots of a position at price and books the deal; adds the deal and position
    // notices. The position is gone afterwards when the whole volume was closed.
    void CloseVolume(AccountLedger& ledger, std::uint32_t positionId, double volume, double price, std::uint8_t reason,
                     std::uint32_t orderId, std::uint32_t sequence, std::int64_t nowMs, TradeNotices& notices);
    void TriggerOrders(AccountLedger& ledger, std::int64_t nowMs, TradeNotices& notices);
    void TriggerStops(AccountLedger& ledger, std::int64_t nowMs, TradeNotices& notices);
    void AddAccountNotice(AccountLedger& ledger, std::uint32_t sequence, std::int64_t nowMs, TradeNotices& notices);

    [[nodiscard]] static TradeNotice Response(const Request& request, std::int32_t result, const std::wstring& comment);
    [[nodiscard]] static bool IsValidVolume(const TradeSymbol& symbol, double volume);
    // Stop-loss and take-profit (0: none) of a position of the direction priced at reference.
    [[nodiscard]] static bool AreValidStops(const TradeSymbol& symbol, pxr9::qkconnect::TradeDirection direction,
                                            double reference, double stopLoss, double takeProfit);
    [[nodiscard]] static bool IsValidPendingPrice(const TradeSymbol& symbol, const PXR9_DATA_ORDER& order,
                                                  const TradeQuote& quote);
    [[nodiscard]] static bool HasReachedPrice(const PXR9_DATA_ORDER& order, const TradeQuote& quote);

    const TradeCatalog& m_catalog;
    const TradeAccounts& m_accounts;
    TradeValuation m_valuation;
    std::map<std::uint32_t, AccountLedger> m_ledgers;
    std::uint32_t m_nextOrderId = 100001;
    std::uint32_t m_nextPositionId = 200001;
    std::uint32_t m_nextDealId = 300001;
    std::uint32_t m_nextSettlementId = 1;
    std::int32_t m_cancelRefusal = 0;
};

} // namespace pxr9::sim
