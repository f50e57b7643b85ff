/*
 * Runs WriteFileAtomically against a real temporary folder and reads the outcome back with plain
 * streams and stat instead of the code under test. Between them the cases require that bytes land
 * unchanged, that a second write replaces the first, that the old file's mode survives and that a
 * failed write leaves the folder empty. Counting the folder's entries is what exposes a leftover
 * helper file.
 */
#include "platform/core/AtomicFile.h"

#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace pxr9::core {
namespace {

using testing::TemporaryFolder;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

int FolderEntries(const std::filesystem::path& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

TEST(AtomicFile, WritesNewAndReplacesExistingFiles)
{
    const TemporaryFolder temp;
    // The explicit length of 5 keeps the zero byte; without it the string would end after the a.
    const std::string binary("a\0b\r\n", 5);
    ASSERT_TRUE(WriteFileAtomically(temp.File("f.ini"), binary));
    EXPECT_EQ(ReadAll(temp.Path() / "f.ini"), binary);
    ASSERT_TRUE(WriteFileAtomically(temp.File("f.ini"), "second"));
    EXPECT_EQ(ReadAll(temp.Path() / "f.ini"), "second");
    EXPECT_EQ(FolderEntries(temp.Path()), 1); // no temporary file left behind
}

TEST(AtomicFile, KeepsThePermissionsOfTheReplacedFile)
{
    const TemporaryFolder temp;
    std::ofstream(temp.Path() / "secret") << "old";
    // The mode is set once the file exists, because the stream creates it with whatever the umask
    // allows.
    chmod((temp.Path() / "secret").c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomically(temp.File("secret"), "new"));
    struct stat status
    {};
    ASSERT_EQ(stat((temp.Path() / "secret").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailsWithoutTouchingAnythingWhenTheFolderIsMissing)
{
    const TemporaryFolder temp;
    EXPECT_FALSE(WriteFileAtomically(temp.File("missing/f.ini"), "x"));
    EXPECT_EQ(FolderEntries(temp.Path()), 0);
}

} // namespace
} // namespace pxr9::core
