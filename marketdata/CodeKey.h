#pragma once
// Map keys made from code ids (a quote code id's four bytes are the code's characters: 0x313231 is
// the code "121"), the file name of an address, and the trade status of a code.

#include "platform/core/CString.h"

#include <cstdint>
#include <string>

// The id's little-endian bytes up to, not including, the first zero byte (at most 4).
[[nodiscard]] std::string IdToKey(std::int32_t codeId);
// The first four bytes of the key (a shorter key completed with zero bytes) as an id.
[[nodiscard]] std::int32_t KeyToId(const std::string& key);
// The part after the last "/", the whole text when there is none.
[[nodiscard]] CString GetUrlFileName(const CString& text);
[[nodiscard]] std::string GetUrlFileNameA(const std::string& text);
// The first field of the code's trade-symbol information; 3 when the trade store does not know it.
[[nodiscard]] int GetSymbolTradeStatus(int codeId);
