/*
 * Names frame errors for log and close texts, and builds the bytes of an outgoing frame: a fixed
 * header followed by the payload, copied unchanged.
 */
#include "platform/net/Frame.h"

#include "platform/net/LittleEndian.h"

#include <algorithm>

namespace pxr9::net {

std::string_view FrameErrorText(FrameError error)
{
    switch (error) {
    case FrameError::None:
        return "no error";
    case FrameError::TooShort:
        return "frame shorter than its header";
    case FrameError::TooLarge:
        return "frame larger than allowed";
    case FrameError::UnknownCommand:
        return "unknown command code";
    case FrameError::WrongRecordSize:
        return "record of the wrong size";
    }
    return "unknown frame error";
}

std::vector<std::uint8_t> EncodeFrame(std::uint16_t command, std::uint32_t sequence,
                                      std::span<const std::uint8_t> payload)
{
    // The length field counts the header too: a 5-byte payload gives 15 bytes, with length 15 at
    // offset 0, command at 4, sequence at 6 and payload from 10.
    std::vector<std::uint8_t> bytes(kFrameHeaderSize + payload.size());
    StoreLittleEndian<std::uint32_t>(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    StoreLittleEndian<std::uint16_t>(bytes.data() + 4, command);
    StoreLittleEndian<std::uint32_t>(bytes.data() + 6, sequence);
    std::copy(payload.begin(), payload.end(), bytes.begin() + kFrameHeaderSize);
    return bytes;
}

} // namespace pxr9::net
