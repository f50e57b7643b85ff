/*
 * Decodes GIF data in memory, one frame at a time, onto a canvas of 32-bit pixels. GifOpen checks
 * the header and allocates the canvas; each GifNextFrame then walks the blocks, keeps a graphic
 * control extension for the image after it, undoes the previous image as its disposal asks, and
 * draws the next one through the LZW decoder. GifComposePixels hands out a copy of the canvas, and
 * GifRewind starts again at the first block. All progress is held in GifDecodeState, which refers
 * to the caller's bytes without copying them, so they must outlive the decoding.
 */
#include "ui/GifDecode.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
// Drawn pixels carry this alpha and cleared ones are 0, which is how GifComposePixels tells them
// apart.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// Interlaced images write their rows in four passes: start row offset and row step of each.
constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};

std::optional<std::uint8_t> ReadByte(GifDecodeState& state)
{
    if (state.readPos >= state.data.size()) {
        return std::nullopt;
    }
    return state.data[state.readPos++];
}

std::optional<int> ReadWord(GifDecodeState& state)
{
    const auto low = ReadByte(state);
    const auto high = ReadByte(state);
    if (!low || !high) {
        return std::nullopt;
    }
    // The low byte comes first: 0x2C, 0x01 gives 0x012C, which is 300.
    return *low | (*high << 8);
}

// Reads a colour table of 2^(exponent) RGB entries; empty when the data ends inside it.
std::vector<std::uint32_t> ReadColourTable(GifDecodeState& state, int exponent)
{
    const std::size_t count = std::size_t{1} << exponent;
    // The position is clamped to the size so that the unsigned subtraction cannot wrap. An
    // exponent of 8 needs 256 * 3 = 768 bytes; if they are not there, the position goes to the end
    // and later reads fail too.
    if (state.data.size() - std::min(state.readPos, state.data.size()) < count * 3) {
        state.readPos = state.data.size();
        return {};
    }
    std::vector<std::uint32_t> colours(count);
    for (auto& colour : colours) {
        const std::uint32_t red = state.data[state.readPos];
        const std::uint32_t green = state.data[state.readPos + 1];
        const std::uint32_t blue = state.data[state.readPos + 2];
        colour = (red << 16) | (green << 8) | blue;
        state.readPos += 3;
    }
    return colours;
}

// Skips data sub-blocks up to and including the zero-length terminator (or to the end of data).
void SkipSubBlocks(GifDecodeState& state)
{
    while (const auto length = ReadByte(state)) {
        if (*length == 0) {
            return;
        }
        // A length that reaches past the data is cut to its end, where the next read ends the
        // loop.
        state.readPos = std::min(state.data.size(), state.readPos + *length);
    }
}

void ClearCanvas(GifDecodeState& state)
{
    std::fill(state.canvas.begin(), state.canvas.end(), 0u);
}

// Does no bounds check of its own: the rectangle must already be clipped to the screen, as
// ClipToScreen does, and both buffers must have the canvas size.
void CopyRect(const std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& to, int width, const GifRect& rect)
{
    for (int row = rect.top; row < rect.bottom; ++row) {
        const auto offset = static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        std::copy(from.begin() + static_cast<std::ptrdiff_t>(offset + rect.left),
                  from.begin() + static_cast<std::ptrdiff_t>(offset + rect.right),
                  to.begin() + static_cast<std::ptrdiff_t>(offset + rect.left));
    }
}

// Leaves only the root codes defined. In prefix, -1 ends a string and -2 marks a code without an
// entry, which also covers the clear and end codes. A minimum code size of 8 gives clear code 256,
// end code 257, first free code 258, width 9 and limit 512.
void ResetCodeTable(GifDecodeState& state)
{
    for (int code = 0; code < GifDecodeState::kMaxCodes; ++code) {
        const bool root = code < state.clearCode;
        state.prefix[code] = static_cast<std::int16_t>(root ? -1 : -2);
        state.suffix[code] = static_cast<std::uint8_t>(root ? code : 0);
        state.firstByte[code] = static_cast<std::uint8_t>(root ? code : 0);
    }
    state.nextCode = state.endCode + 1;
    state.codeWidth = state.minimumCodeSize + 1;
    state.codeLimit = 1 << state.codeWidth;
}

