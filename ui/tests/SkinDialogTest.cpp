/*
 * Sends mouse and system messages to a skinned dialog, a skinned radio button and a skinned check
 * box, then checks what a user would notice: window visibility, modal results, notifications at
 * the owner frame and single pixels of a grabbed picture. The dialog tests share a fixture that
 * loads the skin, creates the frame and then the dialog on it. The modal test builds its dialogs
 * itself, because there DoModal has to create the window. The program's theme outlives a single
 * test, so the test that switches it ends by setting the dark one again.
 */
#include "ui/BaseSkinDialog.h"
#include "ui/MySkinRadioButton.h"
#include "ui/TradeSkin.h"

#include "foundation/ColorManager.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/ProgramTheme.h"
#include "testsupport/WindowTestSupport.h"

#include <QImage>
#include "foundation/ReadableColour.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::Pump;
using pxr9::ui::testing::TopLevelFrame;

// The smallest dialog on the skinned base: its template is built in memory, so no dialog resource
// is needed. It can be used modelessly through Create or modally through DoModal.
class TradeDialog : public IBaseSkinDialog
{
public:
    explicit TradeDialog(CWnd* owner = nullptr) : IBaseSkinDialog(900)
    {
        // DoModal takes no owner argument, so the modal test hands the owner in here. The fixture
        // leaves it null and passes its frame to Create instead.
        m_pParentWnd = owner;
        DialogTemplate layout;
        layout.size = CSize(240, 160);
        layout.caption = L"Order";
        // There is no system caption in the style: the band and the close box the tests aim at lie
        // in the client area and belong to the skin.
        layout.style = WS_POPUP | WS_VISIBLE;
        SetDialogTemplate(layout);
    }
};

class SkinDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skin is loaded before the dialog exists, so that its first paint already finds it.
        // If an assertion below fails, the test body is skipped but TearDown still runs and
        // releases the skin.
        LoadTradeSkinResources();
        ASSERT_TRUE(frame.Create(CRect(0, 0, 400, 300)));
        ASSERT_TRUE(dialog.Create(900, &frame));
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override { ReleaseTradeSkinResources(); }

    // Members are destroyed in reverse order, so the dialog goes before the frame that owns it.
    TopLevelFrame frame;
    TradeDialog dialog;
};

// The press and the release must both fall on the box. The first round drags off it before
// releasing and the dialog stays; the second does both on it and the dialog hides.
TEST_F(SkinDialogTest, CloseButtonHidesOnlyWhenReleasedOverIt)
{
    const CRect close = dialog.GetCloseRect();
    CRect client;
    dialog.GetClientRect(&client);
    // The box is 15 x 15, 3 px from the top and 5 px from the right: in a client area 240 wide it
    // spans x 220 to 235.
    EXPECT_EQ(close, CRect(client.right - 20, 3, client.right - 5, 18));
    const CPoint inside = close.CenterPoint();

    dialog.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(inside.x, inside.y));
    EXPECT_EQ(dialog.GetHotItem(), IBaseSkinDialog::kCloseItem);
    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(inside.x, inside.y));
    // The pointer leaves with the button held, so the release at (50, 80) must drop the press
    // rather than close the dialog.
    dialog.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MouseMessage(50, 80));
    dialog.SendMessage(WM_LBUTTONUP, 0, MouseMessage(50, 80));
    EXPECT_TRUE(dialog.IsWindowVisible());

    dialog.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(inside.x, inside.y));
    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(inside.x, inside.y));
    dialog.SendMessage(WM_LBUTTONUP, 0, MouseMessage(inside.x, inside.y));
    EXPECT_FALSE(dialog.IsWindowVisible());
}

// The ways the dialogs on this base answer their drawn close box: the base's own cancel, a cancel
// of their own that hides them (the order, close-position and settings dialogs), and a close box
// handled by the dialog itself that hides it (the stop-loss dialog's timed-out result). Run
// modally, each of them ends its modal loop, and the owner takes input again.
class CancelHidesDialog : public TradeDialog
{
public:
    using TradeDialog::TradeDialog;

protected:
    // The base's cancel is not called, so nothing here ends the modal loop explicitly; hiding the
    // window has to be enough.
    void OnCancel() override { ShowWindow(SW_HIDE); }
};

