#pragma once
// The live quotes the feed delivered, as the terminal's own load figures need them: how many, and
// when the oldest one not yet on screen arrived. Counted only while a QuoteArrivals object exists
// (one at a time; without one a quote costs one relaxed load). The feed's thread counts; the owner
// of the object reads on its own thread.

#include <cstdint>
#include <optional>

namespace pxr9::marketdata {

// On the feed's thread, for each live quote.
void CountQuoteArrival();

class QuoteArrivals final
{
public:
    QuoteArrivals();
    ~QuoteArrivals();
    QuoteArrivals(const QuoteArrivals&) = delete;
    QuoteArrivals& operator=(const QuoteArrivals&) = delete;

    // Quotes counted since the object was made.
    [[nodiscard]] std::uint64_t Total() const;
    // The arrival (core::NowMs) of the oldest quote counted since the last call; none when no
    // quote came.
    [[nodiscard]] std::optional<std::int64_t> TakeOldestArrival();
};

} // namespace pxr9::marketdata