// The next code, least significant bit first across the data sub-blocks; none when the image data
// has ended (a zero-length sub-block or the end of the file).
std::optional<int> ReadCode(GifDecodeState& state)
{
    while (state.bitCount < state.codeWidth) {
        if (state.dataEnded) {
            return std::nullopt;
        }
        if (state.subBlockLeft == 0) {
            const auto length = ReadByte(state);
            if (!length || *length == 0) {
                // Besides ending the codes, this flag tells GifDecodeImage that the terminator has
                // already been consumed.
                state.dataEnded = true;
                return std::nullopt;
            }
            state.subBlockLeft = *length;
        }
        const auto byte = ReadByte(state);
        if (!byte) {
            state.dataEnded = true;
            return std::nullopt;
        }
        --state.subBlockLeft;
        // New bytes go above the bits still waiting. At most 11 bits are left when a code of up to
        // 12 is wanted, so the buffer holds no more than 19.
        state.bitBuffer |= static_cast<std::uint32_t>(*byte) << state.bitCount;
        state.bitCount += 8;
    }
    const int code = static_cast<int>(state.bitBuffer & ((1u << state.codeWidth) - 1));
    state.bitBuffer >>= state.codeWidth;
    state.bitCount -= state.codeWidth;
    return code;
}

void NextRow(GifDecodeState& state)
{
    const GifRect& frame = state.frame;
    if (!state.interlaced) {
        ++state.y;
        state.complete = state.y >= frame.bottom;
        return;
    }
    state.y += kPassStep[state.pass];
    // A low image can have passes without rows, so this loops: with one row, the passes starting
    // at 4, 2 and 1 are all skipped and the image is complete. Ten rows come in the order 0, 8, 4,
    // 2, 6, 1, 3, 5, 7, 9.
    while (state.y >= frame.bottom) {
        if (++state.pass > 3) {
            state.complete = true;
            return;
        }
        state.y = frame.top + kPassStart[state.pass];
    }
}

// Writes one pixel of the image at the decoding position and moves on; pixels past the image's
// last row, and transparent ones, change nothing.
void GifPutPixel(GifDecodeState& state, std::uint8_t index)
{
    if (state.complete) {
        return;
    }
    const bool transparentPixel = state.transparency && index == state.transparentIndex;
    // A pixel that fails a test here still moves the position below, so the rest of the image
    // stays aligned.
    if (!transparentPixel && index < state.frameColours.size() && state.x < state.width && state.y < state.height) {
        const auto offset = static_cast<std::size_t>(state.y) * static_cast<std::size_t>(state.width) +
                            static_cast<std::size_t>(state.x);
        state.canvas[offset] = kOpaque | state.frameColours[index];
    }
    if (++state.x >= state.frame.right) {
        state.x = state.frame.left;
        NextRow(state);
    }
}

void WriteString(GifDecodeState& state, int code)
{
    int depth = 0;
    // The prefix chain runs from the last pixel of the string to the first, so it is stacked and
    // then written in reverse. The depth limit keeps the loop finite.
    while (code >= 0 && depth < GifDecodeState::kMaxCodes) {
        state.stack[depth++] = state.suffix[code];
        code = state.prefix[code];
    }
    while (depth > 0) {
        GifPutPixel(state, state.stack[--depth]);
    }
}

