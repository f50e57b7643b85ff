/*
 * Checks how a user's habits travel between the values cached in one process-wide object and the
 * setting.ini of the account named in the configuration object. Tests write a file and load or
 * query it, or call a setter and then read the file directly, so that cache and file are judged
 * separately. The account name decides which file is used, and changing it does not by itself
 * refresh the cached modes. Because the habit object outlives a test, the fixture resets its modes
 * first, and tests that change other cached values may have to put them back.
 */
#include "foundation/UserUsageHabit.h"

#include "foundation/Config.h"
#include "foundation/UserSetting.h"

#include "testsupport/AppDirSandbox.h"

#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using pxr9::foundation::testing::AppDirSandbox;

// Relative to the sandbox's program folder; the tests turn it into a full path with m_app.Path().
constexpr const char* kSettingFile = "UserData/alice/setting.ini";

// The habits of account "alice" in an empty program folder; the cached values of the process-wide
// object are brought back to their initial state first.
class UserUsageHabitFixture : public testing::Test
{
protected:
    // The account name comes first because the setters write to that account's file. They are
    // called for the cached values only, so the folder they create is removed last; otherwise
    // tests that expect no user folder would find one.
    void SetUp() override
    {
        CConfig::ReleaseInstance();
        CConfig::GetInstance()->m_strUserName = L"alice";
        Habit()->SetTheme(0);
        Habit()->SetChartMode(0);
        Habit()->SetUpDownColorMode(0);
        std::filesystem::remove_all(m_app.Path("UserData"));
    }
    // Keeps the account name set by a test from reaching whatever runs next in the process.
    void TearDown() override { CConfig::ReleaseInstance(); }

    static CUserUsageHabit* Habit() { return CUserUsageHabit::GetInstance(); }

    [[nodiscard]] CString SettingFile() const { return CString(m_app.Path(kSettingFile).string()); }
    [[nodiscard]] bool UserFolderExists() const { return std::filesystem::exists(m_app.Path("UserData/alice")); }
    // Reads the file past the cached values, and only for alice. The fallback text tells a key
    // that was never written from one that holds 0 or is empty.
    [[nodiscard]] CString Stored(const wchar_t* section, const wchar_t* key) const
    {
        return pxr9::core::ReadProfileString(SettingFile(), section, key, L"<none>");
    }

    AppDirSandbox m_app;
};

TEST_F(UserUsageHabitFixture, WithoutAUserFolderEverythingReadsAsDefaultAndNothingIsCreated)
{
    // The outputs start at 9, so the zeros below prove that they were assigned and not just left
    // alone.
    int theme = 9, chartMode = 9, colorMode = 9;
    Habit()->ReadDefaultModes(theme, chartMode, colorMode);
    EXPECT_EQ(theme, 0);
    EXPECT_EQ(chartMode, 0);
    EXPECT_EQ(colorMode, 0);
    EXPECT_TRUE(Habit()->IsFirstRun());
    EXPECT_FALSE(Habit()->HasChartMode());
    EXPECT_FALSE(Habit()->GetDisclaimerNotShowAgain());
    EXPECT_EQ(ReadUserSettingInt(L"ChartParas", L"GridLine", 7), 7);
    EXPECT_EQ(ReadUserSettingString(L"klineChart", L"ZhuTuZhiBiao1", L"Vormel"), CString(L"Vormel"));
    CUserUsageHabit::MiniGridTitle title{true, true, true, true, true, true};
    EXPECT_FALSE(Habit()->ReadMiniGridTitle(title));
    // All fields were true before the failed read, and the two checked here still are: a read
    // without a file leaves the caller's values in place.
    EXPECT_TRUE(title.highPrice && title.change);
    // Unlike SetTheme(), this writer does not create the user folder; it fails when the folder is
    // missing.
    EXPECT_FALSE(Habit()->WriteMiniGridTitle(title));
    EXPECT_FALSE(UserFolderExists());
}

