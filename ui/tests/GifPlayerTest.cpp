/*
 * Plays small GIFs built in memory and written to a temporary folder, with a hand-moved clock in
 * place of real waiting. The fixture registers one window as the draw target; Shown has the player
 * draw for that window into an off-screen bitmap and reads back one pixel. In the plain animations
 * every frame is a single solid palette colour, so that pixel tells which frame is current. The
 * tests load, play, advance the clock and then look.
 */
#include "ui/GifPlayer.h"

#include "platform/core/Clock.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::GifBuilder;
using pxr9::ui::testing::GifFrameSpec;
using pxr9::ui::testing::Pump;
using pxr9::ui::testing::SolidFrame;
using pxr9::ui::testing::TempFolder;
using pxr9::ui::testing::TopLevelFrame;

// Animation writes the same colours as 0xRRGGBB in its palette, so index 0 reads back as kFirst, 1
// as kSecond and 2 as kThird.
constexpr COLORREF kFirst = RGB(255, 0, 0);
constexpr COLORREF kSecond = RGB(0, 255, 0);
constexpr COLORREF kThird = RGB(0, 0, 255);

GifFrameSpec Timed(std::uint8_t index, int delay)
{
    GifFrameSpec frame = SolidFrame(0, 0, 4, 4, index);
    frame.delay = delay;
    return frame;
}

std::vector<std::uint8_t> Animation(int frames, int delay, const std::string& signature = "GIF89a")
{
    GifBuilder builder(4, 4, {0xFF0000, 0x00FF00, 0x0000FF}, signature);
    for (int i = 0; i < frames; ++i) {
        // GIF87a has no graphic control extension and so cannot carry a delay; its frames are
        // built without one and the delay argument goes unused.
        builder.Frame(signature == "GIF87a" ? SolidFrame(0, 0, 4, 4, static_cast<std::uint8_t>(i))
                                            : Timed(static_cast<std::uint8_t>(i), delay));
    }
    return builder.Build();
}

class GifPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Create(CRect(0, 0, 40, 40)));
        // The rectangle has the size of the 4 x 4 picture, so a picture pixel lands on the same
        // pixel of the target.
        player.m_targets.push_back({window.GetSafeHwnd(), CRect(0, 0, 4, 4)});
    }

    // The colour the player draws for the window now at (x, y) of the picture.
    COLORREF Shown(int x = 1, int y = 1)
    {
        CDC* windowDC = window.GetDC();
        CDC memory;
        memory.CreateCompatibleDC(windowDC);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(windowDC, 4, 4);
        CBitmap* previous = memory.SelectObject(&bitmap);
        // No palette here holds this colour, so reading it back means the player left the pixel
        // alone.
        memory.FillSolidRect(0, 0, 4, 4, RGB(1, 2, 3));
        player.DrawTarget(window.GetSafeHwnd(), &memory);
        const COLORREF colour = memory.GetPixel(x, y);
        // The bitmap is declared after the DC and so destroyed before it; it must be deselected by
        // then.
        memory.SelectObject(previous);
        window.ReleaseDC(windowDC);
        return colour;
    }

    void Advance(int ms)
    {
        clock.Advance(ms);
        Pump();
    }

    // Members are destroyed in reverse order, so the player goes before the window whose handle it
    // was given and before the clock.
    pxr9::core::ManualClock clock;
    TempFolder folder;
    TopLevelFrame window;
    CGifPlayer player;
};

TEST_F(GifPlayerTest, FramePeriodIsTheDelayInHundredthsTimesTen)
{
    player.Load(folder.Write("three.gif", Animation(3, 25)));
    player.Play();
    EXPECT_EQ(Shown(), kFirst);
    // The first step waits kFirstTickMs, not the first frame's own 250 ms. The second frame's 250
    // ms then count from this tick, hence 249 + 1 below.
    Advance(CGifPlayer::kFirstTickMs);
    EXPECT_EQ(Shown(), kSecond);
    Advance(249);
    EXPECT_EQ(Shown(), kSecond);
    Advance(1);
    EXPECT_EQ(Shown(), kThird);
}

TEST_F(GifPlayerTest, TwoFrameAnimationsKeepLooping)
{
    player.Load(folder.Write("two.gif", Animation(2, 10)));
    player.Play();
    Advance(CGifPlayer::kFirstTickMs);
    EXPECT_EQ(Shown(), kSecond);
    Advance(100);
    EXPECT_EQ(Shown(), kFirst);
    EXPECT_TRUE(player.IsTimerPending());
    Advance(100);
    EXPECT_EQ(Shown(), kSecond);
}

