/*
 * Each counted quote offers its arrival time to a set of slots that keep the oldest value until a
 * reader empties them. A window kind's stamp moves in two steps: NoteQuotesTaken carries it from
 * g_untaken to g_taken, and TakeScreenAges turns it into an age and empties the slot. The object
 * itself holds nothing: its constructor resets the file-wide slots and then opens the gate that
 * CountQuoteArrival and NoteQuotesTaken test first.
 */
#include "marketdata/QuoteArrivals.h"

#include "platform/core/Clock.h"

#include <array>
#include <atomic>
#include <cassert>

namespace pxr9::marketdata {
namespace {

constexpr std::int64_t kNone = -1;

std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_total{0};
std::atomic<std::int64_t> g_oldestArrival{kNone};
// Per window kind: the arrival of the oldest quote the kind has not taken yet (written on the feed's
// thread), and of the oldest it took and has not had on screen yet (UI thread).
std::array<std::atomic<std::int64_t>, kQuoteScreenCount> g_untaken;
std::array<std::int64_t, kQuoteScreenCount> g_taken;

// Stores `arrival` unless an older one is held.
void KeepOldest(std::atomic<std::int64_t>& held, std::int64_t arrival)
{
    // The plain load spares the dearer exchange while a stamp is held; the exchange stores only if
    // the slot is still empty. Offered 100 and then 130, a slot keeps 100.
    std::int64_t none = kNone;
    if (held.load(std::memory_order_relaxed) == kNone)
        held.compare_exchange_strong(none, arrival, std::memory_order_relaxed);
}

} // namespace

void CountQuoteArrival()
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    g_total.fetch_add(1, std::memory_order_relaxed);
    const std::int64_t now = core::NowMs();
    KeepOldest(g_oldestArrival, now);
    for (std::atomic<std::int64_t>& untaken : g_untaken)
        KeepOldest(untaken, now);
}

void NoteQuotesTaken(QuoteScreen screen)
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    const auto kind = static_cast<std::size_t>(screen);
    const std::int64_t arrival = g_untaken[kind].exchange(kNone, std::memory_order_relaxed);
    // A kind that takes quotes twice before the thread goes idle keeps the first arrival, so its
    // age covers the longer wait.
    if (arrival != kNone && g_taken[kind] == kNone)
        g_taken[kind] = arrival;
}

QuoteArrivals::QuoteArrivals()
{
    assert(!g_counting.load());
    g_total.store(0);
    g_oldestArrival.store(kNone);
    for (std::atomic<std::int64_t>& untaken : g_untaken)
        untaken.store(kNone);
    // The array starts as zeros, which would read as arrivals at time 0.
    g_taken.fill(kNone);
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

std::array<std::optional<std::int64_t>, kQuoteScreenCount> QuoteArrivals::TakeScreenAges()
{
    std::array<std::optional<std::int64_t>, kQuoteScreenCount> ages;
    const std::int64_t now = core::NowMs();
    for (std::size_t kind = 0; kind < ages.size(); ++kind) {
        if (g_taken[kind] != kNone)
            ages[kind] = now - g_taken[kind];
        g_taken[kind] = kNone;
    }
    return ages;
}

} // namespace pxr9::marketdata