class OwnCloseBoxDialog : public TradeDialog
{
public:
    using TradeDialog::TradeDialog;

protected:
    // Takes the release before the base sees it, so the base's cancel is not reached. Both the
    // base's press flag and its close rectangle decide, as a release alone must not close; any
    // other release goes on to the base.
    void OnLButtonUp(UINT nFlags, CPoint point) override
    {
        if (m_bPressed && m_rcClose.PtInRect(point)) {
            m_bPressed = false;
            ShowWindow(SW_HIDE);
            return;
        }
        IBaseSkinDialog::OnLButtonUp(nFlags, point);
    }
};

TEST(SkinDialogModal, TheDrawnCloseBoxEndsTheModalLoopOfEveryKindOfDialog)
{
    LoadTradeSkinResources();
    TopLevelFrame owner;
    ASSERT_TRUE(owner.Create(CRect(0, 0, 400, 300)));
    const struct
    {
        const char* name;
        // Makes a fresh dialog for each round, with the owner already set, since each one goes
        // through its own DoModal.
        std::function<std::unique_ptr<TradeDialog>(CWnd*)> make;
    } dialogs[] = {
        {"the base's cancel", [](CWnd* o) { return std::make_unique<TradeDialog>(o); }},
        {"a cancel that hides the dialog", [](CWnd* o) { return std::make_unique<CancelHidesDialog>(o); }},
        {"a close box handled by the dialog", [](CWnd* o) { return std::make_unique<OwnCloseBoxDialog>(o); }},
    };
    // Ends a loop that the click left running, with a result of its own.
    constexpr int kLeftRunning = 77;
    for (const auto& kind : dialogs) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<TradeDialog> dialog = kind.make(&owner);
        bool ownerDisabled = false;
        bool clicked = false;
        // The first step runs inside the modal loop. It answers false until the dialog has a
        // window and is visible, so the click is not sent too early.
        pxr9::testing::ModalDriver driver({[&] {
                                               if (dialog->GetSafeHwnd() == nullptr || !dialog->IsWindowVisible())
                                                   return false;
                                               // Sampled before the click, because the owner is
                                               // disabled only while the loop runs; after DoModal
                                               // returns it could no longer be seen.
                                               ownerDisabled = !owner.IsWindowEnabled();
                                               const CPoint close = dialog->GetCloseRect().CenterPoint();
                                               dialog->SendMessage(WM_MOUSEMOVE, 0, MouseMessage(close.x, close.y));
                                               dialog->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                                                                   MouseMessage(close.x, close.y));
                                               dialog->SendMessage(WM_LBUTTONUP, 0, MouseMessage(close.x, close.y));
                                               clicked = true;
                                               return true;
                                           },
                                           [&] {
                                               // Without this second step a loop that survived the
                                               // click would hang the test. With it DoModal returns
                                               // 77 and the comparison with IDCANCEL fails instead.
                                               dialog->EndDialog(kLeftRunning);
                                               return true;
                                           }});
        const INT_PTR result = dialog->DoModal();
        EXPECT_TRUE(clicked);
        EXPECT_EQ(IDCANCEL, result) << "the close box ended the loop";
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner takes input again";
    }
    ReleaseTradeSkinResources();
}

TEST_F(SkinDialogTest, CaptionBandDragsTheDialog)
{
    const CRect close = dialog.GetCloseRect();
    // WM_NCHITTEST carries screen coordinates, so the client point is converted before it is
    // packed into the message.
    const auto hitAt = [&](int x, int y) {
        CPoint screen(x, y);
        dialog.ClientToScreen(&screen);
        return dialog.SendMessage(WM_NCHITTEST, 0, MouseMessage(screen.x, screen.y));
    };
    // A rectangle's bottom is exclusive: the box ends at row 17, and row 18 is the first below it,
    // still part of the band.
    EXPECT_EQ(hitAt(close.left + 2, close.bottom), HTCAPTION) << "one pixel below the close button";
    EXPECT_NE(hitAt(close.left + 2, close.top + 2), HTCAPTION);
    // Row 19 is the first that no longer drags, so the draggable band covers rows 0 to 18.
    EXPECT_NE(hitAt(30, 19), HTCAPTION);
    EXPECT_EQ(hitAt(30, 0), HTCAPTION);
}

