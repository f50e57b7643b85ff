#pragma once
// The process-wide clocks and time offsets of market data.
//
// The quote-server clock is the last time the feed reported, advanced by the tick count since it
// arrived; the trade-server clock is the same for the gateway's server time. Both read
// GetTickCount / 1000 before their first time. s_nTimeDiff is added to a UTC time before the day
// helpers break it down; s_nDataSeason tags bars and minutes made by live quotes. Every quote-server
// time resets both (CData::UpdateSeason). All values are readable from any thread.

#include <atomic>
#include <cstdint>

extern std::atomic<std::int32_t> s_nTimeDiff;
extern std::atomic<std::int32_t> s_nDataSeason;

// Quote-server time + whole seconds elapsed since it arrived (unsigned).
[[nodiscard]] std::uint32_t GetQuoteServerTime();
// The same from the coarse monotonic clock (pxr9::core::NowCoarseMs): at most a few milliseconds
// behind, so a whole second less only just after a second turns. For stamps made on every quote.
[[nodiscard]] std::uint32_t GetQuoteServerTimeCoarse();
// Trade-server time + whole seconds elapsed since it arrived.
[[nodiscard]] std::int64_t GetTradeServerTime();

namespace pxr9::marketdata {

// Stores the quote server's time with the current tick count (the feed adapter's server-time
// callback; a time of 0 is not stored there).
void SetQuoteServerTime(std::uint32_t serverTime);
// Stores the trade server's time with the current tick count (the gateway's server-time command).
void SetTradeServerTime(std::int64_t serverTime);
// Both clocks back to "no time yet"; s_nTimeDiff 0 and s_nDataSeason -1. For tests.
void ResetServerClocksForTesting();

} // namespace pxr9::marketdata
