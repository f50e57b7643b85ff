#include "platform/core/FileBytes.h"

#include "platform/core/CoreLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FileBytesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("pxr9-filebytes-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(FileBytesTest, ReadsWholeFileIncludingZeroBytes)
{
    const std::string content("a\0b\xFF", 4);
    std::ofstream(m_folder / "data.bin", std::ios::binary) << content;
    EXPECT_EQ(pxr9::core::ReadFileBytes(CString((m_folder / "data.bin").string())), content);
}

TEST_F(FileBytesTest, FoldersAndMissingFilesGiveNothing)
{
    EXPECT_FALSE(pxr9::core::ReadFileBytes(CString(m_folder.string())).has_value());
    EXPECT_FALSE(pxr9::core::ReadFileBytes(CString((m_folder / "missing").string())).has_value());
}

// A file from outside past its bound is not read at all (a hostile list of hundreds of megabytes
// cost that much memory), and says so in the run log; one at the bound reads whole. /proc files
// report no size, so the bound also holds while reading.
TEST_F(FileBytesTest, AFilePastItsBoundIsNotReadAndIsLogged)
{
    const struct
    {
        const char* name;
        std::string path;
        std::uint64_t bound;
        bool read;
    } cases[] = {
        {"at the bound", "data.bin", 1000, true},
        {"one byte past it", "data.bin", 999, false},
        {"a file that shows no size", "/proc/self/status", 16, false},
        {"a file that shows no size, within its bound", "/proc/self/status", 1 << 20, true},
    };
    std::ofstream(m_folder / "data.bin", std::ios::binary) << std::string(1000, 'x');
    for (const auto& c : cases) {
        std::vector<std::string> logged;
        pxr9::core::SetCoreLogSink([&logged](const std::string& line) { logged.push_back(line); });
        const fs::path path = c.path.front() == '/' ? fs::path(c.path) : m_folder / c.path;
        const auto bytes = pxr9::core::ReadFileBytes(CString(path.string()), c.bound);
        pxr9::core::SetCoreLogSink({});
        EXPECT_EQ(bytes.has_value(), c.read) << c.name;
        if (c.read) {
            EXPECT_TRUE(logged.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(logged.size(), 1u) << c.name;
        EXPECT_NE(logged[0].find(path.string()), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("more than the " + std::to_string(c.bound)), std::string::npos) << logged[0];
    }
}

} // namespace
