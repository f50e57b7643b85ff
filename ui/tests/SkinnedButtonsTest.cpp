/*
 * Checks the skinned buttons and the memory DC they sit beside by sending mouse messages to real
 * windows and reading back pixels and posted messages. Each test creates its control on the
 * fixture's frame, which also collects the notifications; these are posted, so the queue is pumped
 * before the list is read. State pictures come from strips written to the fixture's temporary
 * folder or from a bitmap painted on the spot, with a different colour per state, so one pixel
 * tells which state is shown.
 */
#include "ui/skinned/ButtonEx.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngButton2.h"
#include "ui/RadioEx.h"
#include "ui/skinned/SkinButtonEx.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/ControlTypes.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/WindowTestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::Click;
using pxr9::ui::testing::FrameAndFolderTest;
using pxr9::ui::testing::kStateColours;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::Pump;
using pxr9::ui::testing::Shown;
using pxr9::ui::testing::StripLayout;
using pxr9::ui::testing::TempFolder;
using pxr9::ui::testing::WriteStateStrip;

// A strip of `count` 20 x 10 state pictures, stacked or side by side.
CString WriteStrip(const TempFolder& folder, int count, bool stacked)
{
    // Four stacked pictures make a file of 20 x 40, three side by side one of 60 x 10.
    return WriteStateStrip(folder, count, CSize(20, 10), stacked ? StripLayout::Stacked : StripLayout::SideBySide);
}

class SkinnedButtonsTest : public FrameAndFolderTest
{
protected:
    SkinnedButtonsTest() : FrameAndFolderTest(CRect(0, 0, 200, 100)) {}
};

TEST_F(SkinnedButtonsTest, MemoryDcCopiesItsPictureToItsRectangle)
{
    CDC* windowDC = frame.GetDC();
    {
        // The copy happens when this object goes out of scope. The black fill below runs earlier,
        // so green pixels afterwards prove that the copy came last.
        CMemDCLy memory(windowDC, CRect(30, 20, 50, 40));
        // Drawn from the memory DC's own origin: its (0, 0) lands at (30, 20) in the window.
        memory.FillSolidRect(0, 0, 20, 20, RGB(1, 200, 3));
        windowDC->FillSolidRect(0, 0, 200, 100, RGB(0, 0, 0));
    }
    EXPECT_EQ(windowDC->GetPixel(30, 20), RGB(1, 200, 3));
    // Right and bottom are exclusive, so (49, 39) is the last pixel copied and column 50 stays
    // black.
    EXPECT_EQ(windowDC->GetPixel(49, 39), RGB(1, 200, 3));
    EXPECT_EQ(windowDC->GetPixel(29, 20), RGB(0, 0, 0));
    EXPECT_EQ(windowDC->GetPixel(50, 39), RGB(0, 0, 0));
    frame.ReleaseDC(windowDC);
}

TEST_F(SkinnedButtonsTest, SkinButtonExPostsOnlyWhenReleasedOverIt)
{
    CSkinButtonEx button;
    ASSERT_TRUE(button.Create(L"OK", CRect(10, 10, 90, 40), &frame));
    // Create takes no id here; the button uses its fixed one.
    EXPECT_EQ(button.GetDlgCtrlID(), static_cast<int>(CSkinButtonEx::kControlId));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    EXPECT_TRUE(button.IsPressed());
    // The button is 80 px wide, so x 500 is far outside: the press is dropped, nothing is posted
    // and the normal image 0 returns.
    button.SendMessage(WM_LBUTTONUP, 0, MouseMessage(500, 5));
    Pump();
    EXPECT_TRUE(frame.userMessages.empty());
    EXPECT_EQ(button.StateImage(), 0);

    Click(button, 5, 5);
    Pump();
    ASSERT_EQ(frame.userMessages.size(), 1u);
    EXPECT_EQ(frame.userMessages[0].first, CSkinButtonEx::kDefaultClickMessage);
    button.EnableWindow(FALSE);
    EXPECT_EQ(button.StateImage(), 3);
}

