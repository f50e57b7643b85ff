#pragma once
// Texts of the feed's records are UTF-16 in fixed fields, zero-terminated inside the field.
// The fields are members of packed records, so they are passed as untyped memory.

#include <cstddef>
#include <string>
#include <string_view>

namespace pxr9::barfetch {

// Writes the text into a field of fieldBytes bytes, cut so that the terminating zero fits (a
// character is never split), and zero-fills the rest.
void WriteUtf16Field(std::wstring_view text, void* field, std::size_t fieldBytes);
// Reads a field up to its first zero (or its end); invalid surrogates become U+FFFD.
[[nodiscard]] std::wstring ReadUtf16Field(const void* field, std::size_t fieldBytes);

} // namespace pxr9::barfetch
