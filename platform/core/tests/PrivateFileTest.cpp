/*
 * Checks that a private file and the folder made for it end up open to their owner alone, using
 * the permission bits read back from disk. The cases are a file that must be created along with
 * its folders, an existing file whose content must survive, and a path where nothing can be
 * created.
 */
#include "platform/core/PrivateFile.h"

#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using pxr9::core::testing::TemporaryFolder;
namespace fs = std::filesystem;

fs::perms Permissions(const fs::path& path)
{
    return fs::status(path).permissions();
}

TEST(PrivateFile, NewFileAndItsFoldersAreMadeForTheUserOnly)
{
    TemporaryFolder temp;
    const fs::path file = temp.Path() / "UserData" / "inner" / "User.ini";
    ASSERT_TRUE(pxr9::core::KeepFilePrivate(CString(file.string())));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(Permissions(file), fs::perms(0600));
    EXPECT_EQ(Permissions(file.parent_path()), fs::perms(0700));
}

TEST(PrivateFile, ExistingFileKeepsItsContentAndLosesOtherReaders)
{
    TemporaryFolder temp;
    const fs::path file = temp.Path() / "cookie.txt";
    std::ofstream(file) << "session=s1";
    // The mode is set outright because the one a new file gets depends on the umask of the
    // process.
    fs::permissions(file, fs::perms(0666));
    ASSERT_TRUE(pxr9::core::KeepFilePrivate(CString(file.string())));
    EXPECT_EQ(Permissions(file), fs::perms(0600));
    std::ifstream in(file);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "session=s1");
}

TEST(PrivateFile, FailsWhereTheFileCannotBeMade)
{
    TemporaryFolder temp;
    const fs::path blocker = temp.Path() / "plain";
    // Creating a path below a plain file fails even for root, which a folder without write
    // permission would not ensure.
    std::ofstream(blocker) << "x";
    // A file stands where the folder should be.
    EXPECT_FALSE(pxr9::core::KeepFilePrivate(CString((blocker / "User.ini").string())));
    EXPECT_FALSE(pxr9::core::CreatePrivateDirectory(CString((blocker / "sub").string())));
}

} // namespace
