#include "marketdata/QuoteArrivals.h"

#include "platform/core/Clock.h"

#include <atomic>
#include <cassert>

namespace pxr9::marketdata {
namespace {

constexpr std::int64_t kNone = -1;

std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_total{0};
std::atomic<std::int64_t> g_oldestArrival{kNone};

} // namespace

void CountQuoteArrival()
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    g_total.fetch_add(1, std::memory_order_relaxed);
    std::int64_t none = kNone;
    if (g_oldestArrival.load(std::memory_order_relaxed) == kNone)
        g_oldestArrival.compare_exchange_strong(none, core::NowMs(), std::memory_order_relaxed);
}

QuoteArrivals::QuoteArrivals()
{
    assert(!g_counting.load());
    g_total.store(0);
    g_oldestArrival.store(kNone);
    g_counting.store(true);
}

QuoteArrivals::~QuoteArrivals()
{
    g_counting.store(false);
}

std::uint64_t QuoteArrivals::Total() const
{
    return g_total.load(std::memory_order_relaxed);
}

std::optional<std::int64_t> QuoteArrivals::TakeOldestArrival()
{
    const std::int64_t arrival = g_oldestArrival.exchange(kNone, std::memory_order_relaxed);
    return arrival == kNone ? std::nullopt : std::optional(arrival);
}

} // namespace pxr9::marketdata
