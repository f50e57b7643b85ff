#pragma once
// Conversions between the wide strings of the user interface and the byte strings of files, web
// services and the gateway library. "ANSI" is GBK (code page 936). Stateless and thread-safe.
// Undecodable bytes become U+FFFD; characters GBK cannot hold become '?'.

#include "platform/core/CString.h"

#include <string>

// ANSI bytes (up to the first zero byte) to a wide string.
[[nodiscard]] CString AnsiToCString(std::string ansi);
// A wide string to ANSI bytes.
[[nodiscard]] std::string CStringToAnsi(CString text);
// Zero-terminated UTF-8 (null: empty) to a standard wide string.
[[nodiscard]] std::wstring Utf8ToWString(const char* utf8);
// UTF-8 bytes (up to the first zero byte) to a wide string.
[[nodiscard]] CString Utf8StringToCString(std::string utf8);
// Zero-terminated UTF-8 (null: empty) to a wide string.
[[nodiscard]] CString Utf8ToCString(const char* utf8);
// A wide string to UTF-8 bytes.
[[nodiscard]] std::string CStringToUtf8(CString text);
// UTF-8 (length bytes, or up to the first zero when length is -1) to ANSI in `ansi`. False, with
// `ansi` untouched, when the input is null or either conversion yields nothing.
bool Utf8ToAnsi(const char* utf8, int length, std::string& ansi);

// Encodes the UTF-8 form of `text` for a URL query value: ASCII letters and digits stay, white space
// becomes '+', every other byte becomes "%XX" (upper-case hex; '-', '_', '.', '~' too). Writes the
// result into `encoded` and returns its length.
int UrlEncodeUtf8(const CString& text, std::string& encoded);

// A copy of `text` cut to its first 2572 bytes when longer.
[[nodiscard]] std::string TruncateString(const std::string& text);