TEST_F(SkinDialogTest, FramePaintsBandBodyAndPanelInTheThemesColours)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        pxr9::testing::UseProgramTheme(theme);
        // Looked up after the theme is switched, and again on each round, so the picture is
        // compared with the colours it was painted in.
        const SkinFramePalette& palette = CurrentSkinFramePalette();
        dialog.Invalidate();
        dialog.UpdateWindow();
        const QImage picture = pxr9::gui::GrabWindow(dialog);
        // The probes go from the outside in: the corner, the band, the row that closes the band,
        // the margin left of the panel, the panel's left edge and its inside.
        EXPECT_EQ(PixelAt(picture, 0, 0), palette.border);
        EXPECT_EQ(PixelAt(picture, 60, 10), palette.captionBand);
        EXPECT_EQ(PixelAt(picture, 60, 19), palette.body) << "the band's frame";
        EXPECT_EQ(PixelAt(picture, 3, 30), palette.body);
        EXPECT_EQ(PixelAt(picture, 7, 45), palette.panelEdge);
        EXPECT_EQ(PixelAt(picture, 20, 60), palette.panel);
    }
    // The light theme was the last of the loop, so it is still in force here.
    EXPECT_EQ(CurrentSkinFramePalette().captionBand, RGB(50, 73, 165)) << "the light skin keeps the blue band";
    // The checks above do not stop the test when they fail, so this line is reached and later
    // tests start in the dark theme.
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

// Each row steps a price by 0.5 with two decimals. Below zero lies the empty field: 0.50 goes down
// to 0.00, then to empty, and stays there. Up from empty gives 0.00 first, not 0.50. The step is
// added without rounding to its multiples, so 1.25 becomes 1.75.
TEST_F(SkinDialogTest, PriceStepperFollowsTheRules)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(20, 60, 100, 80), &dialog, 1001));
    const struct
    {
        const wchar_t* before;
        BOOL up;
        const wchar_t* after;
    } steps[] = {
        {L"0.50", FALSE, L"0.00"}, {L"0.00", FALSE, L""}, {L"", TRUE, L"0.00"},
        {L"", FALSE, L""},         {L"0", TRUE, L"0.50"}, {L"1.25", TRUE, L"1.75"},
    };
    for (const auto& step : steps) {
        edit.SetWindowText(step.before);
        FormatTradePrice(&edit, step.up, 2, 0.5);
        CString shown;
        edit.GetWindowText(shown);
        EXPECT_EQ(shown, CString(step.after)) << CString(step.before).ToUtf8() << (step.up ? " up" : " down");
    }
}

TEST_F(SkinDialogTest, EditFrameSkipsHiddenControls)
{
    CEdit edit;
    // Created without WS_VISIBLE, so the first call below has to leave the canvas alone.
    ASSERT_TRUE(edit.Create(WS_CHILD, CRect(20, 60, 100, 80), &dialog, 1002));
    CDC* dc = dialog.GetDC();
    // A marker colour over the whole dialog makes any pixel drawn later stand out.
    dc->FillSolidRect(0, 0, 240, 160, RGB(9, 9, 9));
    DrawCtrlBorder(&dialog, &edit, dc, 1);
    // x 105 is 5 px right of the edit but within the frame, which reaches further on that side.
    EXPECT_EQ(dc->GetPixel(105, 70), RGB(9, 9, 9));
    edit.ShowWindow(SW_SHOW);
    DrawCtrlBorder(&dialog, &edit, dc, 1);
    // The frame starts one pixel outside the edit, whose corner is (20, 60). At the other end it
    // reaches 12 px past the right edge at 100, and row 80 is the first below the edit.
    EXPECT_EQ(dc->GetPixel(19, 59), CurrentSkinFramePalette().editEdge);
    EXPECT_EQ(dc->GetPixel(112, 80), CurrentSkinFramePalette().editEdge);
    dialog.ReleaseDC(dc);
}

TEST(MySkinRadioButton, TheCheckedCaptionReadsOnTheHighlight)
{
    TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 200, 100)));
    CMySkinRadioButton radio;
    ASSERT_TRUE(radio.Create(L"Real", CRect(0, 0, 120, 24), &frame, 5, WM_USER + 60));
    radio.m_crBk = RGB(241, 246, 249);
    radio.m_crTextChecked = RGB(51, 51, 51); // the light theme's text: under 3:1 on the highlight
    // Guards the premise: if the two colours contrasted well enough, the button would have no
    // reason to replace the text colour and the test would prove nothing.
    ASSERT_LT(pxr9::foundation::ContrastRatio(radio.m_crTextChecked, CMySkinRadioButton::kHighlight), 3.0);
    radio.SetCheck(TRUE);
    Pump();
    const QImage picture = pxr9::gui::GrabWindow(radio);
    int readable = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const COLORREF colour = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
            EXPECT_NE(colour, radio.m_crTextChecked) << x << "," << y;
            // Only exact matches count. Smoothed glyph edges are mixtures, so a handful of
            // full-strength pixels is enough to show the caption.
            readable +=
                colour == pxr9::foundation::ReadableOn(radio.m_crTextChecked, CMySkinRadioButton::kHighlight) ? 1 : 0;
        }
    }
    EXPECT_GT(readable, 5) << "the caption is drawn in the readable shade";
}

