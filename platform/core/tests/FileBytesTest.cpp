#include "platform/core/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

} // namespace
