#pragma once
// The trading state of one account on the broker: balance, open positions, pending orders and
// today's deals. Plain state; the trade engine changes it, the valuation prices it.

#include "outside/qkconnect/OrderRecords.h"
#include "sim/lib/TradeAccounts.h"
#include "sim/lib/TradeCatalog.h"

#include <cstdint>
#include <map>
#include <vector>

namespace pxr9::sim {

struct OpenPosition
{
    _st_Data2_Pos record; // as last reported, profit and price refreshed on report
    const TradeSymbol* symbol = nullptr;
};

struct PendingOrder
{
    PXR9_DATA_ORDER record;
    const TradeSymbol* symbol = nullptr;
};

struct AccountLedger
{
    explicit AccountLedger(const TradeAccount& account)
        : account(account), balance(account.balance), credit(account.credit)
    {
    }

    const TradeAccount& account;
    double balance = 0;
    double credit = 0;
    std::uint32_t lastDealId = 0;
    std::map<std::uint32_t, OpenPosition> positions; // by position id
    std::map<std::uint32_t, PendingOrder> orders;    // active pending orders, by order id
    std::vector<PXR9_DATA_DEAL> deals;               // in the order they happened
};

} // namespace pxr9::sim
