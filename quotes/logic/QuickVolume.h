#pragma once
// The texts of the quote board's quick-trade quantity cell: the product's preset volumes offered
// in its drop-down, and the volume the user typed or picked.

#include "platform/core/CString.h"

#include <optional>
#include <vector>

namespace pxr9::quotes {

// Each preset volume as "%.2f", in order.
[[nodiscard]] std::vector<CString> PresetVolumeOptions(const std::vector<double>& volumes);
// The volume of the cell's text when it is a finite number above 0 at four decimals; none else
// (such a text is dropped without a message).
[[nodiscard]] std::optional<double> ReadQuickVolume(const CString& text);

} // namespace pxr9::quotes
