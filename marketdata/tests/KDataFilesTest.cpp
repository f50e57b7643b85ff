/*
 * Checks how K-line data files on disk are decoded and cleaned up. KFile builds a file image in
 * memory, the sandbox writes it under KData/Real or KData/Demo, and a test then calls KDataDecode
 * for one file or ScanKDataFiles for both folders. KDataDecode answers true when it reaches a bar
 * old enough for the file to go, while the scan is judged by which files are left. Tests that look
 * for messages open the run log before they decode and read it back from the sandbox.
 */
#include "testsupport/MarketTestSupport.h"

#include "formula/KLineBar.h"
#include "foundation/RunLog.h"
#include "marketdata/KDataFiles.h"

#include <fstream>
#include <sstream>

namespace pxr9::marketdata::testing {
namespace {

// A K-line file: header, then sections of the given bar times; `declaredSections` may claim more.
std::string KFile(const std::vector<std::vector<std::int32_t>>& sections, int declaredSections = -1)
{
    // The 52-byte file header stays zero except for the 16-bit section count at offset 40.
    std::string bytes(52, '\0');
    const auto count = static_cast<std::uint16_t>(declaredSections < 0 ? sections.size() : declaredSections);
    std::memcpy(bytes.data() + 40, &count, sizeof(count));
    for (const auto& times : sections) {
        // Each section starts with 20 bytes of its own, zero except for the bar count in the last
        // four, at offset 16.
        std::string header(20, '\0');
        const auto bars = static_cast<std::int32_t>(times.size());
        std::memcpy(header.data() + 16, &bars, sizeof(bars));
        bytes += header;
        for (std::int32_t time : times) {
            // A bar goes into the file as its raw memory, so a change to the layout of KLineBar
            // changes these files too.
            KLineBar bar{time, 1, 1, 1, 1, 1, 1, 0, 0};
            bytes.append(reinterpret_cast<const char*>(&bar), sizeof(bar));
        }
    }
    return bytes;
}

class KDataFilesTest : public ::testing::Test
{
protected:
    // The clock stands at 2024-01-02 03:04:05 UTC; its midnight is the reference.
    static std::int32_t DaysBeforeMidnight(int days)
    {
        // The LL suffix makes the product 64-bit before the result is narrowed. A negative count
        // lands after midnight: -3 is three days ahead.
        return static_cast<std::int32_t>(Utc(2024, 1, 2) - days * 86400LL);
    }

    MarketSandbox sandbox;
};

TEST_F(KDataFilesTest, FilesWithBarsOlderThan180DaysAreDeleted)
{
    // At 179 days the file stays and at 180, as in the next one, it goes, so the limit itself
    // counts as old.
    sandbox.Write("KData/Real/K_keep.dat", KFile({{DaysBeforeMidnight(179), DaysBeforeMidnight(1)}}));
    // The old bar sits in the second section: a decoder that stopped after the first would keep
    // this file.
    sandbox.Write("KData/Real/K_old.dat", KFile({{DaysBeforeMidnight(1)}, {DaysBeforeMidnight(180)}}));
    sandbox.Write("KData/Demo/K_old.dat", KFile({{DaysBeforeMidnight(400)}}));
    // The bars are as old as in the file above, but the name does not start with K_, so the scan
    // must leave it.
    sandbox.Write("KData/Demo/other.dat", KFile({{DaysBeforeMidnight(400)}}));
    ScanKDataFiles();
    EXPECT_TRUE(std::filesystem::exists(sandbox.Path("KData/Real/K_keep.dat")));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("KData/Real/K_old.dat")));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("KData/Demo/K_old.dat")));
    EXPECT_TRUE(std::filesystem::exists(sandbox.Path("KData/Demo/other.dat")));
}

