#pragma once
// The lots arithmetic of the quick-trade panel: the texts of the lot-preset buttons and the lots
// edit's down arrow. Pure.

#include "platform/core/CString.h"

#include <optional>
#include <span>
#include <vector>

namespace pxr9::intraday {

inline constexpr std::size_t kMaxLotPresets = 8;

// The first eight preset volumes as button texts: "%.2f", cut by three characters when it ends
// in "00" (1 shows as "1", 0.5 as "0.50").
[[nodiscard]] std::vector<CString> LotPresetTexts(std::span<const double> volumes);

// What the lots edit's down arrow does with the value v.
struct LotsDown
{
    enum class Kind
    {
        Keep,       // v is already the minimum
        SetMinimum, // one step would fall below the minimum: show the minimum
        StepDown,   // step down by the volume step
    };
    Kind kind = Kind::Keep;
};

[[nodiscard]] LotsDown StepLotsDown(double value, double minimum, double step);

} // namespace pxr9::intraday
