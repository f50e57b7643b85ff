/*
 * Checks the picture button, the picture check box, the still and animated picture controls, and
 * the filter for web links. Pictures are written to a temporary folder with one known colour per
 * state, so a single pixel tells which state a control has painted. Mouse input is sent as window
 * messages or Qt events, and the resulting notices are read from the frame after Pump(). Animation
 * time comes from a manual clock, which keeps the frame changes independent of real time.
 */
#include "ui/GifImage.h"
#include "ui/PngButtonEx.h"
#include "ui/PngCheckBox.h"
#include "ui/SkinImage.h"

#include "platform/core/Clock.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/GifBuilder.h"
#include "testsupport/WindowTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::Click;
using pxr9::ui::testing::FrameAndFolderTest;
using pxr9::ui::testing::GifBuilder;
using pxr9::ui::testing::GifFrameSpec;
using pxr9::ui::testing::kStateColours;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::Pump;
using pxr9::ui::testing::Shown;
using pxr9::ui::testing::SolidFrame;
using pxr9::ui::testing::StripLayout;
using pxr9::ui::testing::TempFolder;
using pxr9::ui::testing::WriteStateStrip;

// Four 30 x 20 state pictures stacked top to bottom.
CString WriteStates(const TempFolder& folder)
{
    // The file is 30 wide and 4 x 20 = 80 high. The picture control test relies on that total
    // size.
    return WriteStateStrip(folder, 4, CSize(30, 20), StripLayout::Stacked);
}

// The base class supplies the frame that receives the messages and the folder that holds the
// picture files.
class PngControlsTest : public FrameAndFolderTest
{
protected:
    PngControlsTest() : FrameAndFolderTest(CRect(0, 0, 200, 120)) {}
};

TEST_F(PngControlsTest, ButtonShowsPressedHoverAndDisabledPictures)
{
    CPngButtonEx button;
    ASSERT_TRUE(button.Create(L"", CRect(0, 0, 30, 20), &frame, 40, WM_USER + 77));
    button.SetImage(WriteStates(folder), 4, CImageObj::kStacked);
    // The states are stored as normal, pressed, hover, disabled, so hovering shows index 2 and
    // pressing index 1. The sample is the centre of the 30 x 20 button.
    EXPECT_EQ(Shown(button, 15, 10), kStateColours[0]);
    button.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(5, 5));
    EXPECT_EQ(Shown(button, 15, 10), kStateColours[2]);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    EXPECT_EQ(Shown(button, 15, 10), kStateColours[1]);
    button.SendMessage(WM_LBUTTONUP, 0, MouseMessage(5, 5));
    Pump();
    ASSERT_EQ(frame.userMessages.size(), 1u);
    // The message number and the id 40 are those given to Create.
    EXPECT_EQ(frame.userMessages[0], (std::pair<UINT, WPARAM>{WM_USER + 77, 40}));
    // The pointer has not left the button, yet the disabled picture wins over the hover one.
    button.EnableWindow(FALSE);
    EXPECT_EQ(Shown(button, 15, 10), kStateColours[3]);
}

TEST_F(PngControlsTest, ButtonReleasedOutsidePostsNothing)
{
    CPngButtonEx button;
    ASSERT_TRUE(button.Create(L"", CRect(0, 0, 30, 20), &frame, 41, WM_USER + 77));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    // x = 90 is outside the 30 pixel wide button. The release posts nothing, but it must still end
    // the pressed state.
    button.SendMessage(WM_LBUTTONUP, 0, MouseMessage(90, 5));
    Pump();
    EXPECT_TRUE(frame.userMessages.empty());
    EXPECT_FALSE(button.IsPressed());
}

