#pragma once
// Builds a derived K-line series (15 and 30 minutes, week, month, year, N days, N minutes, N hours)
// from its base series: base bars are grouped by the derived period, each group becomes one bar.
// The synthesis marks of the derived series remember the range of groups built from feed bars
// only, so a later build redoes just the groups at both ends, each from its first base bar. Not
// thread-safe: the K-line store calls it under its lock.

#include "formula/KLineBar.h"
#include "marketdata/KLineSeries.h"

namespace pxr9::marketdata {

class KLineSynthesizer final
{
public:
    // Builds or refreshes `derived` (type, n) from `base`.
    static void Synthesize(const KLineSeries& base, KLineSeries& derived, int type, int n);
    // Adds a base bar to the building bar (the first bar of a group starts it).
    static void AccumulateBar(bool first, const KLineBar& baseBar, KLineBar& building);
    // Stamps the finished bar with the end of its period and stores it, replacing a bar of that time.
    static void CloseBar(KLineBar& building, KLineSeries& derived, int type, int n);

private:
    // True when the group that `current` belongs to ends with it, `next` being the following base
    // bar (null at the end) and `groupStart` the aligned start of the group.
    static bool IsGroupComplete(int type, int n, const KLineBar& current, const KLineBar* next,
                                std::uint32_t groupStart);
};

} // namespace pxr9::marketdata
