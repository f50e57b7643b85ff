// The chart page's saved layout read and written as bytes: the page record over its defaults, the
// three size-prefixed blocks, and layouts whose sizes point outside the bytes.

#include "charts/kline/ChartLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace pxr9::kline {
namespace {

// The three blocks differ in length (5, 2 and 1 bytes) and share no byte value, so a block read
// from a wrong offset or taken for another one cannot compare equal.
const std::vector<std::uint8_t> kKLineBlock{1, 2, 3, 4, 5};
const std::vector<std::uint8_t> kIntradayBlock{6, 7};
const std::vector<std::uint8_t> kTickBlock{8};

// A record whose fields differ from the defaults the tests read over. The switches 1, 0, 1 give
// the information bar 1 and the indicator bar 0, so two swapped switches would show.
PageParam FilledRecord()
{
    PageParam record = DefaultChartPageRecord(1, 0, 1);
    record.codeId = 42;
    record.categoryKey[0] = 9;
    record.chartMode = 0;
    record.nonCategory = 1;
    record.listName[0] = u'F';
    record.listName[1] = u'X';
    return record;
}

std::vector<std::uint8_t> FullLayout()
{
    return WriteChartLayout(FilledRecord(), kKLineBlock, kIntradayBlock, kTickBlock);
}

// Writes the value in the machine's byte order. memcpy is needed because the offset may be
// unaligned: the intraday size stands at 133. The caller keeps offset + 4 within the bytes.
void PutInt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// A missing block and an empty one both give an empty vector, so tests that must tell them apart
// ask has_value() as well.
std::vector<std::uint8_t> Bytes(std::optional<std::span<const std::uint8_t>> view)
{
    return view ? std::vector<std::uint8_t>(view->begin(), view->end()) : std::vector<std::uint8_t>{};
}

TEST(ChartLayout, AWrittenLayoutReadsBackFieldForField)
{
    const std::vector<std::uint8_t> layout = FullLayout();
    // The 136 bytes besides the blocks are 124 up to the first size and three sizes of 4 bytes.
    // With blocks of 5, 2 and 1 bytes the layout has 144.
    ASSERT_EQ(layout.size(), kKLineBlock.size() + kIntradayBlock.size() + kTickBlock.size() + 136);
    // The defaults have their switches at 0, so the information bar's 1 below can come only from
    // the bytes.
    const ChartLayoutContent read = ReadChartLayout(layout, DefaultChartPageRecord(0, 0, 0));
    EXPECT_FALSE(read.damaged);
    EXPECT_TRUE(read.pageRecord);
    EXPECT_TRUE(read.hasBlocks);
    EXPECT_EQ(read.record.header.kind, kPaneChart);
    EXPECT_EQ(read.record.header.totalSize, static_cast<std::int32_t>(layout.size()));
    EXPECT_EQ(read.record.chartHeaderSize, kChartLayoutBlocksOffset);
    EXPECT_EQ(read.record.codeId, 42);
    EXPECT_EQ(read.record.categoryKey[0], 9);
    EXPECT_EQ(read.record.nonCategory, 1);
    EXPECT_EQ(read.record.infoBarSwitch, 1);
    EXPECT_EQ(read.record.indicatorBarSwitch, 0);
    EXPECT_EQ(read.record.listName[1], u'X');
    EXPECT_EQ(Bytes(read.kline), kKLineBlock);
    EXPECT_EQ(Bytes(read.intraday), kIntradayBlock);
    EXPECT_EQ(Bytes(read.tick), kTickBlock);
}

TEST(ChartLayout, APageParameterRecordChangesOnlyItsOwnFields)
{
    // The record stands alone: its total size is its own size, and no blocks follow. That is a
    // valid input, not a damaged layout, although `hasBlocks` is false.
    PageParam param;
    param.header.kind = kPaneChart;
    param.header.totalSize = kPageParamSize;
    param.codeId = 17;
    param.chartMode = 1;
    // The defaults' switches are 1 here, so the -1 read below shows that the record's values
    // replace them. Whoever applies the result has to treat -1 as no change.
    const ChartLayoutContent read = ReadChartLayout(AsBytes(param), DefaultChartPageRecord(1, 1, 1));
    EXPECT_TRUE(read.pageRecord);
    EXPECT_FALSE(read.hasBlocks);
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.record.codeId, 17);
    EXPECT_EQ(read.record.chartMode, 1);
    EXPECT_EQ(read.record.infoBarSwitch, -1); // -1: the page keeps its value
    EXPECT_EQ(read.record.thirdSwitch, -1);
    EXPECT_FALSE(read.kline.has_value());
}

