#pragma once
// One frame of the framed wire protocol shared by the feed and gateway stand-ins and the local
// broker. On the wire, little-endian:
//   u32 length    the whole frame in bytes, this header included (at least kFrameHeaderSize)
//   u16 command   command code; the receiver's FrameSchema names the codes it knows
//   u32 sequence  the sender's running frame number on this connection, from 1
//   payload       the packed record of the command (length - kFrameHeaderSize bytes)

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pxr9::net {

inline constexpr std::size_t kFrameHeaderSize = 10;

struct Frame
{
    std::uint16_t command = 0;
    std::uint32_t sequence = 0;
    std::vector<std::uint8_t> payload;
};

// Why a frame was rejected. Every error closes the connection that carried it.
enum class FrameError
{
    None,
    TooShort,        // the length field is below the header size
    TooLarge,        // the length field exceeds the receiver's limit
    UnknownCommand,  // the command code is not in the receiver's schema
    WrongRecordSize, // the payload does not have the size the command's record needs
};

[[nodiscard]] std::string_view FrameErrorText(FrameError error);

// The bytes of one frame.
[[nodiscard]] std::vector<std::uint8_t> EncodeFrame(std::uint16_t command, std::uint32_t sequence,
                                                    std::span<const std::uint8_t> payload);

} // namespace pxr9::net