TEST_F(SkinnedButtonsTest, SkinButtonExFallsBackToThePlainFace)
{
    CSkinButtonEx button;
    ASSERT_TRUE(button.Create(L"", CRect(10, 10, 90, 40), &frame));
    // With no skin the button fills itself with a plain colour per state: 60 at rest, 90 under the
    // pointer, 40 while pressed. The empty caption keeps the probed centre free of text.
    button.SetSkinBitmap(nullptr);
    EXPECT_EQ(Shown(button, 40, 15), RGB(60, 60, 60));
    button.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(5, 5));
    EXPECT_EQ(Shown(button, 40, 15), RGB(90, 90, 90));
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    EXPECT_EQ(Shown(button, 40, 15), RGB(40, 40, 40));
    EXPECT_EQ(Shown(button, 0, 0), RGB(159, 159, 159));
}

TEST_F(SkinnedButtonsTest, PngButtonShowsTheStateOfItsStrip)
{
    CPngButton2 button;
    ASSERT_TRUE(button.Create(L"", CRect(0, 0, 20, 10), &frame, 55));
    button.m_nClickMessage = WM_USER + 9;
    button.SetImage(WriteStrip(folder, 4, true), 4, CPngButton2::kStacked);
    // The size is that of the whole strip, four pictures of 10 px in height, not of one state.
    EXPECT_EQ(button.GetImageSize(), CSize(20, 40));
    // The strip's order is normal, hover, pressed, disabled, and the steps below walk through it
    // in that order.
    EXPECT_EQ(Shown(button, 5, 5), kStateColours[0]);
    button.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(5, 5));
    EXPECT_EQ(Shown(button, 5, 5), kStateColours[1]);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    EXPECT_EQ(Shown(button, 5, 5), kStateColours[2]);
    button.SendMessage(WM_LBUTTONUP, 0, MouseMessage(5, 5));
    Pump();
    ASSERT_EQ(frame.userMessages.size(), 1u);
    // The WPARAM carries the control's id, so one handler can tell several buttons apart.
    EXPECT_EQ(frame.userMessages[0], (std::pair<UINT, WPARAM>{WM_USER + 9, 55}));
    button.EnableWindow(FALSE);
    EXPECT_EQ(Shown(button, 5, 5), kStateColours[3]);

    // The button is still disabled here, and index 3 would lie past the end of a strip of three,
    // so the normal picture is shown.
    button.SetImage(WriteStrip(folder, 3, false), 3, CPngButton2::kSideBySide);
    EXPECT_EQ(Shown(button, 5, 5), kStateColours[0]) << "no disabled picture in a strip of three";
}

TEST_F(SkinnedButtonsTest, PngButtonLeftWhilePressedForgetsThePress)
{
    CPngButton2 button;
    ASSERT_TRUE(button.Create(L"", CRect(0, 0, 20, 10), &frame, 56));
    button.m_nClickMessage = WM_USER + 9;
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    // Leaving clears the press, so the release that follows over the button counts for nothing.
    button.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(button.IsPressed());
    button.SendMessage(WM_LBUTTONUP, 0, MouseMessage(5, 5));
    Pump();
    EXPECT_TRUE(frame.userMessages.empty());
}

TEST_F(SkinnedButtonsTest, PngButtonWithoutAPictureStillDrawsItsCaption)
{
    CPngButton2 button;
    ASSERT_TRUE(button.Create(L"WWWW", CRect(0, 0, 60, 20), &frame, 57));
    // The file does not exist. The button then reports an empty image size but must still paint
    // its caption.
    button.SetImage(CString((folder.Path() / "missing.png").string()), 3, CPngButton2::kStacked);
    EXPECT_EQ(button.GetImageSize(), CSize(0, 0));
    // The comma operator repaints first and then grabs once; the search below reads that one
    // picture instead of grabbing again for every pixel.
    const QImage picture = (button.Invalidate(), button.UpdateWindow(), pxr9::gui::GrabWindow(button));
    bool captionPixel = false;
    for (int x = 0; x < 60 && !captionPixel; ++x) {
        for (int y = 0; y < 20 && !captionPixel; ++y) {
            captionPixel = PixelAt(picture, x, y) == RGB(255, 255, 255);
        }
    }
    EXPECT_TRUE(captionPixel);
}

