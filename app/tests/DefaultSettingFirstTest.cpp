// The first-run settings dialog: a user whose display defaults were never saved gets it once per
// run; its OK button stores the boxes' choices for that user, while Enter, Escape and a close
// request store nothing.

#include "app/DlgDefaultSettingFirst.h"
#include "app/ShellColors.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/VirtualKeys.h"
#include "testsupport/ModalDriver.h"
#include "ui/LangPublic.h"
#include "ui/ThemeSlots.h"
#include "testsupport/ProgramTheme.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pxr9::app {
namespace {

class DefaultSettingFirst : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CConfig::GetInstance()->SetLoginAccount(L"80001", CString(), 0);
        CLangPublic::GetInstance()->SetLanguage(0);
    }

    void TearDown() override
    {
        pxr9::testing::UseProgramTheme(0);
        CUserUsageHabit::GetInstance()->LoadHabits();
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }

    [[nodiscard]] static CString Stored(const wchar_t* key)
    {
        return pxr9::core::ReadProfileString(GetAppDir() + L"UserData/80001/setting.ini", L"DefaultMode", key,
                                             L"<none>");
    }

    // A press and release over the control, as the mouse gives them.
    static void Click(CWnd& control)
    {
        CRect rect;
        control.GetClientRect(&rect);
        const LPARAM centre = MAKELPARAM(rect.Width() / 2, rect.Height() / 2);
        control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, centre);
        control.SendMessage(WM_LBUTTONUP, 0, centre);
        pxr9::gui::MessagePump::ProcessPending();
    }

    testing::ShellTestFolder folder_{"pxr9-first-run"};
};

TEST_F(DefaultSettingFirst, RunsOncePerRunForAUserWithoutSavedDefaultsAndOkStoresTheChoices)
{
    // A user who agreed to the disclaimer but never saved the defaults.
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetDisclaimerNotShowAgain(false));
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->IsDefaultSettingDue());
    bool seen = false;
    pxr9::testing::ModalDriver driver({[&] {
        CDlgDefaultSettingFirst* dialog = pxr9::testing::ModalDriver::Find<CDlgDefaultSettingFirst>();
        if (dialog == nullptr)
            return false;
        seen = true;
        CDlgDefaultSetting& page = dialog->Page();
        EXPECT_TRUE(page.BoxAt(CDlgDefaultSetting::kBlackSkin).m_bChecked) << "a new user starts dark";
        Click(page.BoxAt(CDlgDefaultSetting::kWhiteSkin));
        Click(page.BoxAt(CDlgDefaultSetting::kFourCharts));
        Click(page.BoxAt(CDlgDefaultSetting::kRiseRed));
        EXPECT_FALSE(page.BoxAt(CDlgDefaultSetting::kBlackSkin).m_bChecked);
        Click(dialog->OkButton());
        return true;
    }});

    FirstRunSettings settings;
    EXPECT_TRUE(settings.RunOnce(nullptr));
    EXPECT_TRUE(seen);
    EXPECT_EQ(CString(L"1"), Stored(L"Theme"));
    EXPECT_EQ(CString(L"4"), Stored(L"ChartMode"));
    EXPECT_EQ(CString(L"1"), Stored(L"UpDownColorMode"));
    EXPECT_FALSE(CUserUsageHabit::GetInstance()->IsDefaultSettingDue());

    // Another user without defaults in the same run does not see it again.
    CConfig::GetInstance()->SetLoginAccount(L"80002", CString(), 0);
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->IsDefaultSettingDue());
    EXPECT_FALSE(settings.RunOnce(nullptr));
}

