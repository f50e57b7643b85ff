#pragma once
// Hexadecimal text of byte strings. Internal to the foundation library.

#include <optional>
#include <string>
#include <string_view>

namespace pxr9::foundation::detail {

enum class HexCase
{
    Lower,
    Upper,
};

[[nodiscard]] std::string BytesToHex(std::string_view bytes, HexCase hexCase);
// Bytes of pairs of hex digits of either case; empty optional for an odd count or a non-digit.
[[nodiscard]] std::optional<std::string> ParseHex(std::string_view hex);

} // namespace pxr9::foundation::detail
