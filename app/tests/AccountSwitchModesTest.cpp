// An account switch hands the shell the new user's own display modes: the frame shows the theme of
// the account switched to, the habit holds its chart mode and rise colours, and no account's
// setting.ini takes the modes of the account it replaced. The main page's own settings (the quote
// board's width, the price lines) follow the switch too.

#include "app/ShellNeighbours.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"

#include "charts/kline/KLineView.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "platform/gui/Screenshot.h"

#include <QColor>
#include <QImage>

#include <list>
#include <map>
#include <string>
#include <vector>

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

// Settings of the main page that belong to each account: the quote board's width and the chart pages'
// price lines. The accounts' pages come from their own stores, as at a login or an accepted switch.
class AccountSwitchPageSettings : public AccountSwitchModesInMainView
{
protected:
    void SetUp() override
    {
        AccountSwitchModesInMainView::SetUp();
        charts::LineSwitches() = charts::ChartLineSwitches{};
    }

    void TearDown() override
    {
        charts::LineSwitches() = charts::ChartLineSwitches{};
        AccountSwitchModesInMainView::TearDown();
    }

    // What the account chose in an earlier run, in its own setting.ini.
    void WriteSetting(const wchar_t* account, const wchar_t* section, const wchar_t* key, int value) const
    {
        const CString file = SettingFile(account);
        std::filesystem::create_directories(std::filesystem::path(file.ToUtf8()).parent_path());
        WritePrivateProfileString(section, key, CString(std::to_wstring(value).c_str()), file);
    }

    // The session's steps at a login into the running frame or an accepted switch: the session so
    // far is saved into the store still open, the account's folder and store open, its pages load,
    // then its modes apply.
    void LogInPagesOf(const wchar_t* account)
    {
        neighbours.SaveUserSession();
        CConfig* config = CConfig::GetInstance();
        config->SetLoginAccount(account, CString(), 0);
        ASSERT_TRUE(config->OpenUserStore(account));
        neighbours.LoadUserPages();
        CUserUsageHabit::GetInstance()->AdoptSwitchedUserModes();
        neighbours.ReloadUserModes();
        pxr9::gui::MessagePump::ProcessPending();
    }

    // The ask line of every chart page of the page shown; empty without chart pages.
    [[nodiscard]] std::vector<int> AskLinesShown() const
    {
        std::vector<int> shown;
        for (CContentPane* chart : ChartPanes()) {
            if (auto* page = dynamic_cast<CKLineView*>(chart->Content()->Window()); page != nullptr)
                shown.push_back(page->GetKLineWnd().IsAskLineShown());
        }
        return shown;
    }
};

TEST_F(AccountSwitchPageSettings, AnAccountThatNeverSwitchedAPriceLineOffSeesBothAfterASwitch)
{
    // 80001 switched the ask line off in an earlier run; 90001 never touched the price lines.
    WriteSetting(kLightUser.account, L"ChartParas", L"AskPrice", 0);
    const struct
    {
        const wchar_t* account;
        int askLine;
    } logins[] = {{kLightUser.account, 0}, {kDarkUser.account, 1}, {kLightUser.account, 0}};
    for (const auto& login : logins) {
        SCOPED_TRACE(CString(login.account).ToUtf8());
        LogInPagesOf(login.account);
        EXPECT_EQ(login.askLine, charts::LineSwitches().askPrice);
        EXPECT_EQ(1, charts::LineSwitches().bidPrice);
        const std::vector<int> shown = AskLinesShown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(std::vector<int>(shown.size(), login.askLine), shown);
    }
}

// 80001 saved a start page of its own in an earlier run, which its login shows in place of the
// default page (the one page that reads the width itself); 90001's board is wider. The main view
// restores a hidden board to the width kept for the account, and a drag writes the board's width
// only when it differs from it: after the switch back it is 80001's own.
TEST_F(AccountSwitchPageSettings, TheBoardWidthKeptAfterASwitchIsThatOfTheAccountSwitchedTo)
{
    WriteSetting(kLightUser.account, L"MainGrid", L"LeftFrameWidth", 400);
    WriteSetting(kDarkUser.account, L"MainGrid", L"LeftFrameWidth", 480);
    ASSERT_TRUE(CConfig::GetInstance()->OpenUserStore(kLightUser.account));
    const std::vector<std::uint8_t> page = frame->MainView()->SerializePage();
    ASSERT_FALSE(page.empty());
    CStashbook* store = CStashbook::GetInstance();
    ASSERT_EQ(1, store->SavUserLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, L"Mine", 1, 0, page.data(),
                                              static_cast<int>(page.size())));
    std::list<_LayoutInfo> startPage{{L"Mine", 1, 1}};
    ASSERT_EQ(1, store->SaveUserAllLayoutBlobInfo(DB_CONFIG_PAGE_LAYOUT, &startPage));

    LogInPagesOf(kDarkUser.account);
    EXPECT_EQ(480, CUserUsageHabit::GetInstance()->GetLeftFrameWidth());
    LogInPagesOf(kLightUser.account);
    ASSERT_EQ(CString(L"Mine"), frame->MainView()->CurrentPageName()) << "not the account's own start page";
    EXPECT_EQ(400, CUserUsageHabit::GetInstance()->GetLeftFrameWidth());
}

} // namespace
} // namespace pxr9::app
