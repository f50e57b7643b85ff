#pragma once
// The commands a receiver accepts and the size of each command's record. A record is either fixed
// (exactly headerSize bytes) or a header followed by a counted array: the count is read from the
// header and the payload must hold exactly headerSize + count * itemSize bytes.

#include "platform/net/Frame.h"

#include <cstdint>
#include <map>
#include <span>

namespace pxr9::net {

struct RecordShape
{
    enum class CountWidth
    {
        UInt16,
        Int32, // a negative count is a malformed record
    };

    std::uint32_t headerSize = 0;
    std::uint32_t itemSize = 0;    // 0: a fixed record
    std::uint32_t countOffset = 0; // where the item count sits inside the header
    CountWidth countWidth = CountWidth::Int32;
    std::uint32_t maxCount = 0; // larger counts are malformed

    [[nodiscard]] static RecordShape Fixed(std::uint32_t size);
    [[nodiscard]] static RecordShape Counted(std::uint32_t headerSize, std::uint32_t countOffset, CountWidth width,
                                             std::uint32_t itemSize, std::uint32_t maxCount);
};

class FrameSchema final
{
public:
    void Add(std::uint16_t command, RecordShape shape);

    [[nodiscard]] bool Knows(std::uint16_t command) const { return m_shapes.contains(command); }
    // None when the payload is a well-formed record of the command; else the reason.
    [[nodiscard]] FrameError Check(std::uint16_t command, std::span<const std::uint8_t> payload) const;

private:
    std::map<std::uint16_t, RecordShape> m_shapes;
};

} // namespace pxr9::net
