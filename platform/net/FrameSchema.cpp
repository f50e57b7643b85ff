/*
 * Describes record sizes and checks payloads against them. Fixed() and Counted() build the shapes,
 * Add() files them by command, and Check() compares a payload with the shape found. An itemSize of
 * 0 is what tells Check() that a record has no count to read.
 */
#include "platform/net/FrameSchema.h"

#include "platform/net/LittleEndian.h"

#include <cassert>

namespace pxr9::net {

RecordShape RecordShape::Fixed(std::uint32_t size)
{
    RecordShape shape;
    shape.headerSize = size;
    return shape;
}

RecordShape RecordShape::Counted(std::uint32_t headerSize, std::uint32_t countOffset, CountWidth width,
                                 std::uint32_t itemSize, std::uint32_t maxCount)
{
    assert(itemSize > 0);
    assert(countOffset + (width == CountWidth::UInt16 ? 2u : 4u) <= headerSize);
    RecordShape shape;
    shape.headerSize = headerSize;
    shape.itemSize = itemSize;
    shape.countOffset = countOffset;
    shape.countWidth = width;
    shape.maxCount = maxCount;
    return shape;
}

void FrameSchema::Add(std::uint16_t command, RecordShape shape)
{
    // Adding a command again replaces its shape.
    m_shapes[command] = shape;
}

FrameError FrameSchema::Check(std::uint16_t command, std::span<const std::uint8_t> payload) const
{
    const auto found = m_shapes.find(command);
    if (found == m_shapes.end())
        return FrameError::UnknownCommand;
    const RecordShape& shape = found->second;
    // The count lies inside the header, so this test must come before it is read.
    if (payload.size() < shape.headerSize)
        return FrameError::WrongRecordSize;
    if (shape.itemSize == 0)
        return payload.size() == shape.headerSize ? FrameError::None : FrameError::WrongRecordSize;

    // Signed 64 bits hold both widths, so a negative count stays negative for the range test.
    std::int64_t count = 0;
    if (shape.countWidth == RecordShape::CountWidth::UInt16)
        count = LoadLittleEndian<std::uint16_t>(payload.data() + shape.countOffset);
    else
        count = LoadLittleEndian<std::int32_t>(payload.data() + shape.countOffset);
    if (count < 0 || count > shape.maxCount)
        return FrameError::WrongRecordSize;
    // An 8-byte header with three 8-byte items needs exactly 8 + 3 * 8 = 32 bytes.
    const std::uint64_t expected = shape.headerSize + static_cast<std::uint64_t>(count) * shape.itemSize;
    return payload.size() == expected ? FrameError::None : FrameError::WrongRecordSize;
}

} // namespace pxr9::net
