#pragma once
// The GIF decoder: plain functions over a state record that decode a GIF87a or GIF89a file held in
// memory frame by frame onto a canvas of the logical screen's size. It uses nothing but the
// standard library, so the fuzz target links it alone.
//
// Model. The canvas holds one 32-bit pixel per logical-screen pixel, 0xAARRGGBB with alpha 255 for
// a pixel some frame has written and 0 for one no frame has written (or a disposal cleared). Each
// image is drawn through its own colour table (local, else global) and its own transparency (from
// the graphic control extension that precedes it, if any), then disposed of as the next image
// asks. Damaged data never reads outside the file: a frame whose data ends early simply stops.

#include "platform/core/PictureLimits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A rectangle on the logical screen; right and bottom lie just outside it.
struct GifRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct GifDecodeState
{
    static constexpr int kMaxCodes = 4096;
    // Logical screens above this many pixels are refused (a damaged header must not allocate
    // gigabytes): the limit every picture decoder of the tree keeps.
    static constexpr std::int64_t kMaxPixels = pxr9::core::kMaxPicturePixels;

    int version = 0; // 87 or 89 once a file is open

    // The file (owned by the caller) and where reading stands; no read position while no file is
    // open.
    std::span<const std::uint8_t> data;
    bool open = false;
    std::size_t readPos = 0;
    std::size_t firstBlockPos = 0;

    // Logical screen.
    int width = 0;
    int height = 0;
    int backgroundIndex = 0;
    std::vector<std::uint32_t> globalColours; // 0x00RRGGBB; empty without a global table
    std::vector<std::uint32_t> canvas;        // width x height, 0xAARRGGBB
    std::vector<std::uint32_t> restoreBuffer; // canvas copy for disposal method 3

    // The graphic control extension waiting for the next image.
    bool pendingTransparency = false;
    int pendingTransparentIndex = 0;
    int pendingDelay = 0;
    int pendingDisposal = 0;

    // The image being decoded.
    std::vector<std::uint32_t> frameColours;
    bool transparency = false;
    int transparentIndex = 0;
    GifRect frame;
    GifRect previousFrame;
    int disposal = 0;
    int previousDisposal = 0;
    bool interlaced = false;
    int pass = 0; // 0..3; the frame is complete when `complete` is set
    int x = 0;
    int y = 0;
    bool complete = false;

    // LZW.
    int minimumCodeSize = 0;
    int clearCode = 256;
    int endCode = 257;
    int nextCode = 258;
    int codeWidth = 9;
    int codeLimit = 512;
    int subBlockLeft = 0;
    bool dataEnded = false;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    std::array<std::int16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes> firstByte{};
    std::array<std::uint8_t, kMaxCodes> stack{};
};

// A new state, reset.
[[nodiscard]] std::unique_ptr<GifDecodeState> GifCreateState();
// No file open, no canvas, disposal methods 0, code table and decoding position cleared.
void GifResetState(GifDecodeState& state);
// Frees the canvas and the restore buffer.
void GifFreeResources(GifDecodeState& state);
// Checks the signature ("gif87a" or "gif89a", any case), reads the logical screen and the global
// colour table and makes the canvas. The data must outlive the state's use of it.
bool GifOpen(GifDecodeState& state, std::span<const std::uint8_t> data);
// Decodes the next image onto the canvas; answers its delay in hundredths of a second (at least
// 1), or -1 when the data has no further image.
int GifNextFrame(GifDecodeState& state);
// Back to the first image: the canvas is cleared and disposal starts afresh.
void GifRewind(GifDecodeState& state);
// The background colour of the logical screen (0x00RRGGBB; black without a global table).
[[nodiscard]] std::uint32_t GifBackgroundColour(const GifDecodeState& state);
// The canvas as premultiplied 32-bit pixels, top-down rows: with `transparent`, unwritten pixels
// stay transparent (0); without, they take the background colour and every pixel is opaque.
[[nodiscard]] std::vector<std::uint32_t> GifComposePixels(const GifDecodeState& state, bool transparent);
