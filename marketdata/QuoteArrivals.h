#pragma once
// The live quotes the feed delivered, as the terminal's own load figures need them: how many, and
// when the oldest one not yet on screen arrived, for the UI thread as a whole and for each kind of
// window that shows quotes. A window kind's quotes are covered when one of its windows takes a
// notice of changed quotes (and reads the store to repaint), and on screen when the UI thread next
// goes idle (it has painted what it invalidated by then); the age is arrival to on screen, so a
// quote held back and coalesced counts from its own arrival. Any code's quote counts for every
// kind: under a busy feed each window hears the store's "every code changed" notice. Counted only
// while a QuoteArrivals object exists (one at a time; without one a quote costs one relaxed load).
// The feed's thread counts; windows note and the owner of the object reads on the UI thread.

#include <array>
#include <cstdint>
#include <optional>

namespace pxr9::marketdata {

// On the feed's thread, for each live quote.
void CountQuoteArrival();

// The kinds of windows whose quotes are measured apart.
enum class QuoteScreen
{
    Board,
    Tiles,
    KLine,
    Intraday,
    Tick,
    TickList,
    Positions,
};
inline constexpr int kQuoteScreenCount = 7;

// On the UI thread: a window of the kind took a notice of changed quotes and reads them to repaint.
void NoteQuotesTaken(QuoteScreen screen);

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
    // When the UI thread goes idle: what each kind took since the last call is on screen. Gives, per
    // kind, the age (ms) of the oldest quote that reached the screen (none when the kind took none).
    [[nodiscard]] std::array<std::optional<std::int64_t>, kQuoteScreenCount> TakeScreenAges();
};

} // namespace pxr9::marketdata