// Frames that draw over part of the picture: each later pass must show the same composed pictures
// as the first, which alone decodes them.
TEST_F(GifPlayerTest, LaterPassesShowTheFirstPassFramesWithoutDecoding)
{
    // Each later frame covers one 2 x 2 corner, so (1, 1) and (3, 3) show separately which
    // overlays have been composed.
    GifFrameSpec corner = SolidFrame(0, 0, 2, 2, 1);
    corner.delay = 10;
    GifFrameSpec farCorner = SolidFrame(2, 2, 2, 2, 2);
    farCorner.delay = 10;
    player.Load(folder.Write(
        "overlay.gif",
        GifBuilder(4, 4, {0xFF0000, 0x00FF00, 0x0000FF}).Frame(Timed(0, 10)).Frame(corner).Frame(farCorner).Build()));
    const std::vector<std::pair<COLORREF, COLORREF>> pass{{kFirst, kFirst}, {kSecond, kFirst}, {kSecond, kThird}};

    static_assert(CGifPlayer::kFirstTickMs == 100); // the first tick keeps the frames' 100 ms step
    player.Play();
    for (int round = 0; round < 3; ++round) {
        for (std::size_t frame = 0; frame < pass.size(); ++frame) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " frame " << frame);
            EXPECT_EQ(Shown(1, 1), pass[frame].first);
            EXPECT_EQ(Shown(3, 3), pass[frame].second);
            // The last step of a round wraps to the first frame, where both sampled pixels must be
            // red again.
            Advance(100);
        }
    }
    EXPECT_EQ(player.DecodedFrames(), 3);

    // Stopped part-way and played again: the kept frames serve from the first.
    player.Stop();
    player.Play();
    EXPECT_EQ(Shown(1, 1), kFirst);
    EXPECT_EQ(Shown(3, 3), kFirst);
    Advance(CGifPlayer::kFirstTickMs);
    EXPECT_EQ(Shown(3, 3), kFirst);
    EXPECT_EQ(Shown(1, 1), kSecond);
    EXPECT_EQ(player.DecodedFrames(), 3);

    // A new load decodes its own frames.
    player.Load(folder.Write("two.gif", Animation(2, 10)));
    EXPECT_EQ(player.DecodedFrames(), 0);
}

TEST_F(GifPlayerTest, SinglePicturesAndGif87aStopTicking)
{
    player.Load(folder.Write("one.gif", Animation(1, 10)));
    player.Play();
    Advance(CGifPlayer::kFirstTickMs);
    EXPECT_EQ(Shown(), kFirst);
    EXPECT_FALSE(player.IsTimerPending());

    player.Load(folder.Write("old.gif", Animation(3, 0, "GIF87a")));
    player.Play();
    Advance(CGifPlayer::kFirstTickMs);
    EXPECT_EQ(Shown(), kSecond); // advances once
    EXPECT_FALSE(player.IsTimerPending());
}

TEST_F(GifPlayerTest, StopEndsTheTicks)
{
    player.Load(folder.Write("three.gif", Animation(3, 10)));
    player.Play();
    player.Stop();
    EXPECT_FALSE(player.IsTimerPending());
    // Stopped before the first tick, the player must not move in 1000 ms, yet it can still draw
    // its first frame.
    Advance(1000);
    EXPECT_EQ(Shown(), kFirst);
    EXPECT_FALSE(player.IsActive());
}

TEST_F(GifPlayerTest, MissingOrDamagedFilesDrawNothing)
{
    for (const auto& bytes : {std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}, std::vector<std::uint8_t>{}}) {
        player.Load(folder.Write("bad.gif", bytes));
        EXPECT_EQ(player.GetImageSize(), CSize(0, 0));
        player.Play();
        Advance(CGifPlayer::kFirstTickMs);
        EXPECT_EQ(Shown(), RGB(1, 2, 3));
        EXPECT_FALSE(player.IsTimerPending());
    }
    player.Load(CString((folder.Path() / "absent.gif").string()));
    EXPECT_EQ(player.GetImageSize(), CSize(0, 0));
    EXPECT_EQ(Shown(), RGB(1, 2, 3));
}

TEST_F(GifPlayerTest, TransparentDrawingKeepsTheBackground)
{
    GifFrameSpec frame = Timed(0, 10);
    frame.transparentIndex = 0;
    // Pixels run row by row, so (1, 1) is index 1 * 4 + 1 = 5.
    frame.pixels[5] = 1; // (1, 1) is opaque green, the rest transparent
    player.Load(folder.Write("hole.gif", GifBuilder(4, 4, {0xFF0000, 0x00FF00}).Frame(frame).Build()));
    player.m_bTransparent = true;
    player.Play();
    EXPECT_EQ(Shown(), kSecond);
    player.SetTargetRect(window.GetSafeHwnd(), CRect(1, 1, 5, 5));
    EXPECT_EQ(Shown(), RGB(1, 2, 3)); // (1, 1) now shows the transparent corner
    EXPECT_EQ(player.GetImageSize(), CSize(4, 4));
}

} // namespace