TEST_F(UserUsageHabitFixture, SettersCreateTheFolderWriteTheKeyAndTheTimeAndNotify)
{
    struct Recorder final : pxr9::core::IMessageTarget
    {
        LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            // Only data notices are collected, with the kind in wParam, so other messages to the
            // window cannot disturb the list compared below.
            if (msg == WM_DATA_NOTIFY) {
                kinds.push_back(wParam);
                EXPECT_EQ(lParam, 0);
            }
            return 0;
        }
        std::vector<WPARAM> kinds;
    } recorder;
    const HWND window = pxr9::core::RegisterWindow(&recorder);
    Habit()->AddWnd(window);
    // Fixes the current time for the rest of the test, which makes the LastTime written by the
    // setters predictable.
    const pxr9::core::ManualClock clock(1700000000);

    EXPECT_TRUE(Habit()->SetTheme(1));
    EXPECT_TRUE(UserFolderExists());
    EXPECT_EQ(Stored(L"DefaultMode", L"Theme"), CString(L"1"));
    EXPECT_EQ(Stored(L"DefaultMode", L"LastTime"), CString(L"1700000000"));
    // The file and the cache part here: 5 is stored as 1, while the getter goes on returning 5.
    EXPECT_TRUE(Habit()->SetUpDownColorMode(5));
    EXPECT_EQ(Stored(L"DefaultMode", L"UpDownColorMode"), CString(L"1"));
    EXPECT_EQ(Habit()->GetUpDownColorMode(), 5);

    // The notices reach the recorder only when the queue is pumped. Two successful setters give
    // two entries.
    pxr9::core::PumpMessages();
    EXPECT_EQ(recorder.kinds, (std::vector<WPARAM>{DN_USER_HABIT, DN_USER_HABIT}));
    // The recorder is a local object, so its window has to be unregistered before it goes out of
    // scope.
    pxr9::core::UnregisterWindow(window);
}

TEST_F(UserUsageHabitFixture, TheGridLineSwitchIsKeptAndWrittenAndReadBack)
{
    EXPECT_TRUE(Habit()->SetGridLine(0));
    EXPECT_EQ(Habit()->GetGridLine(), 0);
    EXPECT_EQ(Stored(L"ChartParas", L"GridLine"), CString(L"0"));
    EXPECT_TRUE(Habit()->SetGridLine(7)); // any other value turns it on
    EXPECT_EQ(Stored(L"ChartParas", L"GridLine"), CString(L"1"));
    Habit()->SetGridLine(0);
    // Reads the file again, so the 0 checked next is the stored one and no longer just the value
    // passed to the setter.
    Habit()->LoadHabits();
    EXPECT_EQ(Habit()->GetGridLine(), 0);
    // The fixture does not reset the grid line, so the shared object is switched back on here for
    // later tests.
    Habit()->SetGridLine(1);
}

// The stored number is 1 shifted left by the mode: 0 becomes 1, 1 becomes 2 and 2 becomes 4.
// Reading turns it back, so the file and the getters never use the same number for a mode.
TEST_F(UserUsageHabitFixture, ChartModesAreStoredAsOneTwoAndFour)
{
    const struct
    {
        int mode;
        const wchar_t* stored;
        int readBack;
        bool hasChartMode;
    } cases[] = {
        {0, L"1", 0, true}, {1, L"2", 1, true}, {2, L"4", 2, false}, // a stored 4 counts as no choice
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Habit()->SetChartMode(c.mode));
        EXPECT_EQ(Stored(L"DefaultMode", L"ChartMode"), CString(c.stored)) << c.mode;
        int theme = -1, chartMode = -1, colorMode = -1;
        Habit()->ReadDefaultModes(theme, chartMode, colorMode);
        EXPECT_EQ(chartMode, c.readBack) << c.mode;
        EXPECT_EQ(Habit()->HasChartMode(), c.hasChartMode) << c.mode;
    }
}