TEST_F(KDataFilesTest, DamagedFilesAreReadOnlyAsFarAsTheyGo)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool old;
    };
    std::string truncated = KFile({{DaysBeforeMidnight(1), DaysBeforeMidnight(300)}});
    truncated.resize(truncated.size() - 10); // the old bar is cut
    // One section is present while the header claims five, so decoding has to end with the bytes
    // and not with the count.
    std::string claimsMore = KFile({{DaysBeforeMidnight(1)}}, 5);
    std::string negative = KFile({{DaysBeforeMidnight(300)}});
    const std::int32_t minusOne = -1;
    // Offset 68 is the first section's bar count: 52 bytes of file header, then 16 bytes into the
    // section header. With -1 there, the 300-day-old bar behind it must not count.
    std::memcpy(negative.data() + 52 + 16, &minusOne, sizeof(minusOne));
    const Case cases[] = {
        {"K_short.dat", std::string(30, '\0'), false},
        {"K_truncated.dat", truncated, false},
        {"K_more.dat", claimsMore, false},
        {"K_negative.dat", negative, false},
        {"K_future.dat", KFile({{DaysBeforeMidnight(-3)}}), false},
    };
    for (const Case& c : cases) {
        sandbox.Write(std::string("KData/Real/") + c.name, c.bytes);
        EXPECT_EQ(KDataDecode(true, CString(c.name)), c.old) << c.name;
    }
    EXPECT_FALSE(KDataDecode(true, L"K_missing.dat"));
}

TEST_F(KDataFilesTest, BadHeadersAndLengthsAreLoggedAndTheFilesKept)
{
    // The placeholder brings the log folder into being, which has to be there before the run log
    // opens in it.
    sandbox.Write("log/.keep", "");
    ASSERT_TRUE(OpenRunLog(L"kdata.txt"));
    SetRunLogLevel(1);
    std::string truncated = KFile({{DaysBeforeMidnight(1), DaysBeforeMidnight(300)}});
    truncated.resize(truncated.size() - 10);
    sandbox.Write("KData/Real/K_short.dat", std::string(30, '\0'));
    sandbox.Write("KData/Demo/K_truncated.dat", truncated);
    ScanKDataFiles();

    EXPECT_TRUE(std::filesystem::exists(sandbox.Path("KData/Real/K_short.dat")));
    EXPECT_TRUE(std::filesystem::exists(sandbox.Path("KData/Demo/K_truncated.dat")));
    std::stringstream log;
    log << std::ifstream(sandbox.Path("log/kdata.txt")).rdbuf();
    EXPECT_NE(log.str().find("KDataDecode: bad header, size=30"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("KDataDecode: bad length, section index=0, num=2, file=K_truncated.dat"),
              std::string::npos)
        << log.str();
    EXPECT_EQ(log.str().find("clear"), std::string::npos) << log.str();
}

// A file past 64 MiB is damaged or not ours: it is logged and left unread (it was read whole).
TEST_F(KDataFilesTest, AFileOver64MiBIsLoggedAndLeftUnread)
{
    sandbox.Write("log/.keep", "");
    ASSERT_TRUE(OpenRunLog(L"kdata.txt"));
    SetRunLogLevel(1);
    constexpr std::uintmax_t kBound = 64u << 20;
    sandbox.Write("KData/Real/K_at_bound.dat", KFile({{DaysBeforeMidnight(300)}}));
    sandbox.Write("KData/Real/K_past_bound.dat", KFile({{DaysBeforeMidnight(300)}}));
    // Growing a file appends zeros, and the header still declares one section, so the old bar at
    // the front stays readable. The two files differ by a single byte, 67108864 against 67108865.
    std::filesystem::resize_file(sandbox.Path("KData/Real/K_at_bound.dat"), kBound);
    std::filesystem::resize_file(sandbox.Path("KData/Real/K_past_bound.dat"), kBound + 1);

    EXPECT_TRUE(KDataDecode(true, L"K_at_bound.dat")) << "read as ever: it holds an old bar";
    EXPECT_FALSE(KDataDecode(true, L"K_past_bound.dat"));
    std::stringstream log;
    log << std::ifstream(sandbox.Path("log/kdata.txt")).rdbuf();
    EXPECT_NE(log.str().find("KDataDecode: file too large, size=67108865, most=67108864, left unread"),
              std::string::npos)
        << log.str();
    EXPECT_EQ(log.str().find("file too large, size=67108864"), std::string::npos) << log.str();
    pxr9::foundation::ResetRunLogForTesting();
}

TEST_F(KDataFilesTest, EmptyOrMissingFoldersAreSkipped)
{
    // Nothing is written under KData/Real, so the scan must get past that folder to reach the old
    // file in Demo.
    sandbox.Write("KData/Demo/K_old.dat", KFile({{DaysBeforeMidnight(200)}}));
    ScanKDataFiles();
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("KData/Demo/K_old.dat")));
}

} // namespace
} // namespace pxr9::marketdata::testing