// Runs the LZW data of one image through GifPutPixel until its end code, the end of its data, or
// an impossible code.
void DecodeLzw(GifDecodeState& state)
{
    int previous = -1;
    while (const auto read = ReadCode(state)) {
        const int code = *read;
        if (code == state.clearCode) {
            ResetCodeTable(state);
            previous = -1;
            continue;
        }
        if (code == state.endCode) {
            return;
        }
        const bool defined = state.prefix[code] != -2;
        // The first code after a clear must already be defined and adds no entry, since there is
        // no previous string to extend.
        if (previous < 0) {
            if (!defined) {
                return;
            }
        } else {
            if (!defined && code != state.nextCode) {
                return;
            }
            // A full table takes no further entries; decoding goes on with those it has until a
            // clear code comes.
            if (state.nextCode < GifDecodeState::kMaxCodes) {
                const int entry = state.nextCode++;
                state.prefix[entry] = static_cast<std::int16_t>(previous);
                // A code equal to nextCode names the very entry being added: the previous string
                // followed by its own first byte. With minimum code size 2, the codes 1 and then 6
                // after a clear give the pixels 1, 1, 1.
                state.suffix[entry] = defined ? state.firstByte[code] : state.firstByte[previous];
                state.firstByte[entry] = state.firstByte[previous];
                // The width grows as soon as the next free code no longer fits: once entry 511 is
                // filled, codes are read with 10 bits. It stays at 12 from there on, even when the
                // table is full.
                if (state.nextCode >= state.codeLimit && state.codeWidth < 12) {
                    ++state.codeWidth;
                    state.codeLimit <<= 1;
                }
            }
        }
        WriteString(state, code);
        previous = code;
        if (state.complete) {
            return;
        }
    }
}

void DisposePreviousFrame(GifDecodeState& state)
{
    if (state.previousDisposal == 2) {
        ClearCanvas(state);
    } else if (state.previousDisposal == 3) {
        // Brings back what GifDecodeImage saved just before it drew the previous image, which
        // works only while previousFrame still holds that image's rectangle.
        CopyRect(state.restoreBuffer, state.canvas, state.width, state.previousFrame);
    }
}

GifRect ClipToScreen(const GifDecodeState& state, int left, int top, int width, int height)
{
    GifRect rect;
    rect.left = std::min(left, state.width);
    rect.top = std::min(top, state.height);
    // The outer std::max keeps the rectangle from turning inside out: on a screen 100 wide, an
    // image at 120 with width 50 becomes 100 to 100, which is empty.
    rect.right = std::max(rect.left, std::min(left + width, state.width));
    rect.bottom = std::max(rect.top, std::min(top + height, state.height));
    return rect;
}

// Decodes the image whose separator has just been read. False when the data ends inside its
// descriptor or colour table.
bool GifDecodeImage(GifDecodeState& state)
{
    const auto left = ReadWord(state);
    const auto top = ReadWord(state);
    const auto width = ReadWord(state);
    const auto height = ReadWord(state);
    const auto packed = ReadByte(state);
    // One test covers all five reads: the position never goes back, so if this byte was there, the
    // words before it were too.
    if (!packed) {
        return false;
    }
    state.interlaced = (*packed & 0x40) != 0;
    if (*packed & 0x80) {
        state.frameColours = ReadColourTable(state, (*packed & 7) + 1);
        if (state.frameColours.empty()) {
            return false;
        }
    } else {
        state.frameColours = state.globalColours;
    }
    // The pending values belong to this image and are fixed here; GifNextFrame clears them once
    // the image is done.
    state.transparency = state.pendingTransparency;
    state.transparentIndex = state.pendingTransparentIndex;
    state.disposal = state.pendingDisposal;

    const auto minimumCodeSize = ReadByte(state);
    if (!minimumCodeSize) {
        return false;
    }
    if (state.frameColours.empty() || *minimumCodeSize < 2 || *minimumCodeSize > 11) {
        // No colour table to draw with, or a code size no encoder writes: the image is skipped.
        SkipSubBlocks(state);
        // A skipped image still counts as a frame with its delay. The canvas and previousDisposal
        // stay as they are, so the image before it is undone when the next one is drawn.
        return true;
    }

    // This must come before previousFrame is overwritten, as it needs the old rectangle, and
    // before the copy for disposal 3, which has to save the canvas as this image finds it.
    DisposePreviousFrame(state);
    // Pixels are walked over the image's own rectangle; only those on the screen are written.
    state.frame = GifRect{*left, *top, *left + *width, *top + *height};
    state.previousFrame = ClipToScreen(state, *left, *top, *width, *height);
    if (state.disposal == 3) {
        CopyRect(state.canvas, state.restoreBuffer, state.width, state.previousFrame);
    }

    state.minimumCodeSize = *minimumCodeSize;
    state.clearCode = 1 << state.minimumCodeSize;
    state.endCode = state.clearCode + 1;
    ResetCodeTable(state);
    state.subBlockLeft = 0;
    state.dataEnded = false;
    state.bitBuffer = 0;
    state.bitCount = 0;
    state.pass = 0;
    state.x = state.frame.left;
    state.y = state.frame.top;
    // An image without rows or columns is complete from the start, so stray pixel data cannot draw
    // anything.
    state.complete = *width == 0 || *height == 0;

    DecodeLzw(state);
    // When the data has ended, the terminator is already behind the position, and skipping again
    // would swallow the blocks that follow. Otherwise decoding stopped early, at an end code, a
    // bad code or the last row.
    if (!state.dataEnded) {
        // The rest of the current sub-block, then any further ones up to the terminator.
        state.readPos = std::min(state.data.size(), state.readPos + static_cast<std::size_t>(state.subBlockLeft));
        SkipSubBlocks(state);
    }
    state.previousDisposal = state.disposal;
    return true;
}

