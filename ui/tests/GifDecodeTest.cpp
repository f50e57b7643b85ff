/*
 * Checks the GIF decoder against small files built in memory, so that the expected pixels can be
 * worked out by hand. A test describes frames, has GifBuilder turn them into bytes, opens them
 * through OpenGif and then steps with GifNextFrame, reading the canvas after a step. GifNextFrame
 * returns the frame's delay in hundredths of a second, or -1 when there is nothing more to show.
 * The canvas carries over from one frame to the next, so the order of the steps matters.
 */
#include "ui/GifDecode.h"
#include "testsupport/GifBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pxr9::ui::testing::GifBuilder;
using pxr9::ui::testing::GifFrameSpec;
using pxr9::ui::testing::SolidFrame;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Alpha bits of a written pixel. Canvas pixels that no frame has written, or that were cleared,
// read as plain 0, which keeps them distinct from opaque black.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// Keeps the file's bytes beside the decoder state for as long as the state is used, so a test can
// step through frames without managing the buffer itself.
struct OpenGif
{
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<GifDecodeState> state = GifCreateState();

    explicit OpenGif(std::vector<std::uint8_t> data) : bytes(std::move(data)) {}
    bool Open() { return GifOpen(*state, bytes); }
    // Row-major lookup with no bounds check: x and y must lie inside the logical screen, and Open
    // must have succeeded.
    [[nodiscard]] std::uint32_t At(int x, int y) const
    {
        return state->canvas[static_cast<std::size_t>(y * state->width + x)];
    }
};

// Works on its own copy of the frame, so one spec can be reused. Leaving out the last argument
// means the frame has no transparent index.
GifFrameSpec WithControl(GifFrameSpec frame, int delay, int disposal = 0, std::optional<int> transparent = {})
{
    frame.delay = delay;
    frame.disposal = disposal;
    frame.transparentIndex = transparent;
    return frame;
}

TEST(GifDecode, SignatureDecidesWhetherAFileOpens)
{
    struct Case
    {
        const char* name;
        std::string signature;
        bool opens;
        int version;
    };
    const Case cases[] = {
        {"gif89a", "GIF89a", true, 89},
        {"gif87a", "GIF87a", true, 87},
        {"lower case", "gif89a", true, 89},
        {"unknown version", "GIF88a", false, 0},
        {"not a gif", "PNG\x0D\x0A\x1A", false, 0},
    };
    // A refused signature must also leave the version at 0.
    for (const Case& c : cases) {
        OpenGif gif(GifBuilder(2, 2, {kRed, kGreen}, c.signature).Frame(SolidFrame(0, 0, 2, 2, 1)).Build());
        EXPECT_EQ(gif.Open(), c.opens) << c.name;
        EXPECT_EQ(gif.state->version, c.version) << c.name;
    }
    // A valid signature with no screen descriptor behind it. Asking for a frame after the failed
    // open has to give -1.
    OpenGif tooShort({'G', 'I', 'F', '8', '9', 'a'});
    EXPECT_FALSE(tooShort.Open());
    EXPECT_EQ(GifNextFrame(*tooShort.state), -1);
}

TEST(GifDecode, DecodesPixelsThroughTheGlobalTable)
{
    GifFrameSpec frame;
    frame.width = 3;
    frame.height = 2;
    // The second row mirrors the first, so reading the wrong row shows up: (0, 1) is the fourth
    // pixel, index 2, blue.
    frame.pixels = {0, 1, 2, 2, 1, 0};
    OpenGif gif(GifBuilder(3, 2, {kRed, kGreen, kBlue}).Frame(frame).Build());
    ASSERT_TRUE(gif.Open());
    EXPECT_EQ(GifNextFrame(*gif.state), 1); // no control extension: the shortest delay
    EXPECT_EQ(gif.At(0, 0), kOpaque | kRed);
    EXPECT_EQ(gif.At(1, 0), kOpaque | kGreen);
    EXPECT_EQ(gif.At(2, 0), kOpaque | kBlue);
    EXPECT_EQ(gif.At(0, 1), kOpaque | kBlue);
    EXPECT_EQ(GifNextFrame(*gif.state), -1);
}

TEST(GifDecode, DelaysComeInHundredthsAndRewindStartsAgain)
{
    OpenGif gif(GifBuilder(2, 2, {kRed, kGreen})
                    .Frame(WithControl(SolidFrame(0, 0, 2, 2, 0), 10))
                    .Frame(WithControl(SolidFrame(0, 0, 2, 2, 1), 0))
                    .Build());
    ASSERT_TRUE(gif.Open());
    EXPECT_EQ(GifNextFrame(*gif.state), 10);
    EXPECT_EQ(gif.At(0, 0), kOpaque | kRed);
    EXPECT_EQ(GifNextFrame(*gif.state), 1); // a delay of 0 counts as 1
    EXPECT_EQ(gif.At(0, 0), kOpaque | kGreen);
    EXPECT_EQ(GifNextFrame(*gif.state), -1);
    GifRewind(*gif.state);
    // Rewinding clears the canvas at once, before the first frame is decoded again.
    EXPECT_EQ(gif.At(0, 0), 0u);
    EXPECT_EQ(GifNextFrame(*gif.state), 10);
    EXPECT_EQ(gif.At(0, 0), kOpaque | kRed);
}

