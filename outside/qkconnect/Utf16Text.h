#pragma once
// The texts of gateway records travel as UTF-16LE code units; CString and std::wstring hold UTF-32
// on Linux. Invalid code points and unpaired surrogates become U+FFFD; nothing throws.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::qkconnect {

// Appends the text as UTF-16LE; returns the number of code units appended.
std::size_t AppendUtf16(std::wstring_view text, std::vector<std::uint8_t>& out);
// The text of units UTF-16LE code units (2 * units bytes).
[[nodiscard]] std::wstring DecodeUtf16(std::span<const std::uint8_t> bytes);

} // namespace pxr9::qkconnect
