/*
 * Turns volumes into cell texts with two decimals and reads a cell's text back into a usable
 * volume.
 */
#include "quotes/logic/QuickVolume.h"

#include "foundation/DecimalCompare.h"

#include <cmath>
#include <cwchar>

namespace pxr9::quotes {
namespace {

constexpr int kVolumeDecimals = 4;

} // namespace

std::vector<CString> PresetVolumeOptions(const std::vector<double>& volumes)
{
    std::vector<CString> options;
    options.reserve(volumes.size());
    for (const double volume : volumes) {
        CString option;
        option.Format(L"%.2f", volume);
        options.push_back(option);
    }
    return options;
}

std::optional<double> ReadQuickVolume(const CString& text)
{
    // wcstod reads the leading number and ignores the rest; text without a number gives 0, which
    // the comparison rejects. The finite test comes first because wcstod also accepts "inf" and
    // "nan".
    const double volume = std::wcstod(text.GetString(), nullptr);
    if (!std::isfinite(volume) || CompareDecimal(kVolumeDecimals, volume, 0.0) <= 0)
        return std::nullopt;
    return volume;
}

} // namespace pxr9::quotes