TEST_F(SkinnedButtonsTest, ButtonExShowsTheHoverImageOfItsSkin)
{
    CBitmap skin;
    // Three bands of 10 px, one above the other: the first is shown at rest and the second under
    // the pointer.
    ASSERT_TRUE(skin.CreateBitmap(120, 30, 1, 32, nullptr));
    {
        CDC* windowDC = frame.GetDC();
        CDC memory;
        memory.CreateCompatibleDC(windowDC);
        CBitmap* previous = memory.SelectObject(&skin);
        memory.FillSolidRect(0, 0, 120, 10, RGB(10, 20, 30));
        memory.FillSolidRect(0, 10, 120, 10, RGB(40, 50, 60));
        memory.FillSolidRect(0, 20, 120, 10, RGB(70, 80, 90));
        // The skin is taken out of the DC before the button gets it, as a bitmap can be selected
        // into only one DC at a time.
        memory.SelectObject(previous);
        frame.ReleaseDC(windowDC);
    }
    CButtonEx button;
    // The button is 150 px wide and the skin 120, so the skin has to be stretched; the probes at x
    // 2 and 148 check that both ends are covered too.
    ASSERT_TRUE(button.Create(L"", CRect(0, 0, 150, 10), &frame, 60));
    button.SetSkinBitmap(skin);
    EXPECT_EQ(Shown(button, 75, 5), RGB(10, 20, 30));
    button.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(75, 5));
    EXPECT_EQ(Shown(button, 75, 5), RGB(40, 50, 60));
    EXPECT_EQ(Shown(button, 2, 5), RGB(40, 50, 60));
    EXPECT_EQ(Shown(button, 148, 5), RGB(40, 50, 60));
    button.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Shown(button, 75, 5), RGB(10, 20, 30));
}

TEST_F(SkinnedButtonsTest, RadioExDrawsItsDotOnlyWhenChecked)
{
    CRadioEx radio;
    ASSERT_TRUE(radio.Create(L"", CRect(0, 0, 60, 24), &frame, 70));
    radio.m_crBk = RGB(0, 0, 0);
    // (12, 12) is the centre of the dot, so unchecked it shows the bare background.
    EXPECT_EQ(Shown(radio, 12, 12), RGB(0, 0, 0));
    radio.m_bChecked = TRUE;
    EXPECT_NE(Shown(radio, 12, 12), RGB(0, 0, 0));
}

TEST_F(SkinnedButtonsTest, RadioExCheckedReadsCheckedOnALightFace)
{
    CRadioEx radio;
    ASSERT_TRUE(radio.Create(L"", CRect(0, 0, 60, 24), &frame, 71));
    radio.m_crBk = RGB(255, 255, 255);
    radio.m_crText = RGB(51, 51, 51);
    radio.m_bChecked = TRUE;
    EXPECT_EQ(Shown(radio, 12, 12), RGB(51, 51, 51)) << "a dot in the text colour";
    // Going up from the centre at row 12, the dot has ended by row 8 and the ring is met at row 6.
    // A filled disc would pass the first two checks and fail the third.
    EXPECT_EQ(Shown(radio, 12, 6), RGB(51, 51, 51)) << "inside a ring in the text colour";
    EXPECT_EQ(Shown(radio, 12, 8), RGB(255, 255, 255)) << "with the face between ring and dot";
    radio.m_bChecked = FALSE;
    EXPECT_EQ(Shown(radio, 12, 12), RGB(255, 255, 255));
}

} // namespace