TEST_F(UserUsageHabitFixture, LoadHabitsReadsModesRiskNoticeGridLineAndFloatingSize)
{
    // Two values are outside the usual 0 and 1: Theme=3 is loaded as 1, and NoShowAgain=2 counts
    // as set. ChartMode=4 is the stored form of mode 2.
    m_app.Write(kSettingFile, "[DefaultMode]\nTheme=3\nChartMode=4\nUpDownColorMode=1\n"
                              "[FXSM]\nNoShowAgain=2\n[ChartParas]\nGridLine=0\n"
                              "[IndentInfo]\nFloatWidth=1400\nFloatHeight=500\n");
    Habit()->LoadHabits();
    EXPECT_EQ(Habit()->GetFloatWidth(), 1400);
    EXPECT_EQ(Habit()->GetFloatHeight(), 500);
    EXPECT_EQ(Habit()->GetTheme(), 1);
    EXPECT_EQ(Habit()->GetChartMode(), 2);
    EXPECT_EQ(Habit()->GetUpDownColorMode(), 1);
    EXPECT_TRUE(Habit()->GetRiskNoticeNotShowAgain());
    EXPECT_EQ(Habit()->GetGridLine(), 0);

    // The setter is followed by a separate save, and it is the save whose result and stored 0 are
    // checked.
    Habit()->SetRiskNoticeNotShowAgain(false);
    EXPECT_TRUE(Habit()->SaveRiskNoticeFlag());
    EXPECT_EQ(Stored(L"FXSM", L"NoShowAgain"), CString(L"0"));

    // A user without a stored size floats the panel at the default size.
    m_app.Write(kSettingFile, "[DefaultMode]\nTheme=0\n");
    Habit()->LoadHabits();
    EXPECT_EQ(Habit()->GetFloatWidth(), CUserUsageHabit::kDefaultFloatWidth);
    EXPECT_EQ(Habit()->GetFloatHeight(), CUserUsageHabit::kDefaultFloatHeight);
}

TEST_F(UserUsageHabitFixture, AnAccountSwitchAdoptsTheNewUsersOwnModesAndLeavesTheOldUsersFileAlone)
{
    // The two accounts differ in theme and colour mode, so a value taken from the wrong file, or
    // written to it, shows up.
    m_app.Write(kSettingFile, "[DefaultMode]\nTheme=1\nChartMode=4\nUpDownColorMode=1\n");
    m_app.Write("UserData/bob/setting.ini", "[DefaultMode]\nTheme=0\nChartMode=4\nUpDownColorMode=0\n"
                                            "[FXSM]\nNoShowAgain=1\n[ChartParas]\nGridLine=0\n");
    Habit()->LoadHabits();
    ASSERT_EQ(Habit()->GetTheme(), 1);

    // Changing the name only redirects later reads and writes; the cache still holds alice's modes
    // until the next call adopts bob's.
    CConfig::GetInstance()->m_strUserName = L"bob";
    Habit()->AdoptSwitchedUserModes();

    // Four charts are bob's own choice too, though the stored 4 does not count as a chart mode.
    EXPECT_EQ(Habit()->GetTheme(), 0);
    EXPECT_EQ(Habit()->GetChartMode(), 2);
    EXPECT_EQ(Habit()->GetUpDownColorMode(), 0);
    EXPECT_TRUE(Habit()->GetRiskNoticeNotShowAgain());
    EXPECT_EQ(Habit()->GetGridLine(), 0);
    const CString bobFile(m_app.Path("UserData/bob/setting.ini").string());
    EXPECT_EQ(pxr9::core::ReadProfileString(bobFile, L"DefaultMode", L"Theme", L"<none>"), CString(L"0"));
    EXPECT_EQ(Stored(L"DefaultMode", L"Theme"), CString(L"1"));
    EXPECT_EQ(Stored(L"DefaultMode", L"UpDownColorMode"), CString(L"1"));
}

