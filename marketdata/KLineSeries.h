#pragma once
// KLineSeries: the bars of one code and period, ordered by bar time (at most one bar per time),
// with the edge time of the last delivery and the synthesis marks of a derived series. Bars are
// kept in one sorted array: charts read contiguous windows of them and synthesis appends in time
// order, both far faster than over a tree. Not thread-safe: the K-line store guards it.

#include "formula/KLineBar.h"

#include <cstdint>
#include <span>
#include <vector>

class KLineSeries
{
public:
    [[nodiscard]] std::size_t Size() const { return m_bars.size(); }
    [[nodiscard]] bool Empty() const { return m_bars.empty(); }
    [[nodiscard]] const KLineBar& At(std::size_t index) const { return m_bars[index]; }
    [[nodiscard]] KLineBar& At(std::size_t index) { return m_bars[index]; }
    [[nodiscard]] const KLineBar* Newest() const { return m_bars.empty() ? nullptr : &m_bars.back(); }
    [[nodiscard]] KLineBar* Newest() { return m_bars.empty() ? nullptr : &m_bars.back(); }
    [[nodiscard]] std::span<const KLineBar> Bars() const { return m_bars; }

    // Index of the bar stamped exactly `time`; -1 when none.
    [[nodiscard]] std::ptrdiff_t Find(std::uint32_t time) const;
    // Index of the first bar stamped after `time` (Size() when none).
    [[nodiscard]] std::size_t UpperBound(std::uint32_t time) const;
    // The bar stamped `time`, created (zeroed, with the time) when absent.
    KLineBar& FindOrInsert(std::uint32_t time);
    // Replaces the bar of the same time, or inserts it.
    void Put(const KLineBar& bar);
    // Inserts bars whose times the series does not hold yet (`bars` ascending), in one pass.
    void InsertNew(std::vector<KLineBar> bars);
    // Removes the bar stamped `time`; false when there was none.
    bool Erase(std::uint32_t time);
    void EraseNewest();
    void Clear() { m_bars.clear(); }

    std::int32_t m_nReserved = 0;
    std::uint32_t m_nEdgeTime = 0;     // newest end of the last delivery (copied by derived series)
    std::uint32_t m_nSynthesisLow = 0; // 0 = nothing built yet
    std::uint32_t m_nSynthesisHigh = 0;

private:
    [[nodiscard]] static bool Before(const KLineBar& bar, std::uint32_t time)
    {
        return static_cast<std::uint32_t>(bar.time) < time;
    }

    std::vector<KLineBar> m_bars; // ascending unsigned bar time
};
