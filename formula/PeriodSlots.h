#pragma once
// The sixteen period keys of the configuration's period list, whose positions are the period
// slots of a formula definition's per-period parameters. The configuration installs its list when
// it loads; until then the default list applies.

#include <array>
#include <optional>

namespace pxr9::formula {

inline constexpr int kPeriodSlotCount = 16;
using PeriodKeyList = std::array<int, kPeriodSlotCount>;

// The configuration's default list; its sixteenth entry is unset and matches no key.
[[nodiscard]] PeriodKeyList DefaultPeriodKeys();

void SetFormulaPeriodKeys(const PeriodKeyList& keys);
// The slot of a period key: its first position in the list, or 0 when it is not there.
[[nodiscard]] int PeriodSlotOf(int periodKey);
// The slot of a period key; none when it is not in the list.
[[nodiscard]] std::optional<int> FindPeriodSlot(int periodKey);

} // namespace pxr9::formula
