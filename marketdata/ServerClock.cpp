#include "marketdata/ServerClock.h"

#include "platform/core/Clock.h"

#include <mutex>

std::atomic<std::int32_t> s_nTimeDiff{0};
std::atomic<std::int32_t> s_nDataSeason{-1};

namespace {

// Quote clock packed as time << 32 | tick so readers never see a torn pair; read on every live push.
std::atomic<std::uint64_t> g_quoteClock{0};

struct TradeClock
{
    std::mutex mutex;
    std::int64_t time = 0;
    DWORD tick = 0;
};
TradeClock g_tradeClock;

// The quote clock at a tick count `now`. A coarse reading may still stand a few milliseconds
// before the tick the time was stored at: no time has passed then.
std::uint32_t QuoteServerTimeAt(DWORD now)
{
    constexpr DWORD kCoarseLagMs = 1000;
    const std::uint64_t packed = g_quoteClock.load(std::memory_order_acquire);
    const auto time = static_cast<std::uint32_t>(packed >> 32);
    const DWORD elapsed = now - static_cast<DWORD>(packed & 0xFFFFFFFFu);
    return elapsed > DWORD{0xFFFFFFFFu} - kCoarseLagMs ? time : time + elapsed / 1000u;
}

} // namespace

std::uint32_t GetQuoteServerTime()
{
    return QuoteServerTimeAt(GetTickCount());
}

std::uint32_t GetQuoteServerTimeCoarse()
{
    return QuoteServerTimeAt(static_cast<DWORD>(pxr9::core::NowCoarseMs()));
}

std::int64_t GetTradeServerTime()
{
    std::lock_guard lock(g_tradeClock.mutex);
    const DWORD elapsedSeconds = (GetTickCount() - g_tradeClock.tick) / 1000u;
    return g_tradeClock.time + static_cast<std::int64_t>(elapsedSeconds);
}

namespace pxr9::marketdata {

void SetQuoteServerTime(std::uint32_t serverTime)
{
    g_quoteClock.store(static_cast<std::uint64_t>(serverTime) << 32 | GetTickCount(), std::memory_order_release);
}

void SetTradeServerTime(std::int64_t serverTime)
{
    std::lock_guard lock(g_tradeClock.mutex);
    g_tradeClock.time = serverTime;
    g_tradeClock.tick = GetTickCount();
}

void ResetServerClocksForTesting()
{
    g_quoteClock.store(0);
    {
        std::lock_guard lock(g_tradeClock.mutex);
        g_tradeClock.time = 0;
        g_tradeClock.tick = 0;
    }
    s_nTimeDiff = 0;
    s_nDataSeason = -1;
}

} // namespace pxr9::marketdata
