#include "trading/TradeTimeChecks.h"

#include "marketdata/DayHelpers.h"
#include "marketdata/ServerClock.h"
#include "trading/TradeData.h"

bool IsInTradeTime(const TradeProduct* product)
{
    if (product == nullptr || !product->symbol)
        return false;
    const std::int64_t now = GetTradeServerTime();
    TimeParts parts;
    if (now == 0 || !pxr9::marketdata::BreakDownUtc(now, parts))
        return false;
    const int minute = parts.hour * 60 + parts.minute;
    for (const auto& record : CTradeData::GetInstance()->TradeTimes().GetList()) {
        const int weekday = record->weekday == 7 ? 0 : record->weekday;
        if (record->symbolid == product->symbol->id && record->state26 == 0 && record->state28 == 0 &&
            record->state57 == 0 && record->Enable != 0 && weekday == parts.weekday && record->begin <= minute &&
            minute <= record->end)
            return true;
    }
    return false;
}

bool IsHoliday(const CString& symbolName)
{
    const std::int64_t now = GetTradeServerTime();
    if (now == 0)
        return false;
    for (const auto& holiday : CTradeData::GetInstance()->Holidays().GetList()) {
        if (holiday->Enable != 0 && holiday->FromTime <= now && now <= holiday->ToTime &&
            CString(holiday->text33.Get()).Find(symbolName) >= 0)
            return true;
    }
    return false;
}