TEST(GifDecode, DisposalMethodsTwoAndThree)
{
    // Frame 1 fills the screen red; frame 2 paints green into the left column and asks for
    // disposal 2; frame 3 paints blue into the bottom-right pixel.
    OpenGif clearing(GifBuilder(2, 2, {kRed, kGreen, kBlue})
                         .Frame(WithControl(SolidFrame(0, 0, 2, 2, 0), 5))
                         .Frame(WithControl(SolidFrame(0, 0, 1, 2, 1), 5, 2))
                         .Frame(WithControl(SolidFrame(1, 1, 1, 1, 2), 5))
                         .Build());
    ASSERT_TRUE(clearing.Open());
    // A frame's disposal shows only when the following frame is drawn, so all three steps are
    // needed before looking at the canvas.
    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(GifNextFrame(*clearing.state), 0);
    }
    // Disposal 2 cleared the whole logical screen, not only the green column.
    EXPECT_EQ(clearing.At(1, 0), 0u);
    // Green from frame 2 would still be here if its disposal had been skipped.
    EXPECT_EQ(clearing.At(0, 0), 0u);
    EXPECT_EQ(clearing.At(1, 1), kOpaque | kBlue);

    // The same three frames, but frame 2 now asks for disposal 3, so the red it covered has to
    // come back.
    OpenGif restoring(GifBuilder(2, 2, {kRed, kGreen, kBlue})
                          .Frame(WithControl(SolidFrame(0, 0, 2, 2, 0), 5))
                          .Frame(WithControl(SolidFrame(0, 0, 1, 2, 1), 5, 3))
                          .Frame(WithControl(SolidFrame(1, 1, 1, 1, 2), 5))
                          .Build());
    ASSERT_TRUE(restoring.Open());
    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(GifNextFrame(*restoring.state), 0);
    }
    // Frame 3 is drawn over the picture as it was before frame 2.
    EXPECT_EQ(restoring.At(0, 0), kOpaque | kRed);
    EXPECT_EQ(restoring.At(0, 1), kOpaque | kRed);
    EXPECT_EQ(restoring.At(1, 1), kOpaque | kBlue);
}

TEST(GifDecode, TransparencyBelongsToEachFrame)
{
    // Delay 5, disposal 0, transparent index 0. Nothing lies beneath the hole, so its pixel stays
    // 0.
    GifFrameSpec hole = WithControl(SolidFrame(0, 0, 2, 1, 1), 5, 0, 0);
    hole.pixels = {0, 1}; // index 0 is transparent in this frame
    GifFrameSpec opaque = WithControl(SolidFrame(0, 0, 2, 1, 0), 5);
    opaque.pixels = {1, 0}; // index 0 is an ordinary colour in this one
    OpenGif gif(GifBuilder(2, 1, {kRed, kGreen}).Frame(hole).Frame(opaque).Build());
    ASSERT_TRUE(gif.Open());
    ASSERT_GT(GifNextFrame(*gif.state), 0);
    EXPECT_EQ(gif.At(0, 0), 0u);
    EXPECT_EQ(gif.At(1, 0), kOpaque | kGreen);
    ASSERT_GT(GifNextFrame(*gif.state), 0);
    EXPECT_EQ(gif.At(0, 0), kOpaque | kGreen);
    // If the first frame's transparent index were still in force, this pixel would keep the green
    // written before.
    EXPECT_EQ(gif.At(1, 0), kOpaque | kRed);
}

TEST(GifDecode, LocalTableServesOnlyItsOwnFrame)
{
    // Both frames use index 0, but this one looks it up in its own table and gets blue, while the
    // next falls back to the global table and gets red.
    GifFrameSpec local = SolidFrame(0, 0, 1, 1, 0);
    local.localColours = {kBlue, kWhite};
    OpenGif gif(GifBuilder(2, 1, {kRed, kGreen}).Frame(local).Frame(SolidFrame(1, 0, 1, 1, 0)).Build());
    ASSERT_TRUE(gif.Open());
    ASSERT_GT(GifNextFrame(*gif.state), 0);
    ASSERT_GT(GifNextFrame(*gif.state), 0);
    EXPECT_EQ(gif.At(0, 0), kOpaque | kBlue);
    EXPECT_EQ(gif.At(1, 0), kOpaque | kRed);
}

TEST(GifDecode, InterlacedRowsLandInTheirPasses)
{
    // Ten rows give each of the four interlace passes something to do: rows 0 and 8, then 4, then
    // 2 and 6, then the odd rows.
    constexpr int kHeight = 10;
    GifFrameSpec frame;
    frame.width = 1;
    frame.height = kHeight;
    frame.interlaced = true;
    std::vector<std::uint32_t> colours;
    for (int row = 0; row < kHeight; ++row) {
        frame.pixels.push_back(static_cast<std::uint8_t>(row));
        // Every row gets its own colour, so a misplaced row names itself: row 9 is 144 in the blue
        // byte.
        colours.push_back(static_cast<std::uint32_t>(row * 16));
    }
    OpenGif gif(GifBuilder(1, kHeight, colours).Frame(frame).Build());
    ASSERT_TRUE(gif.Open());
    ASSERT_GT(GifNextFrame(*gif.state), 0);
    for (int row = 0; row < kHeight; ++row) {
        EXPECT_EQ(gif.At(0, row), kOpaque | static_cast<std::uint32_t>(row * 16)) << "row " << row;
    }
}

