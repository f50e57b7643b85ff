/*
 * Calls RunUpdaterStartup with different argument lists and checks the returned mode, the programs
 * started, the messages shown and the contexts given to the wizard. RecordStart and RecordingShell
 * take the place of real processes and windows, so each stage is tested alone. Together the tests
 * follow the chain: -first copies the updater to a temporary folder and starts the copy, the copy
 * shows the wizard and then starts the installed updater with -clean, and that run deletes the
 * copy. The started programs are kept in a global list, which the fixture clears before each test
 * and uses afterwards to remove temporary copies.
 */
#include "updater/lib/UpdaterStartup.h"

#include "updater/lib/TempCopy.h"
#include "updater/lib/UpdateTexts.h"

#include "UpdaterTestSupport.h"

#include "foundation/HttpTrust.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

struct StartedProgram
{
    std::string program;
    std::vector<std::string> arguments;
};
// Global because RecordStart is a free function and has no fixture to write to.
std::vector<StartedProgram> g_started;

// Reports success without running anything, so the startup code carries on as if the program had
// started.
bool RecordStart(const std::string& program, const std::vector<std::string>& arguments)
{
    g_started.push_back({program, arguments});
    return true;
}

class RecordingShell final : public IUpdaterShell
{
public:
    void ShowMessage(const std::string& text, int language, int theme) override
    {
        messages.push_back(text);
        looks.emplace_back(language, theme);
    }
    // Returns at once, as if the user had closed the wizard, and keeps a copy of the context
    // because the original belongs to the caller.
    void RunWizard(UpdateContext& context) override { wizardContexts.push_back(context); }

    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> looks; // language and theme of each message
    std::vector<UpdateContext> wizardContexts;
};

class UpdaterStartupTest : public ::testing::Test
{
protected:
    UpdaterStartupTest()
    {
        g_started.clear();
        // Each file's content includes its own name, so a copy that mixed up two files would not
        // pass.
        for (const std::string& file : UpdaterCopyFiles())
            WriteFile(m_install / file, "content of " + file);
    }
    ~UpdaterStartupTest() override
    {
        for (const StartedProgram& started : g_started) {
            const fs::path folder = fs::path(started.program).parent_path();
            // A recorded program can also lie in the installation, as the cleaner does, so only
            // folders recognised as temporary copies are deleted.
            if (IsOwnTempCopyFolder(folder))
                fs::remove_all(folder);
        }
    }
    // The module is the folder the updater is taken to run from: the installation for -first and
    // -clean, another folder for stage two.
    StartupMode Start(const std::vector<std::string>& arguments, const fs::path& module)
    {
        return RunUpdaterStartup(arguments, module.string() + "/", m_shell, &RecordStart);
    }

    core::testing::TemporaryFolder m_folder{"pxr9-startup"};
    fs::path m_install = m_folder.Path() / "install";
    RecordingShell m_shell;
};

TEST_F(UpdaterStartupTest, StageOneCopiesIntoAPrivateFolderAndStartsTheCopyWithAnArgumentList)
{
    const StartupMode mode = Start({"-first", "-lang:1", "-version:5.0.12", "-url:https://h/p.zip",
                                    "-restart_exe:", "-comment:two words", "-theme:1"},
                                   m_install);
    ASSERT_EQ(mode, StartupMode::StageOne);
    // Ends the test if nothing was started, since the lines below read the first entry.
    ASSERT_EQ(g_started.size(), 1u);
    const fs::path copy = fs::path(g_started[0].program).parent_path();
    EXPECT_EQ(fs::path(g_started[0].program).filename(), kUpdaterProgram);
    EXPECT_TRUE(IsOwnTempCopyFolder(copy));
    struct stat status
    {};
    ASSERT_EQ(::stat(copy.c_str(), &status), 0);
    // The mask drops the file type bits; 0700 gives access to the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    for (const std::string& file : UpdaterCopyFiles())
        EXPECT_EQ(ReadFile(copy / file), "content of " + file) << file;
    // Order counts here. -first is gone, so the copy goes on to stage two and does not copy itself
    // again. The empty -restart_exe: has become PXR9, -des: carries the folder stage one ran from,
    // -cmy: appears although it was not given, and "two words" is still one argument.
    EXPECT_EQ(
        g_started[0].arguments,
        (std::vector<std::string>{"-lang:1", "-cmy:", "-version:5.0.12", "-url:https://h/p.zip", "-comment:two words",
                                  "-restart_exe:PXR9", "-des:" + m_install.string() + "/", "-theme:1"}));
}

