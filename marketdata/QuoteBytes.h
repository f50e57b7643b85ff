#pragma once
// Byte-offset access to the 136-byte quote record, whose fields change meaning by market kind: the
// quote store reads and writes them by offset as the record's layout table gives them.

#include "outside/barfetch/KDataRecords.h"

#include <cstdint>
#include <cstring>

namespace pxr9::marketdata {

inline constexpr std::uint32_t kUnsetBits = 0xFFFFFFFFu;

[[nodiscard]] inline float QuoteFloat(const MarketInfo& quote, std::size_t offset)
{
    float value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&quote) + offset, sizeof(value));
    return value;
}

inline void SetQuoteFloat(MarketInfo& quote, std::size_t offset, float value)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&quote) + offset, &value, sizeof(value));
}

[[nodiscard]] inline std::uint32_t QuoteWord(const MarketInfo& quote, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&quote) + offset, sizeof(value));
    return value;
}

inline void SetQuoteWord(MarketInfo& quote, std::size_t offset, std::uint32_t value)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&quote) + offset, &value, sizeof(value));
}

// Copies `length` bytes from one record's offset to another's.
inline void CopyQuoteBytes(MarketInfo& to, std::size_t toOffset, const void* from, std::size_t length)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&to) + toOffset, from, length);
}

[[nodiscard]] inline const unsigned char* QuoteData(const MarketInfo& quote)
{
    return reinterpret_cast<const unsigned char*>(&quote);
}

// Within (-1e-8, 1e-8).
[[nodiscard]] inline bool IsNearZero(double value)
{
    return value > -1e-8 && value < 1e-8;
}

} // namespace pxr9::marketdata