// Without modes of their own, new users keep what is on screen, and it is written to their file at
// once. Chart mode 1 therefore appears there in its stored form, 2.
TEST_F(UserUsageHabitFixture, AnAccountSwitchToAUserWithoutModesCarriesTheCurrentModesOver)
{
    m_app.Write(kSettingFile, "[DefaultMode]\nTheme=1\nChartMode=2\nUpDownColorMode=1\n");
    Habit()->LoadHabits();

    CConfig::GetInstance()->m_strUserName = L"carol";
    Habit()->AdoptSwitchedUserModes();

    EXPECT_EQ(Habit()->GetTheme(), 1);
    EXPECT_EQ(Habit()->GetChartMode(), 1);
    EXPECT_EQ(Habit()->GetUpDownColorMode(), 1);
    const CString carolFile(m_app.Path("UserData/carol/setting.ini").string());
    EXPECT_EQ(pxr9::core::ReadProfileString(carolFile, L"DefaultMode", L"Theme", L"<none>"), CString(L"1"));
    EXPECT_EQ(pxr9::core::ReadProfileString(carolFile, L"DefaultMode", L"ChartMode", L"<none>"), CString(L"2"));
}

TEST_F(UserUsageHabitFixture, FirstRunEndsOnlyWithTheDisclaimerChoiceAndTheDefaultModes)
{
    const struct
    {
        const char* name;
        const char* file;
        bool firstRun;
    } cases[] = {
        {"empty file", "", true},
        {"choice only", "[MZSM]\nNotShowAgain=0\n", true},
        {"modes only", "[DefaultMode]\nLastTime=1700000000\n", true},
        {"choice stored as the probe value", "[MZSM]\nNotShowAgain=99\n[DefaultMode]\nLastTime=1\n", true},
        {"both", "[MZSM]\nNotShowAgain=0\n[DefaultMode]\nLastTime=1700000000\n", false},
    };
    for (const auto& c : cases) {
        m_app.Write(kSettingFile, c.file);
        EXPECT_EQ(Habit()->IsFirstRun(), c.firstRun) << c.name;
    }
}

TEST_F(UserUsageHabitFixture, TheFirstRunSettingsAreDueUntilADefaultModeIsSaved)
{
    EXPECT_TRUE(Habit()->IsDefaultSettingDue()) << "no user folder";
    m_app.Write(kSettingFile, "[MZSM]\nNotShowAgain=1\n[DefaultMode]\nTheme=1\n");
    EXPECT_TRUE(Habit()->IsDefaultSettingDue()) << "a mode without the time it was saved";

    // Saving a mode also writes LastTime, the part that was lacking. The disclaimer choice from
    // the file above is still there, so both conditions are now met.
    EXPECT_TRUE(Habit()->SetChartMode(1));
    EXPECT_FALSE(Habit()->IsDefaultSettingDue());

    // A user who disagreed with the disclaimer stored no choice: the settings are offered again.
    m_app.Write(kSettingFile, "[DefaultMode]\nTheme=1\nLastTime=1700000000\n");
    EXPECT_TRUE(Habit()->IsDefaultSettingDue()) << "no disclaimer choice";
}

TEST_F(UserUsageHabitFixture, DisclaimerIsOfferedOnTheFirstCheckOnly)
{
    const pxr9::core::ManualClock clock(1700000000);
    // The return value tells whether the check succeeded, not whether to show the disclaimer;
    // GetShowDisclaimer() answers that. The first check stores its time, and the second therefore
    // returns true but no longer offers it.
    EXPECT_TRUE(Habit()->CheckDisclaimerFirstShow());
    EXPECT_TRUE(Habit()->GetShowDisclaimer());
    EXPECT_EQ(Stored(L"MZSM", L"LastTime"), CString(L"1700000000"));
    EXPECT_TRUE(Habit()->CheckDisclaimerFirstShow());
    EXPECT_FALSE(Habit()->GetShowDisclaimer());

    EXPECT_TRUE(Habit()->SetDisclaimerNotShowAgain(true));
    EXPECT_TRUE(Habit()->GetDisclaimerNotShowAgain());
}