// Two quick clicks on the button (Qt reports the second press as a double click) are two clicks,
// as on a push button: the second is not lost.
TEST_F(PngControlsTest, ButtonTakesTheSecondClickOfAQuickPairAsAClick)
{
    CPngButtonEx button;
    ASSERT_TRUE(button.Create(L"", CRect(0, 0, 30, 20), &frame, 42, WM_USER + 77));
    frame.ShowWindow(SW_SHOW);
    QWidget* widget = button.GetWidget();
    ASSERT_NE(widget, nullptr);
    // Sends press, release, double click, release, the order in which Qt reports two quick clicks.
    for (const QEvent::Type press : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        for (const QEvent::Type type : {press, QEvent::MouseButtonRelease}) {
            // Qt lists the buttons still down after the event, so a release of the left button
            // reports none.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
    }
    Pump();
    EXPECT_EQ(frame.userMessages.size(), 2u);
}

TEST_F(PngControlsTest, ButtonDecorations)
{
    CPngButtonEx button;
    ASSERT_TRUE(button.Create(L"", CRect(0, 0, 60, 20), &frame, 42, WM_USER + 77));
    button.m_bColorSwatch = TRUE;
    button.m_crSwatch = RGB(1, 150, 250);
    // The point (10, 10) lies inside the swatch, while (1, 1) lies in its margin and shows the
    // button's own ground.
    EXPECT_EQ(Shown(button, 10, 10), RGB(1, 150, 250));
    EXPECT_EQ(Shown(button, 1, 1), RGB(16, 23, 23)) << "the swatch is inset by 3 pixels";
    // The swatch is switched off before the arrow is tested, so the two do not mix in one picture.
    button.m_bColorSwatch = FALSE;
    button.m_bArrow = TRUE;
    EXPECT_EQ(Shown(button, 52, 9), RGB(205, 205, 205));
    button.m_bBorder = TRUE;
    EXPECT_EQ(Shown(button, 0, 0), RGB(76, 76, 76));
    EXPECT_TRUE(button.SetToolTipText(L"Details", 300));
    EXPECT_EQ(button.GetToolTipText(), CString(L"Details"));
    // This button has no window yet, so the tip is refused.
    CPngButtonEx unborn;
    EXPECT_FALSE(unborn.SetToolTipText(L"x", 300));
}

TEST_F(PngControlsTest, CheckBoxFlipsOnThePressAndNotifiesOnlyOverIt)
{
    CPngCheckBox box;
    ASSERT_TRUE(box.Create(L"", CRect(0, 0, 30, 20), &frame, 43, WM_USER + 78));
    box.SetImage(WriteStates(folder), 4, CImageObj::kStacked);
    // The state changes on the press already, before any release, and the checked picture at index
    // 1 shows at once.
    box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    EXPECT_TRUE(box.m_bChecked);
    EXPECT_EQ(Shown(box, 15, 10), kStateColours[1]);
    // Released outside the box: no message is posted, but the flip made by the press stays.
    box.SendMessage(WM_LBUTTONUP, 0, MouseMessage(90, 5));
    Pump();
    EXPECT_TRUE(frame.userMessages.empty());
    // A full click over the box flips it back to unchecked and posts the only message of this
    // test.
    Click(box, 5, 5);
    Pump();
    EXPECT_FALSE(box.m_bChecked);
    EXPECT_EQ(frame.userMessages.size(), 1u);
    box.EnableWindow(FALSE);
    EXPECT_EQ(Shown(box, 15, 10), kStateColours[3]);
}

TEST_F(PngControlsTest, CheckBoxCaptionBand)
{
    CPngCheckBox box;
    ASSERT_TRUE(box.Create(L"WWW", CRect(0, 0, 80, 62), &frame, 44, WM_USER + 78));
    box.m_crBk = RGB(0, 0, 0);
    box.m_crText = RGB(255, 255, 255);
    box.m_nTextTop = 37;
    // The comma expression repaints the box first and then yields the grabbed picture.
    const QImage picture = (box.Invalidate(), box.UpdateWindow(), pxr9::gui::GrabWindow(box));
    int top = 62;
    int bottom = 0;
    for (int y = 0; y < 62; ++y) {
        for (int x = 0; x < 80; ++x) {
            // The background is pure black, so any other colour belongs to the caption, including
            // the smoothed edges of its letters.
            if (PixelAt(picture, x, y) != RGB(0, 0, 0)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The caption must start no higher than m_nTextTop, 37, and leave the last row, 61, clear.
    EXPECT_GE(top, 37);
    EXPECT_LE(bottom, 60);
}

// A picture as large as the box fills all of it, also under the caption band, and the caption is
// written over it.
TEST_F(PngControlsTest, CheckBoxPictureFillsTheBoxUnderItsCaptionBand)
{
    CPngCheckBox box;
    ASSERT_TRUE(box.Create(L"WWW", CRect(0, 0, 80, 62), &frame, 45, WM_USER + 78));
    box.SetImage(WriteStateStrip(folder, 4, CSize(80, 62), StripLayout::Stacked), 4, CImageObj::kStacked);
    box.m_crText = RGB(255, 255, 255);
    box.m_nTextTop = 37;
    // Set directly, without a click, to choose the checked picture at index 1.
    box.m_bChecked = TRUE;
    const QImage picture = (box.Invalidate(), box.UpdateWindow(), pxr9::gui::GrabWindow(box));
    // The points cover the corners, the middle above the band, and the band from row 37 down. They
    // keep away from the centre of the caption, where letters cover the picture.
    for (const CPoint point : {CPoint(0, 0), CPoint(79, 0), CPoint(40, 20), CPoint(0, 45), CPoint(79, 45),
                               CPoint(0, 61), CPoint(40, 61), CPoint(79, 61)}) {
        EXPECT_EQ(PixelAt(picture, point.x, point.y), kStateColours[1])
            << "the checked picture at (" << point.x << ", " << point.y << ")";
    }
    int caption = 0;
    for (int y = 37; y < 60; ++y) {
        // Counts fully white pixels only. The strip's state colours fill the rest.
        for (int x = 0; x < 80; ++x)
            caption += PixelAt(picture, x, y) == RGB(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(caption, 0) << "the caption is written over the picture";
}

TEST_F(PngControlsTest, PictureControlTakesThePicturesSizeAndAnimatesGifs)
{
    CSkinImage still;
    ASSERT_TRUE(still.LoadImage(WriteStates(folder)));
    // A width and height of 0 mean the picture's own size, here 30 x 80, since this control does
    // not split the file into states.
    ASSERT_TRUE(still.Create(frame.GetSafeHwnd(), 10, 10, 0, 0));
    CRect rect;
    ::GetWindowRect(still.GetWindow(), &rect);
    EXPECT_EQ(CSize(rect.Width(), rect.Height()), CSize(30, 80));
    EXPECT_FALSE(still.Create(frame.GetSafeHwnd(), 0, 0, 5, 5)) << "the window exists";

    CSkinImage missing;
    missing.m_strLink = L"https://example.invalid/";
    // Without a picture Create fails, even though a link is set.
    missing.LoadImage(CString((folder.Path() / "none.png").string()));
    EXPECT_FALSE(missing.Create(frame.GetSafeHwnd(), 0, 0, 0, 0));

    // The clock is not passed to the animation, which follows it while it exists. It must
    // therefore be made before the animation starts.
    pxr9::core::ManualClock clock;
    GifFrameSpec first = SolidFrame(0, 0, 4, 4, 0);
    // GIF delays count hundredths of a second, so 5 means 50 milliseconds, the step by which the
    // clock is advanced below.
    first.delay = 5;
    GifFrameSpec second = SolidFrame(0, 0, 4, 4, 1);
    second.delay = 5;
    const CString gif =
        folder.Write("anim.gif", GifBuilder(4, 4, {0xFF0000, 0x00FF00}).Frame(first).Frame(second).Build());
    CGifImage animation;
    animation.LoadImage(gif);
    ASSERT_TRUE(animation.Create(frame.GetSafeHwnd(), 100, 10, 8, 8));
    EXPECT_EQ(animation.GetCurrentFrame(), 0);
    // Advancing the clock only makes the frame change due, Pump() then carries it out. After the
    // second frame the animation returns to the first.
    clock.Advance(50);
    Pump();
    EXPECT_EQ(animation.GetCurrentFrame(), 1);
    clock.Advance(50);
    Pump();
    EXPECT_EQ(animation.GetCurrentFrame(), 0);

    CGifImage damaged;
    // The file ends one byte after the signature, inside the block that should give the screen
    // size.
    damaged.LoadImage(folder.Write("bad.gif", {'G', 'I', 'F', '8', '9', 'a', 1}));
    EXPECT_FALSE(damaged.Create(frame.GetSafeHwnd(), 0, 0, 0, 0));

    // A few hundred bytes: tiny frames on the largest screen, each kept whole, would take far more
    // than the picture limits allow. The picture is refused and shows nothing.
    GifBuilder oversized(2048, 2048, {0xFF0000, 0x00FF00});
    // Each frame paints one pixel, but a whole screen has 2048 x 2048, about 4.2 million. Eight of
    // them kept whole make about 33.5 million pixels.
    for (int i = 0; i < 8; ++i)
        oversized.Frame(SolidFrame(0, 0, 1, 1, i % 2));
    CGifImage refused;
    refused.LoadImage(folder.Write("oversized.gif", oversized.Build()));
    EXPECT_FALSE(refused.Create(frame.GetSafeHwnd(), 0, 0, 0, 0));
}

TEST(OpenWebLink, OnlyWebAddressesAreOpened)
{
    // A local file, a script and an empty address must each be refused with FALSE.
    EXPECT_FALSE(OpenWebLink(L"file:///etc/passwd"));
    EXPECT_FALSE(OpenWebLink(L"javascript:alert(1)"));
    EXPECT_FALSE(OpenWebLink(L""));
}

} // namespace
