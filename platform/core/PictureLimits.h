#pragma once
// How large a picture any decoder of the tree accepts. Pictures come from outside (downloaded
// banners and advertisements, pictures a user drops into the skin folders), and a few kilobytes of
// hostile file can claim a huge canvas or thousands of frames: a decoder refuses such a picture,
// logs it and draws nothing rather than allocate without bound.

#include <cstdint>

namespace pxr9::core {

// Pixels of one frame (or one still picture).
inline constexpr std::int64_t kMaxPicturePixels = 2048LL * 2048LL;
// Frames an animation may keep.
inline constexpr std::int64_t kMaxPictureFrames = 512;
// Bytes all kept frames of one picture may take, at four bytes a pixel.
inline constexpr std::int64_t kMaxDecodedPictureBytes = 64LL << 20;

// True when `frames` frames of width x height fit every limit above.
[[nodiscard]] constexpr bool FitsPictureLimits(std::int64_t width, std::int64_t height, std::int64_t frames = 1)
{
    if (width < 0 || height < 0 || frames < 0 || frames > kMaxPictureFrames)
        return false;
    const std::int64_t pixels = width * height; // both at most 65535 in every format read here
    return pixels <= kMaxPicturePixels && pixels * 4 * frames <= kMaxDecodedPictureBytes;
}

} // namespace pxr9::core
