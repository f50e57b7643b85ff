// The first-run settings dialog: a user whose display defaults were never saved gets it once per
// run; its OK button stores the boxes' choices for that user, while Enter, Escape and a close
// request store nothing.

#include "app/DlgDefaultSettingFirst.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/VirtualKeys.h"
#include "testsupport/ModalDriver.h"
#include "ui/LangPublic.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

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
        CColorManager::GetInstance()->SetTheme(0);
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

} // namespace
} // namespace pxr9::app