TEST_F(UpdaterStartupTest, StageOneWithAMissingFileShowsTheFailureAndStartsNothing)
{
    fs::remove(m_install / "config/keys.ini");
    // Copies that other updaters (tests running beside this one, a real update) made are not this
    // start's.
    const auto tempCopies = [] {
        std::set<fs::path> copies;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path()))
            if (entry.path().filename().string().rfind(kTempCopyPrefix, 0) == 0)
                copies.insert(entry.path());
        return copies;
    };
    // Comparing a later listing with this one leaves only the folders that appeared in between.
    const std::set<fs::path> before = tempCopies();
    EXPECT_EQ(Start({"-first", "-version:1.0", "-url:https://h/p.zip"}, m_install), StartupMode::Refused);
    ASSERT_EQ(m_shell.messages.size(), 1u);
    EXPECT_EQ(m_shell.messages[0], "(2)Failed to copy config/keys.ini");
    // An incomplete copy must not be started.
    EXPECT_TRUE(g_started.empty());
    for (const fs::path& copy : tempCopies()) {
        if (!before.contains(copy)) {
            EXPECT_FALSE(fs::exists(copy / "config/keys.ini")) << "left behind: " << copy;
        }
    }
}

// Started by hand there is no notes page of a version check: the copy starts without one (stage two
// writes its own).
TEST_F(UpdaterStartupTest, StageOneWithoutTheNotesPageStartsTheCopy)
{
    // This page is among the files to copy, but unlike config/keys.ini its absence does not stop
    // the start.
    fs::remove(m_install / "updateInfo.html");
    EXPECT_EQ(Start({"-first", "-version:1.0", "-url:https://h/p.zip"}, m_install), StartupMode::StageOne);
    EXPECT_TRUE(m_shell.messages.empty());
    ASSERT_EQ(g_started.size(), 1u);
}

TEST_F(UpdaterStartupTest, StageTwoRefusesBadParameters)
{
    const std::string des = "-des:" + m_install.string() + "/";
    // Each case has one fault and is otherwise well formed: no address, no version, a plain http
    // address, a version with other characters in it, an install folder that does not exist, and a
    // restart program that leads out of the folder.
    const std::vector<std::vector<std::string>> cases = {
        {"-version:5.0.12", des},
        {"-url:https://h/p.zip", des},
        {"-url:http://h/p.zip", "-version:5.0.12", des},
        {"-url:https://h/p.zip", "-version:5.0;rm", des},
        {"-url:https://h/p.zip", "-version:5.0.12", "-des:/no/such/folder/"},
        {"-url:https://h/p.zip", "-version:5.0.12", des, "-restart_exe:../../bin/sh"},
    };
    for (const auto& arguments : cases) {
        // Cleared for each case, so the comparison below also proves that exactly one message was
        // shown.
        m_shell.messages.clear();
        EXPECT_EQ(Start(arguments, m_folder.Path()), StartupMode::Refused);
        EXPECT_EQ(m_shell.messages, std::vector<std::string>{kParameterErrorText});
    }
    EXPECT_TRUE(m_shell.wizardContexts.empty());
    EXPECT_TRUE(g_started.empty());
}

// Every refusal is told in the language and theme the command line names, as the wizard would be.
TEST_F(UpdaterStartupTest, MessagesFollowTheCommandLinesLanguageAndTheme)
{
    // Makes the two -first cases fail while copying; the other two fail earlier, on a missing
    // address or version.
    fs::remove(m_install / "config/keys.ini");
    const std::string des = "-des:" + m_install.string() + "/";
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        fs::path module;
        std::pair<int, int> look;
    };
    // The cases also vary the spelling: switches in either order, -LANG in capitals and /theme
    // with a slash are all understood. Without -lang the language is 0, as in the third case.
    const Case cases[] = {
        {"parameter error, English light", {"-lang:2", "-theme:1", "-version:5.0.12", des}, m_folder.Path(), {2, 1}},
        {"parameter error, traditional dark",
         {"-theme:0", "-LANG:1", "-url:https://h/p.zip", des},
         m_folder.Path(),
         {1, 0}},
        {"failed copy, simplified light",
         {"-first", "-theme:1", "-version:1.0", "-url:https://h/p.zip"},
         m_install,
         {0, 1}},
        {"failed copy, English dark",
         {"-first", "-lang:2", "/theme:0", "-version:1.0", "-url:https://h/p.zip"},
         m_install,
         {2, 0}},
    };
    for (const Case& c : cases) {
        m_shell.looks.clear();
        EXPECT_EQ(Start(c.arguments, c.module), StartupMode::Refused) << c.name;
        EXPECT_EQ(m_shell.looks, (std::vector<std::pair<int, int>>{c.look})) << c.name;
    }
}

