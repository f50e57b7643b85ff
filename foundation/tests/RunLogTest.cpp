#include "foundation/RunLog.h"

#include "testsupport/AppDirSandbox.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using pxr9::foundation::testing::AppDirSandbox;

// 7 March 2024 09:05:02 in the local time zone.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

class RunLogFixture : public ::testing::Test
{
protected:
    RunLogFixture() : m_clock(LocalTime(2024, 3, 7, 9, 5, 2))
    {
        pxr9::foundation::ResetRunLogForTesting();
        m_sandbox.Write("log/.keep", "");
        OpenRunLog(L"run.txt");
    }
    ~RunLogFixture() override { pxr9::foundation::ResetRunLogForTesting(); }

    [[nodiscard]] std::string Contents() const { return m_sandbox.Read("log/run.txt"); }
    [[nodiscard]] std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream stream(Contents());
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }

    AppDirSandbox m_sandbox;
    pxr9::core::ManualClock m_clock;
};

TEST_F(RunLogFixture, WritesLinesUpToTheThreshold)
{
    struct Case
    {
        int threshold;
        int level;
        bool written;
    } const cases[] = {
        {0, 1, false}, // before start-up nothing at level 1
        {0, 0, true},  {1, 1, true}, {1, 2, false}, {5, 5, true}, {5, 0, true}, {-1, 0, false},
    };
    int expectedLines = 0;
    for (const Case& c : cases) {
        SetRunLogLevel(c.threshold);
        WriteRunLog(c.level, L"line");
        expectedLines += c.written ? 1 : 0;
        EXPECT_EQ(static_cast<int>(Lines().size()), expectedLines)
            << "threshold " << c.threshold << " level " << c.level;
    }
}

TEST_F(RunLogFixture, PrefixesLevelAndLocalTime)
{
    SetRunLogLevel(1);
    WriteRunLog(1, L"It is starting...");
    WriteRunLog(1, L"value %d %s %.5f %lld", 7, L"text", 1.5, 1234567890123LL);
    EXPECT_EQ(Contents(), "[1] [2024-03-07 09:05:02] It is starting...\n"
                          "[1] [2024-03-07 09:05:02] value 7 text 1.50000 1234567890123\n");
}

TEST_F(RunLogFixture, CutsLongTextAt4095Characters)
{
    SetRunLogLevel(1);
    const std::wstring longText(5000, L'x');
    WriteRunLog(1, L"%s", longText.c_str());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix = "[1] [2024-03-07 09:05:02] ";
    ASSERT_EQ(lines[0].substr(0, prefix.size()), prefix);
    EXPECT_EQ(lines[0].size() - prefix.size(), 4095u);
}

TEST_F(RunLogFixture, ServerTextAsArgumentKeepsPercentSigns)
{
    SetRunLogLevel(1);
    WriteRunLog(1, L"reply %s", L"100%s%d%n");
    EXPECT_EQ(Lines().at(0), "[1] [2024-03-07 09:05:02] reply 100%s%d%n");
}

TEST_F(RunLogFixture, WritesEveryLineInUtf8)
{
    SetRunLogLevel(1);
    WriteRunLog(1, L"%s", L"登录");
    WriteRunLog(1, L"CDlgMiniMode::RefreshCustomProductList 自选num=%d", 0);
    EXPECT_EQ(Lines().at(0), "[1] [2024-03-07 09:05:02] \xE7\x99\xBB\xE5\xBD\x95");
    EXPECT_EQ(Lines().at(1), "[1] [2024-03-07 09:05:02] CDlgMiniMode::RefreshCustomProductList "
                             "\xE8\x87\xAA\xE9\x80\x89num=0");
}

TEST_F(RunLogFixture, LinesOfConcurrentWritersNeverMix)
{
    SetRunLogLevel(3);
    constexpr int kThreads = 4;
    constexpr int kLinesPerThread = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            const std::wstring body(300, static_cast<wchar_t>(L'a' + t));
            for (int i = 0; i < kLinesPerThread; ++i)
                WriteRunLog(3, L"%d:%d:%s", t, i, body.c_str());
        });
    }
    for (std::thread& writer : writers)
        writer.join();

    const std::regex whole(R"(\[3\] \[2024-03-07 09:05:02\] (\d):(\d+):([a-d])\3{299})");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, whole)) << line.substr(0, 60);
}

TEST_F(RunLogFixture, NameWithoutDotIsRefusedAndLinesAreLost)
{
    pxr9::foundation::ResetRunLogForTesting();
    EXPECT_FALSE(OpenRunLog(L"nodot"));
    EXPECT_FALSE(OpenRunLog(nullptr));
    EXPECT_TRUE(pxr9::foundation::GetRunLogPath().IsEmpty());
    SetRunLogLevel(1);
    WriteRunLog(1, L"lost");
    EXPECT_FALSE(std::filesystem::exists(m_sandbox.Path("log/nodot")));
    EXPECT_TRUE(Contents().empty());
}

TEST_F(RunLogFixture, MissingLogFolderLosesTheLineSilently)
{
    std::filesystem::remove_all(m_sandbox.Path("log"));
    SetRunLogLevel(1);
    WriteRunLog(1, L"lost");
    EXPECT_FALSE(std::filesystem::exists(m_sandbox.Path("log")));
}

TEST_F(RunLogFixture, DayFileNameHasNoZeroPadding)
{
    EXPECT_EQ(pxr9::foundation::RunLogNameForToday(), CString(L"2024-3-7.txt"));
    m_clock.SetWallTime(LocalTime(2024, 11, 23, 12, 0, 0));
    EXPECT_EQ(pxr9::foundation::RunLogNameForToday(), CString(L"2024-11-23.txt"));
}

TEST_F(RunLogFixture, PathIsTheProgramFoldersLogFolder)
{
    EXPECT_EQ(pxr9::foundation::GetRunLogPath(), CString(m_sandbox.Path("log/run.txt").string()));
}

} // namespace
