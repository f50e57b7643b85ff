/*
 * Lays out header and pairs in one byte vector, copying the caller's pairs during construction.
 */
#include "outside/barfetch/ZiXuanRequestBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pxr9::barfetch {

ZiXuanRequestBuffer::ZiXuanRequestBuffer(std::int32_t requestId, std::span<const ZiXuanCodePair> pairs)
{
    // Capped before the cast so that nCount matches the pairs stored; 65,536 would otherwise wrap
    // to 0.
    const std::size_t count = std::min<std::size_t>(pairs.size(), std::numeric_limits<std::uint16_t>::max());
    m_block.resize(sizeof(ZiXuanRequest) + count * sizeof(ZiXuanCodePair));
    ZiXuanRequest header{};
    header.nRequestId = requestId;
    header.nCount = static_cast<std::uint16_t>(count);
    std::memcpy(m_block.data(), &header, sizeof header);
    // An empty span may hold a null pointer, which memcpy must not receive.
    if (count > 0)
        std::memcpy(m_block.data() + sizeof header, pairs.data(), count * sizeof(ZiXuanCodePair));
}

} // namespace pxr9::barfetch
