/*
 * Converts a three-part version between text and numbers. Parsing splits at the first two dots and
 * holds each part to its own limit, so a third dot lands in the last part and fails there as a
 * non-digit.
 */
#include "sim/lib/TerminalVersion.h"

#include <charconv>

namespace pxr9::sim {
namespace {

// The terminal packs a version as ((major << 16) | minor) * 100 + third in 32 bits: larger parts
// would wrap or run into the next part.
constexpr unsigned kMaxMajor = 255;
// With all three parts at their limits the packed number is 1677721599, which fits 32 bits.
constexpr unsigned kMaxMinor = 65535;
// 1.2.99 packs to 6553899 and 1.3.0 to 6553900, so a third part of 100 would collide with the next
// minor.
constexpr unsigned kMaxThird = 99;

bool ParsePart(std::string_view text, unsigned limit, unsigned& value)
{
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end check is what rejects "5a".
    return !text.empty() && failure == std::errc() && end == text.data() + text.size() && value <= limit;
}

} // namespace

std::optional<TerminalVersion> ParseTerminalVersion(std::string_view text)
{
    const std::size_t first = text.find('.');
    // Without a first dot this is npos too, so one check covers both missing dots.
    const std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    TerminalVersion version;
    if (!ParsePart(text.substr(0, first), kMaxMajor, version.major) ||
        !ParsePart(text.substr(first + 1, second - first - 1), kMaxMinor, version.minor) ||
        !ParsePart(text.substr(second + 1), kMaxThird, version.third))
        return std::nullopt;
    return version;
}

std::string VersionText(const TerminalVersion& version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.third);
}

} // namespace pxr9::sim
