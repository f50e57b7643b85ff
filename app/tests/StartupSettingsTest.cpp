// What start-up reads from the user's settings and hands to the windows before any is made.

#include "app/HarbellaApp.h"

#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/TempProgramFolder.h"
#include "ui/GridCtrl.h"

#include <gtest/gtest.h>

#include <string>

namespace pxr9::app {
namespace {

TEST(StartupSettings, TheWheelModeOfTheUsersSettingsReachesThePagedGrids)
{
    const struct
    {
        const char* stored;
        int mode;
    } cases[] = {{"1", 1}, {nullptr, 0}, {"1", 1}, {"0", 0}};
    for (const auto& c : cases) {
        pxr9::core::testing::TempProgramFolder folder("pxr9-startup");
        folder.Write("UserData/User.ini",
                     c.stored != nullptr ? std::string("[INFO]\nnWheelMode=") + c.stored + "\n" : std::string());
        CConfig::GetInstance()->Init();
        CHarbellaApp::LoadConfiguration();
        EXPECT_EQ(c.mode, CGridCtrl::GetPagedWheelMode()) << (c.stored != nullptr ? c.stored : "not stored");
        CConfig::ReleaseInstance();
    }
    CGridCtrl::SetPagedWheelMode(0);
    // The settings read the language texts of folders without tables: the next test reads its own.
    CTextRes::DestroyInstance();
}

} // namespace
} // namespace pxr9::app
