#pragma once
// What the message system holds at one moment: registered windows, running timers and queued
// messages. A program that runs for days keeps these flat; long runs read them to prove it.

#include <cstddef>

namespace pxr9::core {

struct MessageSystemLoad
{
    std::size_t windows = 0;
    std::size_t timers = 0;
    std::size_t queued = 0;
};

// Thread-safe; takes the message system's lock for the moment of reading.
[[nodiscard]] MessageSystemLoad GetMessageSystemLoad();

} // namespace pxr9::core