TEST_F(UserUsageHabitFixture, ViewCountsReplaceValuesOutOfRangeAndWriteOnlyChanges)
{
    // Counts of 4 and 5 are accepted, while 9 and 0 are out of range and read as the defaults: 2
    // for the K-line and tick charts, 1 for fenshi.
    m_app.Write(kSettingFile, "[klineChart]\nViewCount1=4\nViewCount2=9\n[fenshiChart]\nViewCount1=0\n"
                              "[tickChart]\nViewCount3=5\n");
    EXPECT_EQ(Habit()->GetKLineViewCount(1), 4);
    EXPECT_EQ(Habit()->GetKLineViewCount(2), 2);
    EXPECT_EQ(Habit()->GetKLineViewCount(5), 2);
    EXPECT_EQ(Habit()->GetFenShiViewCount(1), 1);
    EXPECT_EQ(Habit()->GetFenShiViewCount(0), 1);
    EXPECT_EQ(Habit()->GetTickViewCount(3), 5);
    EXPECT_EQ(Habit()->GetTickViewCount(4), 2);

    // This depends on the read above, which cached 2 in place of the 9 in the file. Setting 2 is
    // then no change, and the 9 stays stored.
    EXPECT_TRUE(Habit()->SetKLineViewCount(2, 2)); // the cached count: nothing is written
    EXPECT_EQ(Stored(L"klineChart", L"ViewCount2"), CString(L"9"));
    EXPECT_TRUE(Habit()->SetKLineViewCount(2, 3));
    EXPECT_EQ(Stored(L"klineChart", L"ViewCount2"), CString(L"3"));
    // One above the largest count is refused here, and an index past the last one in the next
    // call; neither reaches the file.
    EXPECT_FALSE(Habit()->SetKLineViewCount(2, 6));
    EXPECT_FALSE(Habit()->SetTickViewCount(5, 1));
    EXPECT_EQ(Stored(L"tickChart", L"ViewCount5"), CString(L"<none>"));

    EXPECT_TRUE(Habit()->HasViewCount(CUserUsageHabit::kKLineChart, 1));
    // The key exists, but its 0 is no valid count, so it is treated as not saved. The tick chart
    // has only ViewCount3, and 7 is no chart kind.
    EXPECT_FALSE(Habit()->HasViewCount(CUserUsageHabit::kFenShiChart, 1));
    EXPECT_FALSE(Habit()->HasViewCount(CUserUsageHabit::kTickChart, 1));
    EXPECT_FALSE(Habit()->HasViewCount(7, 1));
}

// The cached pane counts belong to one account's settings: a count equal to what the previous
// account had (or to the default, never read for the new account) still reaches the new account's
// file after a switch.
TEST_F(UserUsageHabitFixture, AfterAnAccountSwitchEveryPaneCountSetReachesTheNewAccountsFile)
{
    m_app.Write("UserData/bob/setting.ini", "[klineChart]\nViewCount1=4\n[tickChart]\nViewCount2=5\n");
    // These two calls fill the cache for alice, once by a setter and once by a getter. Both values
    // are set again under bob, where a stale cache would take them for unchanged and skip the
    // write.
    ASSERT_TRUE(Habit()->SetKLineViewCount(3, 3));
    EXPECT_EQ(Habit()->GetTickViewCount(2), 2);

    CConfig::GetInstance()->m_strUserName = L"bob";
    const auto bobs = [this](const wchar_t* section, const wchar_t* key) {
        return pxr9::core::ReadProfileString(CString(m_app.Path("UserData/bob/setting.ini").string()), section, key,
                                             L"<none>");
    };
    EXPECT_TRUE(Habit()->SetKLineViewCount(3, 3)); // alice's count
    EXPECT_EQ(bobs(L"klineChart", L"ViewCount3"), CString(L"3"));
    EXPECT_TRUE(Habit()->SetKLineViewCount(1, 2)); // the default, while bob's file holds 4
    EXPECT_EQ(bobs(L"klineChart", L"ViewCount1"), CString(L"2"));
    EXPECT_TRUE(Habit()->SetTickViewCount(2, 2)); // read as 2 for alice; bob's file holds 5
    EXPECT_EQ(bobs(L"tickChart", L"ViewCount2"), CString(L"2"));
    EXPECT_EQ(Stored(L"klineChart", L"ViewCount1"), CString(L"<none>")) << "alice's file is left alone";
}

