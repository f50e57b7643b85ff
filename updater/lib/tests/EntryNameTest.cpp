/*
 * Checks which entry names of a package may become paths below a target folder. CheckEntryName
 * judges the name as text, while IsInsideFolder also follows links on the disk.
 */
#include "updater/lib/EntryName.h"

#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace pxr9::updater {
namespace {

TEST(EntryName, RefusesNamesThatLeaveTheFolder)
{
    // The name with the zero byte needs its explicit length 3, or the string would end after "a".
    // The last name is exactly kMaxEntryNameBytes long and refused; the next test accepts one byte
    // less, so the limit is exclusive.
    const std::string cases[] = {
        "",
        "/etc/passwd",
        "\\windows\\system32",
        "../escaped.txt",
        "a/../../escaped.txt",
        "a\\..\\..\\escaped.txt",
        "C:\\evil.exe",
        "c:evil",
        "file.txt:stream",
        std::string("a\0b", 3),
        "line\nbreak",
        "./a",
        "a//b",
        "..",
        std::string(kMaxEntryNameBytes, 'a'),
    };
    for (const std::string& name : cases)
        EXPECT_FALSE(CheckEntryName(name)) << name;
}

TEST(EntryName, AcceptsRelativeNamesWithEitherSeparator)
{
    const auto forward = CheckEntryName("config/qksvr.ini");
    const auto backward = CheckEntryName("config\\qksvr.ini");
    // Asserted, not expected, because the lines below dereference both results.
    ASSERT_TRUE(forward && backward);
    EXPECT_EQ(forward->relative, backward->relative);
    EXPECT_FALSE(forward->isFolder);

    const auto folder = CheckEntryName("img/skins/");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isFolder);
    EXPECT_EQ(folder->relative, "img/skins");
    EXPECT_TRUE(CheckEntryName(std::string(kMaxEntryNameBytes - 1, 'a')));
    EXPECT_TRUE(CheckEntryName("更新/说明.txt"));
}

// "link/b.txt" starts with the root as text but lands in the other folder, so comparing prefixes
// would not be enough. The files need not exist, and the root does not count as inside itself.
TEST(EntryName, InsideFolderResolvesLinks)
{
    core::testing::TemporaryFolder root("pxr9-entry");
    core::testing::TemporaryFolder outside("pxr9-outside");
    std::filesystem::create_directory_symlink(outside.Path(), root.Path() / "link");
    EXPECT_TRUE(IsInsideFolder(root.Path(), root.Path() / "a/b.txt"));
    EXPECT_FALSE(IsInsideFolder(root.Path(), root.Path() / "link/b.txt"));
    EXPECT_FALSE(IsInsideFolder(root.Path(), root.Path()));
}

} // namespace
} // namespace pxr9::updater
