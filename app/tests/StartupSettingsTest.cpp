// What start-up reads from the user's settings and hands to the windows before any is made.

#include "app/HarbellaApp.h"

#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/ShippedLanguageTables.h"
#include "testsupport/TempProgramFolder.h"
#include "ui/GridCtrl.h"

#include <gtest/gtest.h>

#include <string>

namespace pxr9::app {
namespace {

// The mode is read back through CGridCtrl's static getter, so no grid window has to exist.
TEST(StartupSettings, TheWheelModeOfTheUsersSettingsReachesThePagedGrids)
{
    // Both cases that expect 0 follow a case that set 1, so a mode left over from the case before
    // would fail them.
    const struct
    {
        const char* stored;
        int mode;
    } cases[] = {{"1", 1}, {nullptr, 0}, {"1", 1}, {"0", 0}};
    for (const auto& c : cases) {
        pxr9::core::testing::TempProgramFolder folder("pxr9-startup");
        // With nothing stored the file is still written, but empty, so the key is missing and mode
        // 0 is expected.
        folder.Write("UserData/User.ini",
                     c.stored != nullptr ? std::string("[INFO]\nnWheelMode=") + c.stored + "\n" : std::string());
        CConfig::GetInstance()->Init();
        CHarbellaApp::LoadConfiguration();
        EXPECT_EQ(c.mode, CGridCtrl::GetPagedWheelMode()) << (c.stored != nullptr ? c.stored : "not stored");
        CConfig::ReleaseInstance();
    }
    // The mode is static and would otherwise carry over into later tests in this process.
    CGridCtrl::SetPagedWheelMode(0);
    // The settings read the language texts of folders without tables: the next test reads its own.
    CTextRes::DestroyInstance();
}

TEST(StartupSettings, TheTradingTimesComeFromTheFileOfTheUsersLanguage)
{
    const struct
    {
        const char* language;
        INT64 historyTime;
    } cases[] = {{"0", 1000}, {"1", 1001}, {"2", 1002}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        pxr9::testing::ShippedLanguageTables tables("pxr9-startup");
        const auto& folder = tables.Folder();
        // Each file holds its own time, 1000 plus its number, so the value read tells which file
        // was used: language 2 must give 1002, from gamename2.xml. Number 0 has no suffix, and
        // 1003 is never expected.
        for (int type = 0; type < 4; ++type) {
            folder.Write(type == 0 ? "config/gamename.xml" : "config/gamename" + std::to_string(type) + ".xml",
                         "<TIMEZONE><HISTORY time=\"" + std::to_string(1000 + type) + "\"/></TIMEZONE>");
        }
        folder.Write("UserData/User.ini", std::string("[INFO]\nnLang=") + c.language + "\n");
        CConfig::GetInstance()->Init();
        CHarbellaApp::LoadConfiguration();
        CHarbellaApp::LoadLanguage();
        // EXPECT rather than ASSERT lets a mismatch still reach the release below.
        EXPECT_EQ(CConfig::GetInstance()->GetHistoryTime(), c.historyTime);
        CConfig::ReleaseInstance();
    }
}

} // namespace
} // namespace pxr9::app