TEST_F(UserUsageHabitFixture, IndicatorNamesAreSavedPerKindLayoutAndPane)
{
    EXPECT_FALSE(Habit()->HasMainChartIndicator(1));
    ASSERT_TRUE(WriteUserSettingString(L"klineChart", L"ZhuTuZhiBiao1", L"MA"));
    EXPECT_TRUE(Habit()->HasMainChartIndicator(1));
    EXPECT_EQ(Habit()->GetMainChartIndicator(1), CString(L"MA"));
    EXPECT_TRUE(Habit()->GetMainChartIndicator(5).IsEmpty());
    EXPECT_FALSE(Habit()->HasMainChartIndicator(0));

    // The kind picks the section, and layout and pane form the key: kind 2, layout 2, pane 3 goes
    // to tickChart under FuTuZhiBiao2_3. The last three cases each break one limit and must
    // neither save nor return a name.
    const struct
    {
        int kind;
        int layout;
        int pane;
        bool valid;
        const wchar_t* section;
        const wchar_t* key;
    } cases[] = {
        {0, 1, 1, true, L"klineChart", L"FuTuZhiBiao1_1"},
        {1, 4, 4, true, L"fenshiChart", L"FuTuZhiBiao4_4"},
        {2, 2, 3, true, L"tickChart", L"FuTuZhiBiao2_3"},
        {3, 1, 1, false, nullptr, nullptr},
        {0, 0, 1, false, nullptr, nullptr},
        {0, 1, 5, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Habit()->HasSavedSubChartIndicator(c.kind, c.layout, c.pane));
        EXPECT_EQ(Habit()->SetSubChartIndicator(c.kind, c.layout, c.pane, L"KDJ"), c.valid);
        EXPECT_EQ(Habit()->HasSavedSubChartIndicator(c.kind, c.layout, c.pane), c.valid);
        EXPECT_EQ(Habit()->GetSubChartIndicator(c.kind, c.layout, c.pane), CString(c.valid ? L"KDJ" : L""));
        if (c.valid) {
            EXPECT_EQ(Stored(c.section, c.key), CString(L"KDJ"));
        }
    }
    // The write succeeds, but this name is treated as the default, so storing it counts as having
    // no saved choice.
    EXPECT_TRUE(Habit()->SetSubChartIndicator(0, 1, 1, L"Vormel"));
    EXPECT_FALSE(Habit()->HasSavedSubChartIndicator(0, 1, 1));
}

TEST_F(UserUsageHabitFixture, ChartSettingsExistForChartsOneToFour)
{
    EXPECT_TRUE(Habit()->SetChartInt(2, L"KlineType", 5));
    EXPECT_TRUE(Habit()->SetChartBool(2, L"JYX", true));
    EXPECT_EQ(Stored(L"Chart2", L"JYX"), CString(L"1"));
    EXPECT_EQ(Habit()->GetChartInt(2, L"KlineType", 0), 5);
    EXPECT_TRUE(Habit()->GetChartBool(2, L"JYX", false));
    EXPECT_TRUE(Habit()->GetChartBool(2, L"Linkage", true));
    EXPECT_EQ(Habit()->GetChartInt(2, L"MinuteType", -1), -1);

    // Both sections really hold a 7, so getting the fallback 3 shows that the chart number is
    // checked before the file is read.
    m_app.Write(kSettingFile, "[Chart5]\nKlineType=7\n[Chart0]\nKlineType=7\n");
    EXPECT_EQ(Habit()->GetChartInt(5, L"KlineType", 3), 3);
    EXPECT_EQ(Habit()->GetChartInt(0, L"KlineType", 3), 3);
    EXPECT_FALSE(Habit()->SetChartInt(5, L"KlineType", 1));
    EXPECT_FALSE(Habit()->SetChartBool(0, L"JYX", true));
}

