/*
 * Creates the hub on demand, passes work on to the stores it owns, and decides which trading
 * session applies to a code at a given time. A lookup by time first chooses the old or the newer
 * rules by date; the newer rules try the code's own record, then a fixed session for early times,
 * then the configuration. The hub's pointer is published atomically so that callers normally skip
 * the mutex.
 */
#include "marketdata/Data.h"

#include "foundation/RunLog.h"
#include "marketdata/BuySellData.h"
#include "marketdata/ConfiguredSessions.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DetailData.h"
#include "marketdata/Dict.h"
#include "marketdata/FenLei.h"
#include "marketdata/KLineData.h"
#include "marketdata/ListPositionIndex.h"
#include "marketdata/MarketData.h"
#include "marketdata/ServerClock.h"
#include "marketdata/SessionTable.h"
#include "marketdata/UptrendData.h"
#include "marketdata/ZiXuan.h"

#include <mutex>

namespace {

std::mutex g_instanceMutex;               // creation and destruction of the hub
std::unique_ptr<CData> g_instance;        // the hub, under the mutex
std::atomic<CData*> g_published{nullptr}; // the same hub, read without the mutex by every caller

// Times before this (2011-07-16 16:00:00 UTC) use the old zero-length sessions.
constexpr std::int64_t kNewSessionsSince = 1'310'832'000;

// A damaged record's hour may not fit the session's byte: it is kept out of range (255) rather
// than wrapped to a valid hour, so the session is refused as any other damaged one.
std::uint8_t SessionByte(int value)
{
    return static_cast<std::uint8_t>(value >= 0 && value <= 0xFF ? value : 0xFF);
}

TradeSession MakeSession(int beginHour, int beginMinute, int endHour, int endMinute)
{
    TradeSession session;
    session.beginHour = SessionByte(beginHour);
    session.beginMinute = SessionByte(beginMinute);
    session.endHour = SessionByte(endHour);
    session.endMinute = SessionByte(endMinute);
    return session;
}

// Only hour 24 is folded: 1440 gives 0:00 and 1470 gives 0:30, but 1500 stays 25:00.
void SplitMinutes(int minutes, int& hour, int& minute)
{
    hour = minutes / 60;
    minute = minutes % 60;
    if (hour == 24)
        hour = 0;
}

} // namespace

CData* CData::GetInstance()
{
    // Every live quote reaches the hub several times: once it exists, finding it takes no lock.
    if (CData* hub = g_published.load(std::memory_order_acquire))
        return hub;
    std::lock_guard lock(g_instanceMutex);
    // Checked again under the mutex, because several threads may have found no hub above and only
    // the first may create it.
    if (!g_instance) {
        g_instance.reset(new CData());
        // Published after the constructor has finished; the release store pairs with the acquire
        // load, so a thread that sees the pointer also sees the built stores.
        g_published.store(g_instance.get(), std::memory_order_release);
    }
    return g_instance.get();
}

void CData::DestroyInstance()
{
    // Declared outside the locked block so that the stores are destroyed after the mutex is
    // released. Callers that still hold the pointer are not tracked, so they must have finished
    // with the hub before this runs.
    std::unique_ptr<CData> instance;
    {
        std::lock_guard lock(g_instanceMutex);
        g_published.store(nullptr, std::memory_order_release);
        instance = std::move(g_instance);
    }
}

CData::CData()
    : m_dict(std::make_unique<CDict>()), m_marketData(std::make_unique<CMarketData>()),
      m_uptrendData(std::make_unique<CUptrendData>()), m_klineData(std::make_unique<CKLineData>()),
      m_detailData(std::make_unique<CDetailData>()), m_buySellData(std::make_unique<CBuySellData>()),
      m_ziXuan(std::make_unique<CZiXuan>()), m_fenLei(std::make_unique<CFenLei>()),
      m_listPositions(std::make_unique<pxr9::marketdata::ListPositionIndex>()),
      m_sessions(std::make_unique<pxr9::marketdata::SessionTable>())
{
}

CData::~CData()
{
    // Stores go in reverse order of construction (unique_ptr members), the session table first.
}

bool CData::Init()
{
    CMarketData::SetInvalidMarker(CMarketData::kInvalidMarkerBits);
    pxr9::marketdata::ReloadConfiguredSessions();
    m_klineData->Init();
    m_ziXuan->Init();
    for (int listKey : kListKeys)
        m_listPositions->AddList(listKey);
    return true;
}

void CData::Clear()
{
    m_ziXuan->Clear();
    m_fenLei->Clear();
    m_detailData->Clear();
    m_klineData->Clear();
    m_uptrendData->Clear();
    m_marketData->Clear();
    m_buySellData->Clear();
    // The dictionary goes last, so the other stores are emptied while its codes are still present.
    m_dict->Clear();
}

void CData::ResetQuotes(int marketKind)
{
    m_marketData->NotifyWnds(DN_REQUEST_AGAIN, 0);
    m_detailData->ClearMarketKind(marketKind);
}