TEST(MySkinRadioButton, InactiveButtonsIgnorePresses)
{
    TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 200, 100)));
    CMySkinRadioButton radio;
    ASSERT_TRUE(radio.Create(L"Real", CRect(0, 0, 120, 24), &frame, 5, WM_USER + 60));
    radio.SetInactive(TRUE);
    radio.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    radio.SendMessage(WM_LBUTTONUP, 0, MouseMessage(5, 5));
    // Pumping lets a posted notification arrive, so the empty list below means that none was sent,
    // not that it is still queued.
    Pump();
    EXPECT_EQ(radio.GetState(), CMySkinRadioButton::kInactive);
    EXPECT_TRUE(frame.userMessages.empty());

    radio.SetInactive(FALSE);
    radio.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    radio.SendMessage(WM_LBUTTONUP, 0, MouseMessage(5, 5));
    Pump();
    EXPECT_EQ(radio.GetState(), CMySkinRadioButton::kChecked);
    ASSERT_EQ(frame.userMessages.size(), 1u) << "one notification per press";
    // The message is the one given to Create, and its WPARAM is 0, not the control's id 5.
    EXPECT_EQ(frame.userMessages[0], (std::pair<UINT, WPARAM>{WM_USER + 60, 0}));

    radio.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(5, 5));
    EXPECT_TRUE(radio.GetCheck()) << "a checked button stays checked";
}

} // namespace

#include "platform/gui/DC.h"
#include "platform/gui/ImageList.h"
#include "ui/MySkinCheckBox.h"

namespace {

// The fields are set directly, without a setter that could repaint, so each look at the box forces
// a paint first. The disabled state is the exception: there the repaint itself is under test.
TEST(MySkinCheckBox, ShowsTheCheckedImageBesideItsCaption)
{
    TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 200, 100)));
    // Two 13 x 13 images side by side: red (unchecked), green (checked).
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(26, 13, 1, 32, nullptr));
    {
        CDC screen;
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* previous = memory.SelectObject(&strip);
        memory.FillSolidRect(0, 0, 13, 13, RGB(200, 0, 0));
        memory.FillSolidRect(13, 0, 13, 13, RGB(0, 200, 0));
        // The strip is taken out of the memory DC before the image list copies from it, since a
        // bitmap still selected into a DC cannot be relied on there.
        memory.SelectObject(previous);
    }
    CImageList images;
    ASSERT_TRUE(images.Create(13, 13, ILC_COLOR32 | ILC_MASK, 0, 2));
    // The 26 px wide strip becomes two images of 13. Neither contains the mask colour, so both
    // stay opaque.
    images.Add(&strip, RGB(255, 0, 255));
    CMySkinCheckBox box;
    ASSERT_TRUE(box.Create(L"Do not show again", CRect(0, 0, 160, 22), &frame, 2001, WM_USER + 707, FALSE));
    box.m_pImageList = &images;
    box.m_bImageLeft = TRUE;
    const auto shownAt = [&box](int x, int y) {
        box.Invalidate();
        box.UpdateWindow();
        return PixelAt(pxr9::gui::GrabWindow(box), x, y);
    };
    EXPECT_EQ(shownAt(5, 8), RGB(200, 0, 0));
    box.m_bChecked = TRUE;
    EXPECT_EQ(shownAt(5, 8), RGB(0, 200, 0));
    box.m_bImageLeft = FALSE;
    // With the image on the right, the probe is at x 151 of the 160 px wide box.
    EXPECT_EQ(shownAt(160 - 12 + 3, 5), RGB(0, 200, 0));

    // Disabled, the image shows through a veil of the background (26, 26, 26): greyed, not gone.
    box.EnableWindow(FALSE);
    box.UpdateWindow(); // repainted by the change itself
    // Grabbed without shownAt, whose Invalidate would hide a missing repaint.
    const COLORREF greyed = PixelAt(pxr9::gui::GrabWindow(box), 160 - 12 + 3, 5);
    // The image's green is 200 and the background's 26. An even mix would give 113, well between
    // the two limits; an unveiled image would fail the first, a vanished one the second.
    EXPECT_LT(GetGValue(greyed), 150) << "not greyed";
    EXPECT_GT(GetGValue(greyed), 40) << "gone";
    box.EnableWindow(TRUE);
    EXPECT_EQ(shownAt(160 - 12 + 3, 5), RGB(0, 200, 0));
}

} // namespace