TEST_F(UserUsageHabitFixture, SmallSettingsRoundTrip)
{
    // WriteMiniGridTitle() does not create the folder itself, so it has to exist before the first
    // write.
    ASSERT_TRUE(pxr9::foundation::EnsureCurrentUserDir());
    const CUserUsageHabit::MiniGridTitle written{true, false, true, false, false, true};
    EXPECT_TRUE(Habit()->WriteMiniGridTitle(written));
    CUserUsageHabit::MiniGridTitle read;
    EXPECT_TRUE(Habit()->ReadMiniGridTitle(read));
    EXPECT_TRUE(read.highPrice && !read.lowPrice && read.time && !read.saleRate && !read.buyRate && read.change);
    EXPECT_EQ(Stored(L"MiniGridTitle", L"Zhangdie"), CString(L"1"));

    EXPECT_TRUE(Habit()->SetMainGridShow(1, false));
    EXPECT_EQ(Stored(L"MainGrid", L"FenbiViewShow"), CString(L"0"));
    EXPECT_FALSE(Habit()->SetMainGridShow(2, true));

    // Width and height are compared separately: the width passed is the current one and is not
    // written, while the changed height is.
    EXPECT_TRUE(Habit()->SetFloatSize(Habit()->GetFloatWidth(), 400));
    EXPECT_EQ(Stored(L"IndentInfo", L"FloatWidth"), CString(L"<none>")); // unchanged: not written
    EXPECT_EQ(Stored(L"IndentInfo", L"FloatHeight"), CString(L"400"));
    EXPECT_TRUE(Habit()->SetFloatSize(1130, 320)); // back to the defaults for the next test
}

TEST_F(UserUsageHabitFixture, TimeZoneFallsBackToTheBrandSetting)
{
    // The three answers follow the order of precedence: 0 with no file, 8 from the brand file,
    // then the user's own -5, which wins although the brand file is still there.
    EXPECT_EQ(GetUserTimeZone(), 0);
    m_app.Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\ngmt-timezone=8\n");
    EXPECT_EQ(GetUserTimeZone(), 8);
    EXPECT_TRUE(SetUserTimeZone(-5));
    EXPECT_EQ(GetUserTimeZone(), -5);
    EXPECT_EQ(Stored(L"GMT", L"TimeZone"), CString(L"-5"));
}

TEST_F(UserUsageHabitFixture, AccountsThatAreNoPlainFolderNameReadDefaultsAndNeverWrite)
{
    // The empty name, the two dot names and names with either kind of slash could point outside a
    // folder of their own, so reads give the fallback and writes fail.
    for (const wchar_t* account : {L"", L"..", L".", L"a/b", L"../alice", L"a\\b"}) {
        CConfig::GetInstance()->m_strUserName = account;
        EXPECT_FALSE(WriteUserSettingInt(L"S", L"K", 1)) << CString(account).ToUtf8();
        EXPECT_FALSE(Habit()->SetTheme(1)) << CString(account).ToUtf8();
        EXPECT_EQ(ReadUserSettingInt(L"S", L"K", 4), 4);
    }
    EXPECT_FALSE(std::filesystem::exists(m_app.Path("UserData")));
}

TEST_F(UserUsageHabitFixture, WriteFailuresAreReported)
{
    // A plain file takes the place of the user folder, so the folder cannot be created and each
    // write below has to report failure.
    m_app.Write("UserData/alice", "a file where the folder should be");
    EXPECT_FALSE(WriteUserSettingInt(L"S", L"K", 1));
    EXPECT_FALSE(Habit()->SetTheme(1));
    EXPECT_FALSE(Habit()->CheckDisclaimerFirstShow());
    EXPECT_EQ(Habit()->GetTheme(), 1); // the value is kept for this session even so
}

} // namespace
