// Feeds arbitrary bytes to the GIF decoder: open, decode every frame (bounded), rewind once and
// compose the canvas both ways. Any out-of-bounds access or hang is a failure.

#include "ui/GifDecode.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int kMaxFrames = 256;
    auto state = GifCreateState();
    if (!GifOpen(*state, std::span<const std::uint8_t>(data, size))) {
        return 0;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int frame = 0; frame < kMaxFrames && GifNextFrame(*state) > 0; ++frame) {
        }
        GifRewind(*state);
    }
    (void)GifComposePixels(*state, true);
    (void)GifComposePixels(*state, false);
    return 0;
}
