/*
 * Checks the text table first on bytes in memory, one record rule per case, and then on real files
 * in a temporary folder, including paths that cannot be read and a file of arbitrary bytes.
 */
#include "outside/glossa/TextTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using pxr9::glossa::TextTable;

// An empty expected text means that the record is skipped, since Find gives an empty string for an
// id it does not have.
struct ParseCase
{
    const char* name;
    std::string bytes;
    UINT id;
    std::wstring expected;
};

TEST(TextTable, ParsesRecordsAndSkipsDamagedLines)
{
    // Some literals are split because a hex escape takes in every hex digit after it: "\xFF"
    // directly followed by 'b' would be read as one escape. The id 4294967308 is 2^32 + 12, so a
    // parser that wrapped at 32 bits would wrongly find it under 12.
    const ParseCase cases[] = {
        {"plain", "12\tabc\n", 12, L"abc"},
        {"chinese", "12\t\xE4\xB8\xAD\xE6\x96\x87", 12, L"\u4E2D\u6587"},
        {"escapes", "12\ta\\tb\\nc\\rd\\\\e", 12, L"a\tb\nc\rd\\e"},
        {"unknown escape kept", "12\ta\\qb", 12, L"a\\qb"},
        {"trailing backslash kept", "12\tab\\", 12, L"ab\\"},
        {"crlf line end", "12\tabc\r\n13\tdef\r\n", 13, L"def"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "12\tabc",
         12, L"abc"},
        {"invalid utf-8",
         "12\ta\xFF"
         "b",
         12, L"a\uFFFDb"},
        {"first of a repeated id wins", "12\tone\n12\ttwo\n", 12, L"one"},
        {"largest id", "4294967295\tmax", 4294967295u, L"max"},
        {"comment line", "#12\tabc", 12, L""},
        {"letters in id", "x12\tabc", 12, L""},
        {"signed id", "-12\tabc\n+12\tabc", 12, L""},
        {"blank before id", " 12\tabc", 12, L""},
        {"id over 32 bits", "4294967308\tabc", 12, L""},
        {"extra field", "12\ta\tb", 12, L""},
        {"no text field", "12\n", 12, L""},
        {"later lines survive a damaged one", "junk\n\n12\tabc", 12, L"abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextTable::Parse(c.bytes).Find(c.id).Str(), c.expected) << c.name;
    }
}

TEST(TextTable, UnknownIdGivesEmptyText)
{
    const TextTable table = TextTable::Parse("1\tone\n2\ttwo\n");
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_TRUE(table.Find(3).IsEmpty());
}

class TextTableFile : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "glossa-table-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    CString Write(const char* name, const std::string& bytes) const
    {
        // The unnamed stream is closed before the path is returned, so the caller can load the
        // file at once.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return CString((m_dir / name).string());
    }

    std::filesystem::path m_dir;
};

TEST_F(TextTableFile, LoadsAFileAndReadsMissingOrUnreadablePathsAsEmpty)
{
    EXPECT_EQ(TextTable::Load(Write("t.txt", "7\tseven\n")).Find(7).Str(), L"seven");
    EXPECT_EQ(TextTable::Load(CString((m_dir / "missing.txt").string())).Size(), 0u);
    // The path names the folder itself, which exists but has no bytes to read as a file.
    EXPECT_EQ(TextTable::Load(CString(m_dir.string())).Size(), 0u);
}

TEST_F(TextTableFile, BinaryGarbageLoadsWithoutCrashing)
{
    std::string garbage;
    for (int i = 0; i < 4096; ++i) {
        // As 7919 is odd, the low byte takes all 256 values in every 256 steps, so the 4096 bytes
        // contain tabs, line feeds, zeros and invalid UTF-8.
        garbage += static_cast<char>((i * 7919) & 0xFF);
    }
    // The line feed in front ends the last garbage line, so the record of id 9 starts on a line of
    // its own.
    const TextTable table = TextTable::Load(Write("garbage.txt", garbage + "\n9\tnine\n"));
    EXPECT_EQ(table.Find(9).Str(), L"nine");
}

} // namespace
