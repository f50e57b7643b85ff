#pragma once
// Builds the contiguous block of a watch-list quotes request: the ZiXuanRequest header followed by
// its code pairs, as IKDataInterface::ReqZiXuan reads it.

#include "outside/barfetch/KDataRecords.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pxr9::barfetch {

class ZiXuanRequestBuffer final
{
public:
    // Up to 65,535 pairs fit the record's 16-bit count; further pairs are not taken.
    ZiXuanRequestBuffer(std::int32_t requestId, std::span<const ZiXuanCodePair> pairs);

    [[nodiscard]] const ZiXuanRequest* Get() const { return reinterpret_cast<const ZiXuanRequest*>(m_block.data()); }
    [[nodiscard]] std::size_t SizeInBytes() const { return m_block.size(); }

private:
    std::vector<std::uint8_t> m_block;
};

} // namespace pxr9::barfetch
