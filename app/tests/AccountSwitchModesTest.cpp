// An account switch hands the shell the new user's own display modes: the frame shows the theme of
// the account switched to, the habit holds its chart mode and rise colours, and no account's
// setting.ini takes the modes of the account it replaced.

#include "app/ShellNeighbours.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"

#include "platform/gui/Screenshot.h"

#include <QColor>
#include <QImage>

#include <map>
#include <string>

namespace pxr9::app {
namespace {

// An account's stored modes: theme (0 dark, 1 light), chart mode and the colour convention.
struct StoredModes
{
    const wchar_t* account;
    int theme;
    int chartMode;
    int colorMode;
};

constexpr StoredModes kLightUser{L"80001", 1, 1, 1};
constexpr StoredModes kDarkUser{L"90001", 0, 2, 0};

class AccountSwitchModes : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        neighbours.SetMainFrame(frame.get());
        frame->MoveWindow(0, 0, 1024, 600);
        frame->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        neighbours.SetMainFrame(nullptr);
        CUserUsageHabit::GetInstance()->SetUpDownColorMode(0);
        MainFrameTest::TearDown();
    }

    // What the user chose in an earlier run, in the account's own setting.ini.
    void WriteModes(const StoredModes& modes) const
    {
        const CString file = SettingFile(modes.account);
        std::filesystem::create_directories(std::filesystem::path(file.ToUtf8()).parent_path());
        const auto write = [&file](const wchar_t* key, int value) {
            WritePrivateProfileString(L"DefaultMode", key, CString(std::to_wstring(value).c_str()), file);
        };
        write(L"Theme", modes.theme);
        write(L"ChartMode", modes.chartMode == 0 ? 1 : modes.chartMode * 2);
        write(L"UpDownColorMode", modes.colorMode);
        write(L"LastTime", 1);
    }

    [[nodiscard]] CString SettingFile(const wchar_t* account) const
    {
        return CString(folder_.Path("UserData").string().c_str()) + L"/" + account + L"/setting.ini";
    }

    [[nodiscard]] int StoredTheme(const wchar_t* account) const
    {
        return static_cast<int>(GetPrivateProfileInt(L"DefaultMode", L"Theme", -1, SettingFile(account)));
    }

    // The trading session's switch: the new account becomes the login, then its login info arrives
    // and the session reads the new user's modes before it tells the shell.
    void SwitchTo(const wchar_t* account)
    {
        CConfig::GetInstance()->SetLoginAccount(account, CString(), 0);
        CUserUsageHabit::GetInstance()->AdoptSwitchedUserModes();
        neighbours.ReloadUserModes();
        pxr9::gui::MessagePump::ProcessPending();
    }

    // The title bar's background as the user sees it.
    [[nodiscard]] std::string TitleBarColour()
    {
        const QImage picture = pxr9::gui::GrabWindow(frame->TitleBar());
        std::map<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ++counts[picture.pixel(x, y) | 0xFF000000U];
        QRgb most = 0;
        for (const auto& [colour, count] : counts)
            if (count > counts[most])
                most = colour;
        return QColor::fromRgb(most).name().toStdString();
    }

    ShellNeighbours neighbours;
};

TEST_F(AccountSwitchModes, EachAccountKeepsItsOwnThemeAndModesOnScreenAndInItsSettingsFile)
{
    WriteModes(kLightUser);
    WriteModes(kDarkUser);
    CUserUsageHabit::GetInstance()->LoadHabits();
    frame->ApplyTheme();
    ASSERT_EQ(1, frame->GetTheme());

    std::map<int, std::string> shownColours;
    for (const StoredModes& modes : {kDarkUser, kLightUser, kDarkUser}) {
        SCOPED_TRACE(CString(modes.account).ToUtf8());
        SwitchTo(modes.account);

        const CUserUsageHabit* habit = CUserUsageHabit::GetInstance();
        EXPECT_EQ(modes.theme, frame->GetTheme());
        EXPECT_EQ(modes.theme, CConfig::GetInstance()->m_nStyle);
        EXPECT_EQ(modes.chartMode, habit->GetChartMode());
        EXPECT_EQ(modes.colorMode, habit->GetUpDownColorMode());
        EXPECT_EQ(kLightUser.theme, StoredTheme(kLightUser.account));
        EXPECT_EQ(kDarkUser.theme, StoredTheme(kDarkUser.account));
        const std::string colour = TitleBarColour();
        if (const auto [seen, added] = shownColours.emplace(modes.theme, colour); !added) {
            EXPECT_EQ(seen->second, colour) << "the same theme looks the same again";
        }
    }
    ASSERT_EQ(2U, shownColours.size());
    EXPECT_NE(shownColours[0], shownColours[1]) << "the two accounts' themes look different";
}

TEST_F(AccountSwitchModes, AnAccountWithoutStoredModesTakesTheShownOnesAndTheOtherFileStaysAsItWas)
{
    WriteModes(kLightUser);
    CUserUsageHabit::GetInstance()->LoadHabits();
    frame->ApplyTheme();

    SwitchTo(L"90002");

    EXPECT_EQ(1, frame->GetTheme());
    EXPECT_EQ(1, StoredTheme(L"90002"));
    EXPECT_EQ(1, StoredTheme(kLightUser.account));
    EXPECT_EQ(1, CUserUsageHabit::GetInstance()->GetChartMode());
}

// The switch made from the mini mode, while the frame is hidden: the new account's chart mode waits
// for the frame and is applied when it shows again.
class AccountSwitchModesInMainView : public AccountSwitchModes
{
protected:
    void SetUp() override
    {
        AccountSwitchModes::SetUp();
        ShowMainViewWith(contents_);
    }

    ProgramPaneContents contents_;
};

TEST_F(AccountSwitchModesInMainView, AChartModeSwitchedToWhileTheFrameIsHiddenAppliesWhenItShows)
{
    WriteModes(kLightUser); // two charts
    WriteModes(kDarkUser);  // four charts
    SwitchTo(kLightUser.account);
    ASSERT_EQ(2U, ChartPanes().size());

    frame->ShowWindow(SW_HIDE);
    SwitchTo(kDarkUser.account);
    EXPECT_EQ(2U, ChartPanes().size()) << "the hidden frame's page waits";
    frame->ShowWindow(SW_SHOW);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(4U, ChartPanes().size());
}

} // namespace
} // namespace pxr9::app
