#pragma once
// Texts kept in fixed fields of the account and user items and of the login-info record: bytes in
// the ANSI code page (GBK), zero-terminated inside the field.

#include <cstddef>
#include <string>
#include <string_view>

namespace pxr9::qkconnect {

// Writes the text into a field of fieldBytes bytes, cut so that the terminating zero fits (a
// double-byte character is never split), and zero-fills the rest.
void WriteFixedText(std::wstring_view text, char* field, std::size_t fieldBytes);
// Reads a field up to its first zero (or its end).
[[nodiscard]] std::wstring ReadFixedText(const char* field, std::size_t fieldBytes);

} // namespace pxr9::qkconnect