void ReadGraphicControl(GifDecodeState& state)
{
    const auto size = ReadByte(state);
    if (size && *size >= 4 && state.readPos + 4 <= state.data.size()) {
        const std::uint8_t packed = state.data[state.readPos];
        state.pendingDelay = state.data[state.readPos + 1] | (state.data[state.readPos + 2] << 8);
        state.pendingTransparentIndex = state.data[state.readPos + 3];
        state.pendingTransparency = (packed & 1) != 0;
        // A packed byte of 0x09 means transparency on (bit 0) and disposal 2 (bits 2 to 4).
        state.pendingDisposal = (packed >> 2) & 7;
        state.readPos += *size;
    }
    SkipSubBlocks(state);
}

void ClearPendingControl(GifDecodeState& state)
{
    state.pendingTransparency = false;
    state.pendingTransparentIndex = 0;
    state.pendingDelay = 0;
    state.pendingDisposal = 0;
}

} // namespace

std::unique_ptr<GifDecodeState> GifCreateState()
{
    auto state = std::make_unique<GifDecodeState>();
    GifResetState(*state);
    return state;
}

void GifResetState(GifDecodeState& state)
{
    GifFreeResources(state);
    state.version = 0;
    state.data = {};
    state.open = false;
    state.readPos = 0;
    state.firstBlockPos = 0;
    state.width = 0;
    state.height = 0;
    state.backgroundIndex = 0;
    state.globalColours.clear();
    state.frameColours.clear();
    ClearPendingControl(state);
    state.transparency = false;
    state.frame = {};
    state.previousFrame = {};
    state.disposal = 0;
    state.previousDisposal = 0;
    state.pass = 0;
    state.x = 0;
    state.y = 0;
    state.complete = false;
    // These three values fit together (1 << 8 is 256, plus one for the end code) and must be set
    // before ResetCodeTable, which builds the table from them.
    state.minimumCodeSize = 8;
    state.clearCode = 256;
    state.endCode = 257;
    ResetCodeTable(state);
}

void GifFreeResources(GifDecodeState& state)
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::uint32_t>().swap(state.canvas);
    std::vector<std::uint32_t>().swap(state.restoreBuffer);
}

