#pragma once
// CUptrendData: the intraday minute lines of the symbols shown in intraday charts: per code and
// trading day one record per trading minute, from the session start to the current minute. The
// store requests days from the feed, pads the minutes the feed did not deliver, moves the current
// minute with every live quote and copies days out to the intraday chart. At most 101 codes are
// kept. Deliveries and live minutes arrive on the feed's threads, reads on the UI thread.

#include "foundation/DataBase.h"
#include "foundation/MyCriticalSection.h"
#include "marketdata/HeldCodes.h"
#include "formula/KLineBar.h"
#include "marketdata/UptrendItem.h"
#include "outside/barfetch/KDataRecords.h"

#include <cstdint>
#include <map>
#include <vector>

struct DataRequestInfo;
struct IndicatorOutput;

class CUptrendData final : public CDataBase
{
public:
    static constexpr std::size_t kMaxCodes = 100;

    CUptrendData() = default;
    ~CUptrendData() = default;

    // Copies up to |dayCount| days (at most 10): backwards from the day for a count of 0 or below,
    // forwards otherwise. Day 0 is the current trading day.
    void GetUptrend(int codeId, std::int32_t day, int dayCount, ChartMinuteDays& output, DataRequestInfo& slot,
                    bool send, bool keepDay);
    bool CopyDay(int codeId, std::int32_t day, ChartMinuteBuffer& output);
    bool OnRecvUptrend(int codeId, std::int32_t day, const UptrendDelivery& delivery);
    // Moves the current minute with a live quote; may move the quote's time a minute earlier (see
    // the .cpp) so the K-line store's live update sees the same minute.
    void UpdateLiveMinute(int codeId, MarketInfo& quote)
    {
        // Most live quotes are of codes no intraday chart asked for: they end here, without a call.
        if (m_heldCodes.MayHold(codeId))
            UpdateHeldLiveMinute(codeId, quote);
    }
    void ClearUptrend(int codeId);
    bool CalcFormula(const CString& name, const ChartMinuteDays& days, int unused, IndicatorOutput& output);
    void Clear() override;

    [[nodiscard]] bool HasDay(int codeId, std::int32_t day) const;

private:
    struct UptrendCodeEntry
    {
        std::map<std::int32_t, MinuteBuffer> days; // trading day -> minutes
        std::uint32_t lastAccess = 0;
    };

    void EvictOldestCode();
    // UpdateLiveMinute for a code the store may hold.
    void UpdateHeldLiveMinute(int codeId, MarketInfo& quote);

    mutable CMyCriticalSection m_lock;
    std::map<int, UptrendCodeEntry> m_codes;
    pxr9::marketdata::HeldCodes m_heldCodes; // the codes of m_codes, for live quotes without the lock
    std::vector<KLineBar> m_scratchBars;
};