void CData::NotifyAllQuotes()
{
    m_marketData->NotifyWnds(DN_ALL, -1);
}

void CData::SetNetFlow(const NetFlowRecord& flow)
{
    // The totals are stored before the message goes out, so a window that reads them in response
    // finds the new values.
    m_netFlowTotal = flow.nTotal;
    m_netFlowCurrent = flow.nCurrent;
    NotifyWnds(DN_NET_FLOW, 0);
}

void CData::SetPackageCount(int count)
{
    m_packageCount = count;
    NotifyWnds(DN_PACKAGE_NUM, 0);
}

void CData::SetTradeTime(const TradeTimeRecord& record)
{
    m_sessions->Set(record);
}

bool CData::GetSessionTime(int codeId, int& beginHour, int& beginMinute, int* endHour, int* endMinute) const
{
    const auto record = m_sessions->Find(codeId);
    if (!record)
        return false;
    // The season comes from the quote-server clock, not from a time the caller is interested in: a
    // lookup for a past date still gets the hours of the present season when the code has its own
    // record.
    const std::int64_t now = GetQuoteServerTime();
    const auto summer = pxr9::marketdata::UsSummerRangeOf(now);
    // The range includes its start and excludes its end, so the instant of the end already counts
    // as winter.
    const bool inSummer = now >= summer.start && now < summer.end;
    const int begin = inSummer ? record->nSummerBegin : record->nWinterBegin;
    const int end = inSummer ? record->nSummerEnd : record->nWinterEnd;
    SplitMinutes(begin, beginHour, beginMinute);
    // The end is split into locals first because either output pointer may be null.
    int hour = 0;
    int minute = 0;
    SplitMinutes(end, hour, minute);
    if (endHour)
        *endHour = hour;
    if (endMinute)
        *endMinute = minute;
    return true;
}

bool CData::GetTradeTimeInfo(std::int64_t t, int codeId, TradeTimeInfo& info) const
{
    m_dict->GetDigits(codeId, info.digits);
    FillSessions(t, codeId, info);
    return true;
}

void CData::FillSessions(std::int64_t t, int codeId, TradeTimeInfo& info) const
{
    info.sessionCount = 1;
    int beginHour = 0, beginMinute = 0, endHour = 0, endMinute = 0;
    // The code's own record wins over everything below, whatever t is.
    if (GetSessionTime(codeId, beginHour, beginMinute, &endHour, &endMinute)) {
        info.sessions[0] = MakeSession(beginHour, beginMinute, endHour, endMinute);
        return;
    }
    const std::int64_t historyTime = pxr9::marketdata::ConfiguredHistoryTime();
    // A zero on either side turns this rule off. Otherwise times before the history time get a
    // zero-length session at 21:00.
    if (t != 0 && historyTime != 0 && t < historyTime) {
        info.sessions[0] = MakeSession(21, 0, 21, 0);
        return;
    }
    // A time of 0 means no particular time: it takes weekday 0 and the summer list without working
    // out a date.
    const int weekday = t == 0 ? 0 : GetWeekdayOf(t) - 1;
    const auto summer = pxr9::marketdata::UsSummerRangeOf(t);
    const bool inSummer = t == 0 || (t >= summer.start && t < summer.end);
    info.sessions[0] = pxr9::marketdata::ConfiguredSession(inSummer, weekday);
}

bool CData::GetTradeTimeInfoOld(int codeId, TradeTimeInfo& info) const
{
    info.digits = 2;
    FillOldSessions(codeId, info);
    return true;
}

void CData::FillOldSessions(int codeId, TradeTimeInfo& info) const
{
    info.sessionCount = 1;
    int beginHour = 0;
    int beginMinute = 0;
    // The result can be ignored because the begin stays 0:00 when the code has no record, giving a
    // zero-length session at midnight. The begin is used for both ends, so the record's own end
    // plays no part.
    GetSessionTime(codeId, beginHour, beginMinute);
    info.sessions[0] = MakeSession(beginHour, beginMinute, beginHour, beginMinute);
}

bool CData::GetTradeTimeInfoAt(int codeId, TradeTimeInfo& info, std::int64_t t) const
{
    // 1310831999 still takes the old rules and 1310832000 the newer ones. Zero is let through to
    // the newer rules, which treat it as no particular time.
    if (t != 0 && t < kNewSessionsSince)
        return GetTradeTimeInfoOld(codeId, info);
    return GetTradeTimeInfo(t, codeId, info);
}

void CData::GetSessionsAt(int codeId, TradeTimeInfo& info, std::int64_t t) const
{
    // This must split at the same instant as GetTradeTimeInfoAt, or the two would report different
    // sessions for one time.
    if (t != 0 && t < kNewSessionsSince)
        FillOldSessions(codeId, info);
    else
        FillSessions(t, codeId, info);
}

void CData::UpdateSeason()
{
    s_nTimeDiff = 0;
    s_nDataSeason = -1;
    WriteRunLog(1, L"***** s_nTimeDiff :%d ,  s_nDataSeason: %d****;", s_nTimeDiff.load(), s_nDataSeason.load());
}