bool GifOpen(GifDecodeState& state, std::span<const std::uint8_t> data)
{
    GifResetState(state);
    constexpr std::size_t kHeaderSize = 13;
    if (data.size() < kHeaderSize) {
        return false;
    }
    auto lower = [&](std::size_t i) { return static_cast<char>(std::tolower(data[i])); };
    if (lower(0) != 'g' || lower(1) != 'i' || lower(2) != 'f' || data[3] != '8' || (data[4] != '7' && data[4] != '9') ||
        lower(5) != 'a') {
        return false;
    }
    state.data = data;
    state.version = data[4] == '7' ? 87 : 89;
    state.width = data[6] | (data[7] << 8);
    state.height = data[8] | (data[9] << 8);
    const std::uint8_t packed = data[10];
    state.backgroundIndex = data[11];
    // The product is taken in 64 bits, because 65535 * 65535 does not fit an int. The check stands
    // before the buffers are allocated, so a header alone cannot ask for too much memory.
    if (static_cast<std::int64_t>(state.width) * state.height > GifDecodeState::kMaxPixels) {
        state.data = {};
        return false;
    }
    state.readPos = kHeaderSize;
    if (packed & 0x80) {
        state.globalColours = ReadColourTable(state, (packed & 7) + 1);
        if (state.globalColours.empty()) {
            state.data = {};
            return false;
        }
    }
    // GifRewind returns to this point, so the header and the global colour table are read only
    // once.
    state.firstBlockPos = state.readPos;
    const auto pixels = static_cast<std::size_t>(state.width) * static_cast<std::size_t>(state.height);
    state.canvas.assign(pixels, 0u);
    state.restoreBuffer.assign(pixels, 0u);
    // Set only when everything has succeeded; until then GifNextFrame returns -1 and GifRewind
    // does nothing.
    state.open = true;
    return true;
}

int GifNextFrame(GifDecodeState& state)
{
    if (!state.open) {
        return -1;
    }
    while (const auto introducer = ReadByte(state)) {
        if (*introducer == kExtensionIntroducer) {
            const auto label = ReadByte(state);
            if (!label) {
                break;
            }
            if (*label == kGraphicControlLabel) {
                ReadGraphicControl(state);
            } else {
                SkipSubBlocks(state);
            }
            continue;
        }
        // Any other introducer, the trailer included, ends the animation, as does an image cut off
        // in its descriptor or colour table.
        if (*introducer != kImageSeparator || !GifDecodeImage(state)) {
            break;
        }
        // Read before the pending values are cleared. A delay of 0 becomes 1, so a frame's result
        // is positive and -1 is left for the end.
        const int delay = std::max(state.pendingDelay, 1);
        ClearPendingControl(state);
        return delay;
    }
    // With the position at the end, further calls also return -1 until GifRewind.
    state.readPos = state.data.size();
    return -1;
}

void GifRewind(GifDecodeState& state)
{
    if (!state.open) {
        return;
    }
    state.readPos = state.firstBlockPos;
    // Without this the first image of the new round would begin by undoing the last one of the
    // round before.
    state.disposal = 0;
    state.previousDisposal = 0;
    state.previousFrame = {};
    ClearPendingControl(state);
    ClearCanvas(state);
}

std::uint32_t GifBackgroundColour(const GifDecodeState& state)
{
    if (state.backgroundIndex < static_cast<int>(state.globalColours.size())) {
        return state.globalColours[static_cast<std::size_t>(state.backgroundIndex)];
    }
    // Without a global table, or with an index outside it, the background is black; the alpha byte
    // is left to the caller.
    return 0;
}

std::vector<std::uint32_t> GifComposePixels(const GifDecodeState& state, bool transparent)
{
    // Works on a copy, because the canvas has to keep its undrawn pixels at 0 for the frames to
    // come.
    std::vector<std::uint32_t> pixels = state.canvas;
    if (!transparent) {
        const std::uint32_t background = kOpaque | GifBackgroundColour(state);
        for (auto& pixel : pixels) {
            if ((pixel & kOpaque) == 0) {
                pixel = background;
            }
        }
    }
    return pixels;
}
