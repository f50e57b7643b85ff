// The per-user desktop entries: the URL scheme's handler, the autorun entry and the renamed launcher
// of an earlier installation, written into a data, configuration and desktop folder of the test's own; and one terminal
// per user through the lock and the local socket in a runtime folder of the test's own.

#include "app/DesktopIntegration.h"
#include "app/SingleInstance.h"

#include "testsupport/TemporaryFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pxr9::app {
namespace {

namespace fs = std::filesystem;

// A file that is missing or can't be opened gives an empty string rather than a failure, because
// the stream iterator is then at its end from the start. The launcher cases use this to check that
// an absent file stayed absent.
std::string ReadText(const CString& path)
{
    std::ifstream file(path.ToUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Points the XDG folders into a temporary folder for the test's lifetime.
class XdgFolders
{
public:
    XdgFolders()
    {
        const fs::path runtime = m_folder.Path() / "run";
        fs::create_directories(runtime);
        // XDG asks that the runtime folder be open to its owner alone, so the mode is replaced
        // outright instead of being added to what the umask left.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        Set("XDG_DATA_HOME", m_folder.Path() / "data");
        Set("XDG_CONFIG_HOME", m_folder.Path() / "config");
        Set("XDG_RUNTIME_DIR", runtime);
    }
    [[nodiscard]] const fs::path& Root() const { return m_folder.Path(); }
    // This body runs before the members are destroyed, so the variables stop pointing into the
    // temporary folder while it still exists. An empty saved value means unset, which XDG treats
    // the same as empty.
    ~XdgFolders()
    {
        for (const auto& [name, value] : m_saved)
            value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    }

private:
    void Set(const char* name, const fs::path& value)
    {
        // The pointer from getenv may go stale once setenv changes the variable, so the old value
        // is copied into m_saved first.
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old != nullptr ? old : "");
        setenv(name, value.c_str(), 1);
    }

    pxr9::core::testing::TemporaryFolder m_folder{"pxr9-xdg"};
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// The expected results are 1 for an entry that was written, 2 for one that already matches the
// program folder, and 0 for an empty folder name.
TEST(DesktopIntegration, TheSchemeEntryIsWrittenOnceAndRewrittenWhenTheProgramMoved)
{
    const XdgFolders folders;
    EXPECT_EQ(1, RegisterUrlScheme(L"/opt/pxr9/"));
    const std::string entry = ReadText(UrlSchemeEntryPath());
    // The path is quoted and %u stands outside the quotes, since a desktop entry allows no field
    // code inside a quoted argument.
    EXPECT_NE(std::string::npos, entry.find("Exec=\"/opt/pxr9/PXR9\" %u\n")) << entry;
    EXPECT_NE(std::string::npos, entry.find("MimeType=x-scheme-handler/qkpxr9;")) << entry;
    EXPECT_EQ(2, RegisterUrlScheme(L"/opt/pxr9/"));
    EXPECT_EQ(1, RegisterUrlScheme(L"/home/me/pxr9 \"new\"/"));
    // Quotes within the folder name must be escaped by a backslash, or the first of them would end
    // the quoted path early.
    EXPECT_NE(std::string::npos, ReadText(UrlSchemeEntryPath()).find("Exec=\"/home/me/pxr9 \\\"new\\\"/PXR9\" %u"));
    EXPECT_EQ(0, RegisterUrlScheme(L""));
}

TEST(DesktopIntegration, TheAutorunEntryComesAndGoesInTheUsersAutostartFolder)
{
    const XdgFolders folders;
    EXPECT_FALSE(HasAutorunEntry());
    ASSERT_TRUE(SetAutorunEntry(L"/opt/pxr9/", true));
    EXPECT_TRUE(HasAutorunEntry());
    // The line break straight after the closing quote proves that no %u follows: autorun starts
    // the program without a URL.
    EXPECT_NE(std::string::npos, ReadText(AutorunEntryPath()).find("Exec=\"/opt/pxr9/PXR9\"\n"));
    EXPECT_EQ(std::string::npos, ReadText(AutorunEntryPath()).find("MimeType"));
    ASSERT_TRUE(SetAutorunEntry(L"/opt/pxr9/", false));
    EXPECT_FALSE(HasAutorunEntry());
}

// The old launcher goes only when it starts a program with the sibling word in this program's folder.
TEST(DesktopIntegration, TheOldDesktopLauncherOfThisFolderIsReplacedByOneOfThisProgram)
{
    // The flag is the expected return value and also selects which state of the desktop folder is
    // checked afterwards.
    struct Case
    {
        const char* name;
        const char* oldLauncher; // null: no old launcher on the desktop
        bool replaced;
    };
    const Case cases[] = {
        {"quoted, with arguments", "[Desktop Entry]\nType=Application\nExec=\"/opt/pxr9/NVQ Client\" %u\n", true},
        {"unquoted", "[Desktop Entry]\nName=LMRB\nExec=/opt/pxr9/NVQClient\n", true},
        {"without the sibling word", "[Desktop Entry]\nExec=/opt/pxr9/Client\n", false},
        {"the word only in an argument", "[Desktop Entry]\nExec=/opt/pxr9/Client NVQ\n", false},
        {"in another folder", "[Desktop Entry]\nExec=/opt/other/NVQClient\n", false},
        {"in a folder below", "[Desktop Entry]\nExec=/opt/pxr9/old/NVQClient\n", false},
        {"no Exec line", "[Desktop Entry]\nName=NVQ\n", false},
        {"no old launcher", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh folders, so a launcher left by one case can't affect the next.
        const XdgFolders folders;
        const fs::path desktop = folders.Root() / "My Desktop";
        fs::create_directories(desktop);
        fs::create_directories(folders.Root() / "config");
        // The desktop folder is looked up through this file; its name holds a space to exercise
        // the quoted value. The temporary stream closes at the end of the statement, so the text
        // is on disk before the migration reads it.
        std::ofstream(folders.Root() / "config" / "user-dirs.dirs")
            << "XDG_DESKTOP_DIR=\"" << desktop.string() << "\"\n";
        const fs::path old = desktop / "LMRB.desktop";
        if (c.oldLauncher != nullptr)
            std::ofstream(old) << c.oldLauncher;

        EXPECT_EQ(c.replaced, MigrateDesktopShortcut(L"/opt/pxr9/", L"PXR9 交易终端", "NVQ", L"LMRB"));
        const fs::path renamed = desktop / "PXR9 交易终端.desktop";
        EXPECT_EQ(c.replaced, fs::exists(renamed));
        if (c.replaced) {
            EXPECT_FALSE(fs::exists(old));
            const std::string entry = ReadText(CString(renamed.c_str()));
            EXPECT_NE(std::string::npos, entry.find("Name=PXR9 交易终端\n")) << entry;
            EXPECT_NE(std::string::npos, entry.find("Exec=\"/opt/pxr9/PXR9\"\n")) << entry;
            // Some desktops refuse to start a launcher that lacks the execute bit.
            EXPECT_NE(fs::perms::none, fs::status(renamed).permissions() & fs::perms::owner_exec);
        } else {
            EXPECT_EQ(c.oldLauncher != nullptr ? c.oldLauncher : "", ReadText(CString(old.c_str())));
            // Counting the entries catches a stray new launcher: one file remains if there was an
            // old launcher, otherwise none.
            EXPECT_EQ(c.oldLauncher != nullptr ? 1 : 0,
                      std::distance(fs::directory_iterator(desktop), fs::directory_iterator()));
        }
    }
}

TEST(SingleInstance, ASecondStartReachesTheFirstWithItsCommandLine)
{
    const XdgFolders folders;
    std::vector<std::string> received;
    bool handed = false;
    SingleInstance first("PXR9MainFrame");
    // The callback holds references to received and handed, which are declared before the instance
    // and so outlive it.
    ASSERT_TRUE(first.AcquireFirst([&](const std::vector<std::string>& arguments) {
        received = arguments;
        handed = true;
    }));
    SingleInstance second("PXR9MainFrame");
    EXPECT_FALSE(second.AcquireFirst([](const std::vector<std::string>&) {}));

    // The sender blocks until written; the first start reads on its event loop.
    ASSERT_TRUE(second.SendToFirst({"qkpxr9://rgs?login_name=a&pwd=b", "line\nbreak"}));
    QElapsedTimer timer;
    timer.start();
    // Each pass handles pending events for at most 50 ms, and the ten-second limit turns a lost
    // message into a failure instead of a hang.
    while (!handed && timer.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(handed);
    // Both arguments stay separate, and the line feed inside the second arrives as a space.
    const std::vector<std::string> expected = {"qkpxr9://rgs?login_name=a&pwd=b", "line break"};
    EXPECT_EQ(expected, received);
}

TEST(SingleInstance, TheLockOfAFirstStartThatEndedIsFreeAgain)
{
    const XdgFolders folders;
    {
        // The inner block ends the first instance's life, so its destructor must give up the lock
        // before the next one asks for it.
        SingleInstance first("PXR9MainFrame");
        ASSERT_TRUE(first.AcquireFirst([](const std::vector<std::string>&) {}));
    }
    SingleInstance next("PXR9MainFrame");
    EXPECT_TRUE(next.AcquireFirst([](const std::vector<std::string>&) {}));
}

// Each brand holds a lock and a socket of its own: another brand's terminal starts beside the first
// and cannot reach it, whatever characters the brands' names hold.
TEST(SingleInstance, AnotherBrandStartsBesideTheFirst)
{
    const XdgFolders folders;
    SingleInstance first("PXR9MainFrame");
    ASSERT_TRUE(first.AcquireFirst([](const std::vector<std::string>&) {}));
    // These names would break a path built from them directly: a slash with two dots, non-ASCII
    // letters, and 200 characters, which alone exceed the socket limit.
    const std::string names[] = {"OtherMainFrame", "PXR9MainFrame/..", "\u6613\u4ED8 Frame", std::string(200, 'P')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        SingleInstance other(name);
        EXPECT_NE(first.ServerPath(), other.ServerPath());
        EXPECT_EQ(fs::path(other.ServerPath()).parent_path(), fs::path(first.ServerPath()).parent_path())
            << "in the runtime folder";
        // Linux gives a socket address 108 bytes including the closing null, so at most 107 remain
        // for the path.
        EXPECT_LT(other.ServerPath().size(), 108u) << "a socket path's limit";
        EXPECT_TRUE(other.AcquireFirst([](const std::vector<std::string>&) {}));
    }
}

} // namespace
} // namespace pxr9::app