TEST(ChartLayout, LayoutsWithoutAPageRecord)
{
    PaneStateHeader fresh; // kind 0: a new pane
    const auto* freshBytes = reinterpret_cast<const std::uint8_t*>(&fresh);
    const ChartLayoutContent first = ReadChartLayout({freshBytes, sizeof(fresh)}, DefaultChartPageRecord(1, 1, 1));
    EXPECT_TRUE(first.firstCode);
    EXPECT_FALSE(first.pageRecord);

    // No bytes at all are told apart from a new pane's header: neither flag is set, so no first
    // code is asked for.
    const ChartLayoutContent none = ReadChartLayout({}, DefaultChartPageRecord(1, 1, 1));
    EXPECT_FALSE(none.firstCode);
    EXPECT_FALSE(none.pageRecord);

    PaneStateHeader headOnly;
    headOnly.kind = kPaneChart; // total size 24: the page record is empty
    const ChartLayoutContent head = ReadChartLayout(
        {reinterpret_cast<const std::uint8_t*>(&headOnly), sizeof(headOnly)}, DefaultChartPageRecord(1, 1, 1));
    EXPECT_FALSE(head.pageRecord);
    EXPECT_FALSE(head.damaged);
    EXPECT_EQ(head.record.codeId, 1); // the defaults stand
}

TEST(ChartLayout, SizesThatPointOutsideTheBytesAreNeverFollowed)
{
    // The size fields form a chain, each found through the block before it: the K-line size at
    // 124, the intraday size at 124 + 4 + 5 = 133, the tick size at 133 + 4 + 2 = 139. The tick
    // block is the single byte at 143.
    const std::size_t kSizeAt = 124;
    const std::size_t intradaySizeAt = kSizeAt + 4 + kKLineBlock.size();
    const std::size_t tickSizeAt = intradaySizeAt + 4 + kIntradayBlock.size();
    struct Case
    {
        const char* what;
        // Changes an intact layout in one place. The flags after it say which parts must still be
        // readable.
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool pageRecord;
        bool kline;
        bool intraday;
        bool tick;
    };
    // What precedes the damage survives and what depends on it does not. A bad K-line size at 124
    // loses all three blocks, a bad intraday size at 133 loses the last two. A cut at 143 keeps
    // the tick size but not its byte, so only the tick block goes. A wrong total size loses
    // nothing, yet still counts as damage. Sizes near the 32-bit limit are there because adding an
    // offset to them would overflow a 32-bit integer.
    const Case cases[] = {
        {"total size far beyond the bytes", [](auto& b) { PutInt(b, 12, 0x7FFFFFF0); }, true, true, true, true},
        {"K-line size beyond the end", [&](auto& b) { PutInt(b, kSizeAt, 100000); }, true, false, false, false},
        {"negative K-line size", [&](auto& b) { PutInt(b, kSizeAt, -8); }, true, false, false, false},
        {"intraday size beyond the end", [&](auto& b) { PutInt(b, intradaySizeAt, 0x7FFFFFFF); }, true, true, false,
         false},
        {"cut after the tick block's size", [&](auto& b) { b.resize(tickSizeAt + 4); }, true, true, true, false},
        {"cut inside the tick block's size", [&](auto& b) { b.resize(tickSizeAt + 2); }, true, true, true, false},
        {"blocks offset beyond the end", [](auto& b) { PutInt(b, 24, 5000); }, true, false, false, false},
        {"blocks offset inside the head", [](auto& b) { PutInt(b, 24, 4); }, true, false, false, false},
        {"header size beyond the head", [](auto& b) { PutInt(b, 8, 400); }, false, false, false, false},
        {"negative header size", [](auto& b) { PutInt(b, 8, -1); }, false, false, false, false},
        {"cut inside the page record", [](auto& b) { b.resize(60); }, true, false, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh layout, so one case's damage does not reach the next.
        std::vector<std::uint8_t> layout = FullLayout();
        c.damage(layout);
        const ChartLayoutContent read = ReadChartLayout(layout, DefaultChartPageRecord(1, 1, 1));
        EXPECT_TRUE(read.damaged) << c.what;
        EXPECT_EQ(read.pageRecord, c.pageRecord) << c.what;
        EXPECT_EQ(read.kline.has_value(), c.kline) << c.what;
        EXPECT_EQ(read.intraday.has_value(), c.intraday) << c.what;
        EXPECT_EQ(read.tick.has_value(), c.tick) << c.what;
        // A block that survives must also hold the right bytes. Its presence alone would not show
        // a wrong offset.
        if (read.kline) {
            EXPECT_EQ(Bytes(read.kline), kKLineBlock) << c.what;
        }
    }
}

TEST(ChartLayout, TheBlockNameIsAlwaysEnded)
{
    PageParam record = FilledRecord();
    // The name is filled to its last character, so it brings no terminator of its own. After the
    // round trip the last place must hold the zero, and the one before it must still hold its
    // letter.
    for (char16_t& c : record.listName) {
        c = u'A';
    }
    const std::vector<std::uint8_t> layout = WriteChartLayout(record, {}, {}, {});
    const ChartLayoutContent read = ReadChartLayout(layout, DefaultChartPageRecord(1, 1, 1));
    EXPECT_EQ(read.record.listName[kPageListNameChars - 2], u'A');
    EXPECT_EQ(read.record.listName[kPageListNameChars - 1], u'\0');
}

} // namespace
} // namespace pxr9::kline
