#include "charts/intraday/VolumeFilterText.h"

#include <cstdint>
#include <limits>
#include <string>

namespace pxr9::intraday {

namespace {

// Volumes beyond this cannot be told apart as floats and no feed reports them.
constexpr std::int64_t kLargestVolume = 1'000'000'000'000;

// The value of one text; none for a character other than a digit, K or M, or a value too large.
std::optional<std::int64_t> ReadVolume(const CString& text)
{
    std::wstring expanded;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9')
            expanded += c;
        else if (c == L'K')
            expanded += L"000";
        else if (c == L'M')
            expanded += L"000000";
        else
            return std::nullopt;
    }
    std::int64_t value = 0;
    for (const wchar_t digit : expanded) {
        value = value * 10 + (digit - L'0');
        if (value > kLargestVolume)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<VolumeFilterBounds> ParseVolumeFilter(const CString& minimumText, const CString& maximumText)
{
    const auto minimum = ReadVolume(minimumText);
    const auto maximum = ReadVolume(maximumText);
    if (!minimum || !maximum)
        return std::nullopt;
    if (*minimum != 0 && *maximum != 0 && *minimum > *maximum)
        return std::nullopt;
    if (!maximumText.IsEmpty() && *maximum == 0)
        return std::nullopt;
    return VolumeFilterBounds{static_cast<float>(*minimum), static_cast<float>(*maximum)};
}

} // namespace pxr9::intraday
