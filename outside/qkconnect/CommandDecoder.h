#pragma once
// Turns the payload of a trade-server frame into its command object. Knows every command code the
// trade server sends (the login answer excepted, which is no queued command: QkConSession reads it
// itself) and the head size of each, from which the frame schema of the trade channel is built.

#include "outside/qkconnect/Command.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pxr9::qkconnect {

// The command of a payload; null with the reason in error when the code is unknown or the payload
// does not decode completely.
[[nodiscard]] std::unique_ptr<CCommand> DecodeCommand(std::uint16_t code, std::span<const std::uint8_t> payload,
                                                      std::string& error);

struct CommandShape
{
    std::uint16_t code = 0;
    std::size_t headSize = 0; // bytes of the head records, the envelope included
};

// Every command code DecodeCommand knows, with its head size.
[[nodiscard]] const std::vector<CommandShape>& KnownCommandShapes();

} // namespace pxr9::qkconnect