TEST(GifDecode, FramesOutsideTheScreenAreClippedWithoutShiftingRows)
{
    GifFrameSpec wide;
    wide.left = 1;
    wide.width = 3; // one column beyond the 3-pixel screen
    wide.height = 2;
    // The frame covers columns 1 to 3, so the third index of each row is decoded but dropped. Were
    // it left unread, the second row would begin with that 0 and (1, 1) would be red instead of
    // blue.
    wide.pixels = {1, 2, 0, 2, 1, 0};
    OpenGif gif(GifBuilder(3, 2, {kRed, kGreen, kBlue}).Frame(wide).Build());
    ASSERT_TRUE(gif.Open());
    ASSERT_GT(GifNextFrame(*gif.state), 0);
    EXPECT_EQ(gif.At(0, 0), 0u);
    EXPECT_EQ(gif.At(1, 0), kOpaque | kGreen);
    EXPECT_EQ(gif.At(2, 0), kOpaque | kBlue);
    EXPECT_EQ(gif.At(1, 1), kOpaque | kBlue);
    EXPECT_EQ(gif.At(2, 1), kOpaque | kGreen);
}

TEST(GifDecode, DamagedDataNeverReadsPastTheEnd)
{
    // The two frames use disposal 3 and disposal 2, so the damaged copies can reach both kinds of
    // clean-up.
    std::vector<std::uint8_t> good = GifBuilder(4, 4, {kRed, kGreen, kBlue})
                                         .Frame(WithControl(SolidFrame(0, 0, 4, 4, 1), 3, 3, 0))
                                         .Frame(WithControl(SolidFrame(1, 1, 2, 2, 2), 3, 2))
                                         .Build();
    // Tries every prefix, from no bytes at all up to the whole file.
    for (std::size_t length = 0; length <= good.size(); ++length) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        OpenGif gif(std::move(cut));
        if (!gif.Open()) {
            continue;
        }
        int frames = 0;
        while (GifNextFrame(*gif.state) > 0) {
            // The whole file holds two frames, so a third from a shortened copy means the decoder
            // is inventing frames or looping.
            ASSERT_LT(++frames, 3) << "length " << length;
        }
        EXPECT_LE(gif.state->readPos, gif.bytes.size());
    }
    // Garbage image data: codes that refer to nothing end the frame.
    std::vector<std::uint8_t> garbage = good;
    // The first 40 bytes stay intact so that the file still opens, and the last byte is kept too.
    // The values vary with the position: byte 40 becomes 0x8D.
    for (std::size_t i = 40; i < garbage.size() - 1; ++i) {
        garbage[i] = static_cast<std::uint8_t>(0xA5 ^ i);
    }
    OpenGif gif(garbage);
    ASSERT_TRUE(gif.Open());
    // How many frames garbage yields is not predictable, so the loop stops after eight; what
    // counts is where the read position ends.
    for (int i = 0; i < 8 && GifNextFrame(*gif.state) > 0; ++i) {
    }
    EXPECT_LE(gif.state->readPos, gif.bytes.size());
}

TEST(GifDecode, RefusesAHugeLogicalScreen)
{
    std::vector<std::uint8_t> bytes = GifBuilder(2, 2, {kRed, kGreen}).Frame(SolidFrame(0, 0, 2, 2, 0)).Build();
    // Bytes 6 to 9 hold the logical screen's width and height, two bytes each. At this size the
    // canvas would need over four billion pixels, so opening has to fail before it is allocated.
    bytes[6] = bytes[7] = bytes[8] = bytes[9] = 0xFF; // 65535 x 65535
    OpenGif gif(std::move(bytes));
    EXPECT_FALSE(gif.Open());
}

TEST(GifDecode, ComposeFillsUnwrittenPixelsOnlyWhenOpaque)
{
    // The frame covers only the left pixel; the right one is never written, and background index 1
    // is green.
    OpenGif gif(GifBuilder(2, 1, {kRed, kGreen}).BackgroundIndex(1).Frame(SolidFrame(0, 0, 1, 1, 0)).Build());
    ASSERT_TRUE(gif.Open());
    ASSERT_GT(GifNextFrame(*gif.state), 0);
    // With true the unwritten pixel stays 0; with false it takes the background colour. The
    // written red pixel is the same in both.
    EXPECT_EQ(GifComposePixels(*gif.state, true), (std::vector<std::uint32_t>{kOpaque | kRed, 0u}));
    EXPECT_EQ(GifComposePixels(*gif.state, false), (std::vector<std::uint32_t>{kOpaque | kRed, kOpaque | kGreen}));
}

} // namespace
