#include "updater/lib/PackageInstall.h"

#include "updater/lib/PackageReader.h"

#include "UpdaterTestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pxr9::updater {
namespace {

namespace fs = std::filesystem;
using testing::ExpectedNewHashes;
using testing::ExpectedOldHashes;
using testing::HashTree;
using testing::ReadFile;
using testing::WriteFile;

class PackageInstallTest : public ::testing::Test
{
protected:
    PackageInstallTest()
    {
        testing::WriteOldVersion(m_install);
        EXPECT_TRUE(packaging::WritePackage(m_package, testing::NewVersionEntries()));
    }

    void Stage(PackageInstall& install) const
    {
        const ExtractResult extracted = ExtractPackage(install.StagingFolder(), m_package);
        ASSERT_TRUE(extracted.ok) << extracted.message;
    }

    core::testing::TemporaryFolder m_folder{"pxr9-install"};
    fs::path m_install = m_folder.Path() / "install";
    fs::path m_package = m_folder.Path() / "package.zip";
};

TEST_F(PackageInstallTest, ReplacesPackageFilesKeepsTheRestAndDropsChartCache)
{
    ::chmod((m_install / "img/logo.png").c_str(), 0444); // a read-only file is replaced as well
    PackageInstall install(m_install);
    Stage(install);
    ASSERT_EQ(install.Install(), "");
    EXPECT_EQ(HashTree(m_install), ExpectedNewHashes());
    EXPECT_EQ(ReadFile(m_install / "config/user-kept.ini"), "kept by the user");
    EXPECT_FALSE(fs::exists(m_install / "KData"));
    EXPECT_FALSE(fs::exists(install.WorkFolder()));

    const std::string log = ReadFile(m_install / "Update2.log");
    EXPECT_NE(log.find(": copy folder, src folder path \""), std::string::npos);
    EXPECT_NE(log.find("dest file path \"" + (m_install / "img/new/icon.png").string() + "\"\r\n"), std::string::npos);
}

// A package whose entries carry no permission bits (made by a Windows zip tool) leaves the new
// files at the default mode; the terminal and the updater it replaces stay runnable.
TEST_F(PackageInstallTest, AReplacedProgramKeepsItsExecuteBits)
{
    ::chmod((m_install / "PXR9").c_str(), 0755);
    ::chmod((m_install / "Update").c_str(), 0755);
    PackageInstall install(m_install);
    Stage(install);
    for (const char* name : {"PXR9", "Update"})
        ::chmod((install.StagingFolder() / name).c_str(), 0644); // as an entry without Unix bits is written
    ASSERT_EQ(install.Install(), "");
    for (const char* name : {"PXR9", "Update"}) {
        struct stat status
        {};
        ASSERT_EQ(::stat((m_install / name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 0111, 0111u) << name << " lost its execute bits";
    }
    struct stat config
    {};
    ASSERT_EQ(::stat((m_install / "config/qksvr.ini").c_str(), &config), 0);
    EXPECT_EQ(config.st_mode & 0111, 0u) << "a file that was not executable does not become so";
}

TEST_F(PackageInstallTest, AFileThatCannotBePlacedRollsEverythingBack)
{
    // "data" is a plain file in the installation, so data/file*.bin cannot be placed.
    WriteFile(m_install / "data", "a file where the package wants a folder");
    const auto before = HashTree(m_install);
    PackageInstall install(m_install);
    Stage(install);
    const std::string error = install.Install();
    EXPECT_EQ(error, std::string(kInstallErrorText) + m_install.string());
    EXPECT_EQ(HashTree(m_install), before);
    EXPECT_FALSE(fs::exists(install.WorkFolder()));
    const std::string log = ReadFile(m_install / "Update2.log");
    EXPECT_NE(log.rfind("CopyFile error "), std::string::npos);
}

TEST_F(PackageInstallTest, RecoveryWithoutJournalRemovesLeftoverStaging)
{
    PackageInstall install(m_install);
    Stage(install);
    EXPECT_EQ(install.RecoverInterruptedInstall(), PackageInstall::Recovery::NothingToDo);
    EXPECT_FALSE(fs::exists(install.WorkFolder()));
    EXPECT_EQ(HashTree(m_install), ExpectedOldHashes());
}

// Runs the unpacking and the install in a child process that kills itself with SIGKILL at the
// given step (extracted files first, then the install's renames and commit); -1 runs to the end.
int RunKilledAt(const fs::path& install, const fs::path& package, int killAt)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int step = 0;
        const auto maybeDie = [&] {
            if (step++ == killAt)
                ::raise(SIGKILL);
        };
        PackageInstall target(install);
        const ExtractResult extracted =
            ExtractPackage(target.StagingFolder(), package, [&](const fs::path&) { maybeDie(); });
        if (!extracted.ok)
            ::_exit(2);
        const std::string error = target.Install([&](std::size_t, std::size_t) { maybeDie(); });
        ::_exit(error.empty() ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(PackageInstallTest, KilledAtAnyStepTheNextStartLeavesTheOldOrTheNewVersion)
{
    const auto oldHashes = ExpectedOldHashes();
    const auto newHashes = ExpectedNewHashes();
    int endedOld = 0;
    int endedNew = 0;
    for (int killAt = 0;; ++killAt) {
        fs::remove_all(m_install);
        testing::WriteOldVersion(m_install);
        const int status = RunKilledAt(m_install, m_package, killAt);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        PackageInstall(m_install).RecoverInterruptedInstall(); // the next start of the updater
        const auto hashes = HashTree(m_install);
        EXPECT_TRUE(hashes == oldHashes || hashes == newHashes) << "killed at step " << killAt;
        EXPECT_FALSE(fs::exists(PackageInstall(m_install).WorkFolder())) << "killed at step " << killAt;
        (hashes == newHashes ? endedNew : endedOld)++;
        if (!killed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(hashes, newHashes);
            break;
        }
    }
    // Unpacking (11 files) and the renames before the commit end old; the kill after the commit
    // ends new, as does the run that was not killed.
    EXPECT_EQ(endedOld, 11 + 15);
    EXPECT_EQ(endedNew, 2);
}

} // namespace
} // namespace pxr9::updater
