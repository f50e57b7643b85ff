/*
 * Exercises the path helpers partly against the real file system, so it relies on Linux's
 * /proc/self/exe and on temporary folders. The application folder is read, overridden by nested
 * scopes and read again; names are sorted into usable and refused ones; folders and files are
 * made, blocked and replaced. The two tests that create files build their own TemporaryFolder and
 * so share nothing.
 */
#include "platform/core/Paths.h"

#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pxr9::core {
namespace {

using testing::TemporaryFolder;

TEST(Paths, AppDirIsTheExecutablesFolderWithATrailingSlash)
{
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    const CString dir = GetAppDir();
    EXPECT_EQ(dir, CString(exe.parent_path().string() + "/"));
    EXPECT_EQ(GetAppDir(), dir);
}

TEST(Paths, ScopedAppDirRedirectsAndRestores)
{
    // Kept because the inner scope must bring back the outer override, and the outer one this
    // value. A missing trailing slash is added, while "/tmp/inner/" does not get a second one.
    const CString real = GetAppDir();
    {
        const ScopedAppDir outer(L"/tmp/outer");
        EXPECT_EQ(GetAppDir(), L"/tmp/outer/");
        {
            const ScopedAppDir inner(L"/tmp/inner/");
            EXPECT_EQ(GetAppDir(), L"/tmp/inner/");
        }
        EXPECT_EQ(GetAppDir(), L"/tmp/outer/");
    }
    EXPECT_EQ(GetAppDir(), real);
}

TEST(Paths, SafePathComponentIsOneNamedComponent)
{
    // The row with a zero character passes its length 3; built from the bare pointer, the text
    // would end at the zero and become "a", an acceptable name.
    const struct
    {
        CString name;
        bool safe;
    } rows[] = {
        {L"alice", true}, {L"张三_01.ini", true}, {L"..hidden", true}, {L"", false},
        {L".", false},    {L"..", false},         {L"../etc", false},  {L"a/b", false},
        {L"/etc", false}, {L"a\\b", false},       {L"C:\\x", false},   {CString(std::wstring(L"a\0b", 3)), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsSafePathComponent(row.name), row.safe) << CString(row.name).ToUtf8();
    }
}

TEST(Paths, CreateDirectoriesMakesParentsAndAcceptsExistingFolders)
{
    const TemporaryFolder temp;
    const CString nested = temp.File("a/b/c");
    EXPECT_FALSE(FileExists(nested));
    EXPECT_TRUE(CreateDirectories(nested));
    EXPECT_TRUE(FileExists(nested));
    EXPECT_TRUE(CreateDirectories(nested));

    // The unnamed stream closes at the end of the statement, so the plain file is complete before
    // it is asked for as a folder and as a parent.
    std::ofstream(temp.Path() / "file") << "x";
    EXPECT_FALSE(CreateDirectories(temp.File("file")));
    EXPECT_FALSE(CreateDirectories(temp.File("file/sub")));
}

TEST(Paths, ReplaceFileMovesOverTheTarget)
{
    const TemporaryFolder temp;
    std::ofstream(temp.Path() / "new") << "new";
    std::ofstream(temp.Path() / "old") << "old";
    EXPECT_TRUE(ReplaceFile(temp.File("new"), temp.File("old")));
    EXPECT_FALSE(FileExists(temp.File("new")));
    std::string content;
    std::ifstream(temp.Path() / "old") >> content;
    EXPECT_EQ(content, "new");
    EXPECT_FALSE(ReplaceFile(temp.File("missing"), temp.File("old")));
}

TEST(Paths, JoinPathPutsOneSlashBetween)
{
    EXPECT_EQ(JoinPath(L"/app/", L"config/a.ini"), L"/app/config/a.ini");
    EXPECT_EQ(JoinPath(L"/app", L"config"), L"/app/config");
    EXPECT_EQ(JoinPath(L"/app/", L"/config"), L"/app/config");
    // An empty folder adds no slash, so a relative path stays relative.
    EXPECT_EQ(JoinPath(L"", L"config"), L"config");
}

} // namespace
} // namespace pxr9::core
