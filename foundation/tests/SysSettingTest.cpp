/*
 * Checks the autorun, tray and lock switches kept in config/syssetting.ini, and the move of older
 * switches there from the [system] section of config/qksvr.ini. Each case starts from a fresh
 * ConfigSandbox, writes ini files into it and then calls the setting functions, which work on
 * those files. The failure tests block writing by putting a file where a folder is needed, or a
 * folder where a file is needed.
 */
#include "foundation/SysSetting.h"

#include "foundation/IniValue.h"

#include "testsupport/ConfigSandbox.h"

#include "platform/core/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pxr9::foundation::testing::ConfigSandbox;

TEST(SysSetting, MigrationCopiesMissingSwitchesAndDropsTheOldSection)
{
    const struct
    {
        const char* name;
        const char* syssetting;
        const char* oldSystem;
        bool autorun;
        bool tray;
    } cases[] = {
        {"old autorun 1 moves", "", "autorun=1\n", true, false},
        {"old value 2 becomes 0", "", "autorun=2\ntray=1\n", false, true},
        {"existing tray=0 stays", "tray=0\n", "tray=1\nautorun=1\n", true, false},
        {"nothing anywhere", "", "", false, false},
    };
    for (const auto& c : cases) {
        // A new sandbox for each row keeps the switches migrated by one row from deciding the
        // next.
        ConfigSandbox app;
        app.Write("config/syssetting.ini", std::string("[system]\n") + c.syssetting);
        app.Write("config/qksvr.ini", std::string("[Version]\nMajor=1\n[system]\n") + c.oldSystem);
        EXPECT_TRUE(MigrateSysSetting()) << c.name;
        EXPECT_EQ(IsSysAutorun(), c.autorun) << c.name;
        EXPECT_EQ(IsSysAutoTray(), c.tray) << c.name;
        EXPECT_FALSE(pxr9::foundation::HasIniSection(app.PathOf("config/qksvr.ini"), L"system")) << c.name;
        // Only the [system] section may go; the rest of qksvr.ini has to survive the migration.
        EXPECT_TRUE(pxr9::foundation::HasIniSection(app.PathOf("config/qksvr.ini"), L"Version")) << c.name;
    }
}

TEST(SysSetting, SwitchesAndNames)
{
    ConfigSandbox app;
    EXPECT_FALSE(IsSysAutorun());
    EXPECT_EQ(IsSysLock(), 0);
    EXPECT_EQ(GetSysAutorunName(), CString());
    // With no autorun_name in syssetting.ini, the name falls back to main-title from qkclt.ini;
    // the autorun_name=Mine written further down takes precedence over it.
    app.Write("config/qkclt.ini", "[TEXT]\nmain-title=PXR9 Terminal\n");
    EXPECT_EQ(GetSysAutorunName(), CString(L"PXR9 Terminal"));

    ASSERT_TRUE(SetSysAutorun(true));
    ASSERT_TRUE(SetSysTray(true));
    EXPECT_TRUE(IsSysAutorun());
    EXPECT_TRUE(IsSysAutoTray());
    ASSERT_TRUE(SetSysTray(false));
    EXPECT_FALSE(IsSysAutoTray());
    app.Write("config/syssetting.ini", "[system]\nlock=3\nautorun_name=Mine\n");
    EXPECT_EQ(IsSysLock(), 3);
    EXPECT_EQ(GetSysAutorunName(), CString(L"Mine"));
}

TEST(SysSetting, WriteFailuresAreReported)
{
    ConfigSandbox app;
    // The folder must go first, because a file cannot be created under a name that a directory
    // holds.
    std::filesystem::remove_all(app.PathOf("config").ToUtf8());
    app.Write("config", "a file where the folder should be");
    EXPECT_FALSE(SetSysAutorun(true));
    EXPECT_FALSE(MigrateSysSetting());
}

TEST(SysSetting, AMigrationThatCannotWriteKeepsTheOldSwitchesForTheNextStart)
{
    ConfigSandbox app;
    app.Write("config/qksvr.ini", "[Version]\nMajor=1\n[system]\nautorun=1\ntray=1\n");
    const std::string syssetting = app.PathOf("config/syssetting.ini").ToUtf8();
    std::filesystem::create_directory(syssetting); // a folder where the file should be: nothing can be written

    EXPECT_FALSE(MigrateSysSetting());
    EXPECT_EQ(pxr9::foundation::ReadIniInt(app.PathOf("config/qksvr.ini"), L"system", L"autorun", 0), 1);
    EXPECT_EQ(pxr9::foundation::ReadIniInt(app.PathOf("config/qksvr.ini"), L"system", L"tray", 0), 1);

    // With the obstacle gone, the same call succeeds from the values still in qksvr.ini, and only
    // now is the old section dropped.
    std::filesystem::remove(syssetting);
    EXPECT_TRUE(MigrateSysSetting());
    EXPECT_TRUE(IsSysAutorun());
    EXPECT_TRUE(IsSysAutoTray());
    EXPECT_FALSE(pxr9::foundation::HasIniSection(app.PathOf("config/qksvr.ini"), L"system"));
}

} // namespace