TEST_F(DefaultSettingFirst, EnterEscapeAndACloseRequestStoreNothing)
{
    CDlgDefaultSettingFirst dialog;
    ASSERT_TRUE(dialog.Create(CDlgDefaultSettingFirst::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    Click(dialog.Page().BoxAt(CDlgDefaultSetting::kWhiteSkin));
    for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
        MSG message{dialog.GetSafeHwnd(), WM_KEYDOWN, key, 0};
        EXPECT_TRUE(dialog.PreTranslateMessage(&message)) << "the key is swallowed";
        EXPECT_TRUE(dialog.IsWindowVisible());
    }
    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(CString(L"<none>"), Stored(L"Theme"));
    EXPECT_TRUE(CUserUsageHabit::GetInstance()->IsDefaultSettingDue());
}

// The mouse at a screen point, as the desktop delivers it to the window under it.
void Mouse(CWnd& window, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
{
    QWidget* widget = window.GetWidget();
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    pxr9::gui::MessagePump::ProcessPending();
}

TEST_F(DefaultSettingFirst, TheBodyDragsTheWindowAndTheBoxesStillTakeTheirClicks)
{
    CDlgDefaultSettingFirst dialog;
    ASSERT_TRUE(dialog.Create(CDlgDefaultSettingFirst::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    pxr9::gui::MessagePump::ProcessPending();
    CRect before;
    dialog.GetWindowRect(&before);
    // A point of the page between the skin pictures and the chart boxes, far from the hint strip.
    CRect page;
    dialog.Page().GetWindowRect(&page);
    const QPoint from(page.left + 200, page.top + 115);
    CRect box;
    for (int index = 0; index < CDlgDefaultSetting::kBoxCount; ++index) {
        dialog.Page().BoxAt(static_cast<CDlgDefaultSetting::Box>(index)).GetWindowRect(&box);
        ASSERT_FALSE(box.PtInRect(CPoint(from.x(), from.y()))) << "the point lies outside every box";
    }
    Mouse(dialog.Page(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(dialog.Page(), QEvent::MouseMove, from + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    Mouse(dialog.Page(), QEvent::MouseMove, from + QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
    Mouse(dialog.Page(), QEvent::MouseButtonRelease, from + QPoint(60, 40), Qt::LeftButton, Qt::NoButton);
    CRect after;
    dialog.GetWindowRect(&after);
    EXPECT_EQ(before.left + 60, after.left);
    EXPECT_EQ(before.top + 40, after.top);
    EXPECT_EQ(before.Size(), after.Size());

    // A box is pressed, not dragged: the skin not chosen yet becomes the choice.
    CPngCheckBox& skin = dialog.Page().BoxAt(dialog.Page().BoxAt(CDlgDefaultSetting::kWhiteSkin).m_bChecked
                                                 ? CDlgDefaultSetting::kBlackSkin
                                                 : CDlgDefaultSetting::kWhiteSkin);
    skin.GetWindowRect(&box);
    const QPoint centre(box.CenterPoint().x, box.CenterPoint().y);
    Mouse(skin, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    Mouse(skin, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(skin.m_bChecked);
    dialog.GetWindowRect(&before);
    EXPECT_EQ(after, before);
    dialog.DestroyWindow();
}

TEST_F(DefaultSettingFirst, TheBoxesShowTheUsersStoredChoices)
{
    std::filesystem::create_directories(std::filesystem::path((GetAppDir() + L"UserData/80001").ToUtf8()));
    WritePrivateProfileString(L"DefaultMode", L"Theme", L"5", GetAppDir() + L"UserData/80001/setting.ini");
    WritePrivateProfileString(L"DefaultMode", L"ChartMode", L"2", GetAppDir() + L"UserData/80001/setting.ini");
    CDlgDefaultSettingFirst dialog;
    ASSERT_TRUE(dialog.Create(CDlgDefaultSettingFirst::kTemplateId, nullptr));
    EXPECT_TRUE(dialog.Page().BoxAt(CDlgDefaultSetting::kWhiteSkin).m_bChecked);
    EXPECT_TRUE(dialog.Page().BoxAt(CDlgDefaultSetting::kTwoCharts).m_bChecked);
    EXPECT_TRUE(dialog.Page().BoxAt(CDlgDefaultSetting::kRiseGreen).m_bChecked);
    dialog.DestroyWindow();
}

// The option pictures' artwork: one 62 x 62 picture per state, the icon at its top and room for
// the caption below it; the checked state frames all of it in blue.
struct Option
{
    CDlgDefaultSetting::Box box;
    const wchar_t* artwork;
};
constexpr Option kOptions[] = {
    {CDlgDefaultSetting::kOneChart, L"chart1.png"},   {CDlgDefaultSetting::kTwoCharts, L"chart2.png"},
    {CDlgDefaultSetting::kFourCharts, L"chart4.png"}, {CDlgDefaultSetting::kRiseRed, L"redup.png"},
    {CDlgDefaultSetting::kRiseGreen, L"reddown.png"},
};
// Where the caption band of an option box begins.
constexpr int kCaptionTop = 37;
const QColor kChosenFrame(65, 133, 236);

bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

bool IsChosenFrame(const QColor& colour)
{
    return Near(colour, kChosenFrame, 24);
}

// The bounds, relative to the area's top-left corner, of the area's logical pixels that `take`
// accepts; empty when it accepts none.
template <class Take>
CRect BoundsOf(const QImage& image, const CRect& area, Take take)
{
    const qreal ratio = image.devicePixelRatio();
    CRect bounds;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (take(image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio))))
                bounds.UnionRect(bounds, CRect(x - area.left, y - area.top, x - area.left + 1, y - area.top + 1));
        }
    }
    return bounds;
}

// A rectangle as a failure message shows it.
std::string Text(const CRect& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

// What the trader sees of the chart-count and rise-colour options: each picture at its own size in
// its whole box, the icon where the artwork puts it, and the chosen option framed around picture
// and caption together.
TEST_F(DefaultSettingFirst, OptionPicturesFillTheirBoxesAndTheChosenFrameHoldsPictureAndCaption)
{
    CDlgDefaultSettingFirst dialog;
    ASSERT_TRUE(dialog.Create(CDlgDefaultSettingFirst::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    CDlgDefaultSetting& page = dialog.Page();
    page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pxr9::gui::MessagePump::ProcessPending();
    const QImage shown = pxr9::gui::GrabWindow(page);
    const COLORREF area = GetSlotColor(pxr9::ui::theme::kDefaultsLowerArea);
    const QColor background(GetRValue(area), GetGValue(area), GetBValue(area));
    const auto drawn = [&](const QColor& colour) { return !Near(colour, background, 30) && !IsChosenFrame(colour); };
    int chosen = 0;
    for (const Option& option : kOptions) {
        SCOPED_TRACE(CString(option.artwork).ToUtf8());
        CPngCheckBox& control = page.BoxAt(option.box);
        CRect box;
        control.GetWindowRect(&box);
        page.ScreenToClient(&box);
        const QImage artwork(QString::fromStdString((GetImgDir(0) + option.artwork).ToUtf8()));
        ASSERT_FALSE(artwork.isNull());
        const int stateHeight = artwork.height() / 2;
        ASSERT_EQ(box.Size(), CSize(artwork.width(), stateHeight)) << "the artwork is made for the box";

        const int state = control.m_bChecked ? 1 : 0;
        const CRect icon(box.left, box.top, box.right, box.top + kCaptionTop);
        const CRect artworkIcon(0, state * stateHeight, box.Width(), state * stateHeight + kCaptionTop);
        EXPECT_EQ(Text(BoundsOf(shown, icon, drawn)),
                  Text(BoundsOf(artwork, artworkIcon,
                                [](const QColor& colour) { return colour.alpha() > 128 && !IsChosenFrame(colour); })))
            << "the icon shows at the artwork's size and place";
        if (!control.m_bChecked)
            continue;
        ++chosen;
        const CRect frame = BoundsOf(shown, box, IsChosenFrame);
        EXPECT_EQ(Text(frame), Text(CRect(0, 0, box.Width(), box.Height())))
            << "the chosen frame runs round the whole box";
        CRect caption = BoundsOf(shown, CRect(box.left, box.top + kCaptionTop, box.right, box.bottom), drawn);
        caption.OffsetRect(0, kCaptionTop);
        ASSERT_FALSE(caption.IsRectEmpty()) << "the caption is written";
        CRect inside = frame;
        inside.DeflateRect(1, 1);
        CRect common;
        common.IntersectRect(caption, inside);
        EXPECT_EQ(Text(common), Text(caption)) << "the caption lies inside the chosen frame";
    }
    EXPECT_EQ(chosen, 2) << "one chart count and one rise colour are chosen";
    dialog.DestroyWindow();
}

} // namespace
} // namespace pxr9::app