TEST_F(UpdaterStartupTest, StageTwoShowsTheWizardThenStartsTheCleaner)
{
    const fs::path module = m_folder.Path() / "copy";
    // Stage two writes its notes page into the folder it runs from, so that folder has to exist.
    fs::create_directories(module);
    // The restart program and the folder are passed in quotes; the checks below expect them
    // without, so "PXR9" in quotes arrives as plain PXR9.
    ASSERT_EQ(Start({"-lang:2", "-version:5.0.12", "-url:https://h/p.zip", "-restart_exe:\"PXR9\"",
                     "-des:\"" + m_install.string() + "/\"", "-theme:1"},
                    module),
              StartupMode::StageTwo);
    ASSERT_EQ(m_shell.wizardContexts.size(), 1u);
    const UpdateContext& context = m_shell.wizardContexts[0];
    EXPECT_EQ(context.installFolder, m_install.string() + "/");
    EXPECT_EQ(context.packageUrls, std::vector<std::string>{"https://h/p.zip"});
    EXPECT_EQ(context.language, 2);
    EXPECT_EQ(context.theme, 1);
    EXPECT_EQ(context.restartExe, "PXR9");
    const std::string page = ReadFile(module / "updateInfo.html");
    EXPECT_NE(page.find("：5.0.12"), std::string::npos);
    EXPECT_NE(page.find("平台功能优化"), std::string::npos);
    ASSERT_EQ(g_started.size(), 1u);
    // The installed updater does the cleaning, not the copy, because the folder to delete is the
    // one the copy is running from.
    EXPECT_EQ(g_started[0].program, m_install.string() + "/" + kUpdaterProgram);
    EXPECT_EQ(g_started[0].arguments, (std::vector<std::string>{"-clean", module.string() + "/"}));
}

// The copy runs from a temporary folder: the package's download trusts the authority the installed
// terminal's settings name (the local broker's test authority in the demo), relative to the
// install folder.
TEST_F(UpdaterStartupTest, StageTwoTrustsTheAuthorityOfTheInstalledTerminal)
{
    fs::create_directories(m_install / "config");
    {
        std::ofstream settings(m_install / "config/qkclt.ini");
        settings << "[trust]\nca-file=sim-data/ca.pem\n";
    }
    const fs::path module = m_folder.Path() / "copy";
    fs::create_directories(module);
    // Starts from an empty setting, so the value found afterwards can only come from this start.
    foundation::SetHttpCaFile({});
    ASSERT_EQ(Start({"-lang:2", "-version:5.0.12", "-url:https://h/p.zip", "-restart_exe:PXR9",
                     "-des:" + m_install.string() + "/"},
                    module),
              StartupMode::StageTwo);
    EXPECT_EQ(foundation::GetHttpCaFile(), m_install.string() + "/sim-data/ca.pem");
    // The setting belongs to the whole process and this fixture does not reset it.
    foundation::SetHttpCaFile({});
}

TEST_F(UpdaterStartupTest, CleanDeletesOnlyTheUpdatersOwnTemporaryCopy)
{
    const fs::path own = CreateTempCopyFolder();
    ASSERT_FALSE(own.empty());
    WriteFile(own / "Update", "copy");
    const fs::path foreign = m_folder.Path() / "zv_update_lm_foreign";
    WriteFile(foreign / "keep.txt", "keep");
    // A name with the right prefix in the right place, but a link to the installation: following
    // it would delete the installed files. The process id keeps test programs running side by side
    // from using the same name.
    const fs::path link =
        fs::temp_directory_path() / (std::string(kTempCopyPrefix) + "link-" + std::to_string(::getpid()));
    fs::create_directory_symlink(m_install, link);

    // The mode is Clean even when the target is refused, so it says nothing about deletion; only
    // the files checked below do.
    for (const fs::path& target : {foreign, link, m_install, fs::path("/")})
        EXPECT_EQ(Start({"-clean", "\"" + target.string() + "/\""}, m_install), StartupMode::Clean);
    EXPECT_TRUE(fs::exists(foreign / "keep.txt"));
    EXPECT_TRUE(fs::exists(m_install / "updateInfo.html"));
    // Removes the link itself, not the installation it points to.
    fs::remove(link);

    EXPECT_EQ(Start({"-clean", "\"" + own.string() + "/\""}, m_install), StartupMode::Clean);
    EXPECT_FALSE(fs::exists(own));
}

TEST_F(UpdaterStartupTest, NoArgumentsEndsSilently)
{
    // An empty command line is not treated as a parameter error, so no message appears.
    EXPECT_EQ(Start({}, m_install), StartupMode::None);
    EXPECT_TRUE(m_shell.messages.empty());
    EXPECT_TRUE(g_started.empty());
}

} // namespace
} // namespace pxr9::updater
