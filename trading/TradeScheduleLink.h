#pragma once
// The trade store's weekly trade times and holidays, copied out for the market-data trading-time
// checks (ITradeSchedules). UI thread only, like the tables it reads.

#include "marketdata/TradeSchedules.h"

class CTradeData;

namespace pxr9::trading {

class TradeScheduleLink final : public pxr9::marketdata::ITradeSchedules
{
public:
    explicit TradeScheduleLink(const CTradeData& store) : m_store(store) {}

    [[nodiscard]] std::vector<pxr9::marketdata::TradeTimeEntry> GetTradeTimes() const override;
    [[nodiscard]] std::vector<pxr9::marketdata::HolidayEntry> GetHolidays() const override;

private:
    const CTradeData& m_store;
};

} // namespace pxr9::trading
