/*
 * Turns the trade store's trade-time and holiday records into plain value entries, in list order.
 * Disabled records and records not in force are flagged rather than dropped, so the caller has to
 * test the flags.
 */
#include "trading/TradeScheduleLink.h"

#include "trading/TradeData.h"

namespace pxr9::trading {

std::vector<pxr9::marketdata::TradeTimeEntry> TradeScheduleLink::GetTradeTimes() const
{
    std::vector<pxr9::marketdata::TradeTimeEntry> entries;
    for (const auto& record : m_store.TradeTimes().GetList()) {
        // All three state fields must be 0; Enable is passed on as a flag of its own.
        const bool inForce = record->state26 == 0 && record->state28 == 0 && record->state57 == 0;
        entries.push_back(
            {record->symbolid, record->weekday, record->begin, record->end, inForce, record->Enable != 0});
    }
    return entries;
}

std::vector<pxr9::marketdata::HolidayEntry> TradeScheduleLink::GetHolidays() const
{
    std::vector<pxr9::marketdata::HolidayEntry> entries;
    for (const auto& holiday : m_store.Holidays().GetList()) {
        entries.push_back({holiday->FromTime, holiday->ToTime, holiday->Enable != 0, CString(holiday->text33.Get())});
    }
    return entries;
}

} // namespace pxr9::trading
