/*
 * Checks how ReadReportLayout turns stored bytes into a record and when it refuses them. Stored
 * takes header length, total length and byte count separately, so a test can make the three
 * disagree. The last test lays out its bytes by hand to get a header longer than 24 bytes.
 */
#include "quotes/logic/ReportLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace pxr9::quotes {
namespace {

std::vector<unsigned char> Stored(std::int32_t headerSize, std::int32_t totalSize, std::size_t bytes)
{
    ReportLayoutRecord record;
    record.headerSize = headerSize;
    record.totalSize = totalSize;
    record.pagePosition = 3;
    record.focusedCode = 0x313031;
    record.showGrid = 1;
    // The buffer is at least as large as the record, so the copy stays inside it, and only
    // afterwards is it cut to the requested size. With 20 bytes requested, even the 24-byte head
    // is incomplete.
    std::vector<unsigned char> stored(std::max(bytes, sizeof(record)), 0);
    std::memcpy(stored.data(), &record, sizeof(record));
    stored.resize(bytes);
    return stored;
}

TEST(ReportLayout, ReadsARecordWhoseLengthsFitTheStoredBytes)
{
    const auto stored = Stored(24, 104, 104);
    const auto record = ReadReportLayout(stored.data(), stored.size());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pagePosition, 3);
    EXPECT_EQ(record->focusedCode, 0x313031);
    EXPECT_EQ(record->showGrid, 1);
}

TEST(ReportLayout, PadsAShorterRecordWithZeros)
{
    // The 40 bytes include the focused code but end before the grid flag, so the 1 that Stored
    // wrote is cut off and has to read as 0.
    const auto stored = Stored(24, 40, 40);
    const auto record = ReadReportLayout(stored.data(), stored.size());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->focusedCode, 0x313031);
    EXPECT_EQ(record->showGrid, 0) << "beyond the stored total";
}

TEST(ReportLayout, RefusesLengthsThatDoNotFitTheBytes)
{
    struct Case
    {
        const char* name;
        std::int32_t header;
        std::int32_t total;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"total beyond the stored bytes", 24, 104, 60},
        {"oversized total", 24, 0x7FFFFFFF, 104},
        {"zero total", 24, 0, 104},
        {"zero header", 0, 104, 104},
        {"negative header", -8, 104, 104},
        {"header beyond the total", 64, 40, 104},
        {"fewer bytes than the head", 24, 104, 20},
    };
    for (const Case& row : cases) {
        const auto stored = Stored(row.header, row.total, row.bytes);
        EXPECT_FALSE(ReadReportLayout(stored.data(), stored.size())) << row.name;
    }
    EXPECT_FALSE(ReadReportLayout(nullptr, 104));
}

TEST(ReportLayout, TakesTheBodyFromBehindALongerHeader)
{
    std::vector<unsigned char> stored(108, 0);
    // The third and fourth values are the header length, 28, and the total, 108. The body then
    // starts at byte 28; a reader with a fixed offset of 24 would find 0 there instead of 5.
    const std::int32_t head[] = {1, 0, 28, 108, 0, 0};
    std::memcpy(stored.data(), head, sizeof(head));
    const std::int32_t position = 5;
    std::memcpy(stored.data() + 28, &position, sizeof(position));
    const auto record = ReadReportLayout(stored.data(), stored.size());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pagePosition, 5);
}

} // namespace
} // namespace pxr9::quotes
