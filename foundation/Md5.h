#pragma once
// MD5 digests and their two text forms: plain lower-case hex (request signatures) and the
// terminal's decimal-prefix form (Md5Hex: the "AccountSessionID" of web addresses and statistics).

#include "platform/core/CString.h"

#include <cstddef>
#include <string>

inline constexpr int kMd5DigestSize = 16;
// Room Md5Hex needs: 32 characters and a zero, plus one.
inline constexpr int kMd5HexBufferSize = 34;

void Md5Digest(const void* data, std::size_t length, unsigned char digest[kMd5DigestSize]);
// 32 lower-case hex digits ("%02x" per byte).
[[nodiscard]] std::string Md5DigestToHex(const unsigned char digest[kMd5DigestSize]);
// Writes, for each digest byte, the first two characters of its DECIMAL form (7 gives "07", 144
// gives "14", 255 gives "25"), then a zero: 32 characters. `out` holds kMd5HexBufferSize bytes.
void Md5Hex(const void* data, std::size_t length, char* out);
// Md5Hex of the ANSI form of the text.
[[nodiscard]] CString Md5HexW(const CString& text);
