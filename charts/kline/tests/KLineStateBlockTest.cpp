/*
 * Checks that a chart's state survives being written to a flat byte block and read back, and that
 * reading copes with short, long, cut and damaged records. Most tests build a KLineStateContent,
 * turn it into bytes with WriteStateBlock, sometimes patch those bytes, and compare what
 * ReadStateBlock returns. The patches rely on fixed offsets: a 64-byte main record comes first,
 * then five 36-byte pane records, so the indicator records begin at 64 + 5 * 36 = 244. A change to
 * the record layout therefore means changing these numbers too.
 */
#include "charts/kline/KLineStateBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pxr9::kline {
namespace {

KLineStateContent SampleContent()
{
    KLineStateContent content;
    content.main.klineType = 16;
    content.main.barWidth = 9;
    content.main.barStyle = 2;
    content.main.minutesCount = 7;
    content.main.linked = 1;
    for (int pane = 0; pane < 5; ++pane) {
        // Each pane gets its own weight, so a mixed-up order would show on reading: pane 0 has 3.0
        // and pane 3 has 0.8 + 3 = 3.8. Panes 0 and 1 are the shown ones.
        content.panes[static_cast<std::size_t>(pane)] =
            PaneStateRecord{pane, pane < 2 ? 1 : 0, pane == 0 ? 3.0 : 0.8 + pane, {}};
    }
    content.mainIndicators = {L"MA", L"BOLL"};
    // The empty third name sits before a used one on purpose: RSI must come back with index 3, not
    // move up to 2.
    content.paneIndicators = {L"MACD", L"KDJ", L"", L"RSI"};
    content.overlays = {12, 34};
    DrawLineItem line;
    line.type = 3;
    line.text = L"支撑";
    line.begin_time = 1000;
    line.begin_price = 1.25f;
    line.end_time = 2000;
    line.end_offset = 0.5;
    line.end_price = 1.5f;
    line.color = 0x00FF00;
    content.drawnLines.push_back({0, line});
    return content;
}

// Reads the length that opens the record at the offset. It copies the bytes because the offset
// need not be aligned for an int32; the caller must leave at least four bytes after it.
std::int32_t RecordTotal(const std::vector<std::uint8_t>& block, std::size_t offset)
{
    std::int32_t total = 0;
    std::memcpy(&total, block.data() + offset, sizeof total);
    return total;
}

TEST(KLineStateBlock, SizeMatchesWhatIsWritten)
{
    const KLineStateContent content = SampleContent();
    for (const bool full : {false, true}) {
        EXPECT_EQ(static_cast<int>(WriteStateBlock(content, full).size()), GetStateBlockSize(content, full)) << full;
    }
    KLineStateContent empty;
    // Content without any names still takes up the 244 bytes of main and pane records, plus 88
    // more.
    EXPECT_EQ(GetStateBlockSize(empty, false), 244 + 88);
}

TEST(KLineStateBlock, MainIndicatorRecordOfMaIsTwentyTwoBytes)
{
    KLineStateContent content;
    content.mainIndicators = {L"MA"};
    const auto block = WriteStateBlock(content, false);
    // The text takes 6 of the 22 bytes: two characters and the ending zero, at 2 bytes each.
    EXPECT_EQ(RecordTotal(block, 244), 22);
}

TEST(KLineStateBlock, FullBlockReadsBackEveryRecord)
{
    const KLineStateContent content = SampleContent();
    const auto block = WriteStateBlock(content, true);
    const ParsedKLineState parsed = ReadStateBlock(block, KLineMainStateRecord{});
    EXPECT_FALSE(parsed.damaged);
    ASSERT_TRUE(parsed.main.has_value());
    EXPECT_EQ(parsed.main->klineType, 16);
    EXPECT_EQ(parsed.main->barWidth, 9);
    EXPECT_EQ(parsed.main->barStyle, 2);
    EXPECT_EQ(parsed.main->minutesCount, 7);
    EXPECT_EQ(parsed.main->linked, 1);
    ASSERT_EQ(parsed.panes.size(), 5u);
    EXPECT_DOUBLE_EQ(parsed.panes[3].weight, 3.8);
    EXPECT_EQ(parsed.panes[1].shown, 1);
    ASSERT_EQ(parsed.mainIndicators.size(), 2u);
    EXPECT_EQ(parsed.mainIndicators[1], CString(L"BOLL"));
    ASSERT_EQ(parsed.paneIndicators.size(), 4u);
    EXPECT_EQ(parsed.paneIndicators[3].first, 3);
    EXPECT_EQ(parsed.paneIndicators[3].second, CString(L"RSI"));
    EXPECT_EQ(parsed.paneIndicators[2].second, CString(L""));
    EXPECT_EQ(parsed.overlays, (std::vector<std::int32_t>{12, 34}));
    ASSERT_EQ(parsed.drawnLines.size(), 1u);
    EXPECT_EQ(parsed.drawnLines[0].line.text, CString(L"支撑"));
    EXPECT_EQ(parsed.drawnLines[0].line.end_time, 2000);
    EXPECT_DOUBLE_EQ(parsed.drawnLines[0].line.end_offset, 0.5);
    EXPECT_EQ(parsed.drawnLines[0].line.color, 0x00FF00u);
}

TEST(KLineStateBlock, ShortBlockLeavesOutOverlaysAndDrawnLines)
{
    const auto block = WriteStateBlock(SampleContent(), false);
    const ParsedKLineState parsed = ReadStateBlock(block, KLineMainStateRecord{});
    EXPECT_TRUE(parsed.overlays.empty());
    EXPECT_TRUE(parsed.drawnLines.empty());
    EXPECT_EQ(parsed.mainIndicators.size(), 2u);
}

TEST(KLineStateBlock, ShortPayloadKeepsTheDefaultsAndLongPayloadIsCut)
{
    // A main record with only the type and the bar width, then an overlay record with 8 bytes.
    std::vector<std::uint8_t> block;
    auto put = [&block](std::int32_t value) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        block.insert(block.end(), bytes, bytes + sizeof value);
    };
    // The total of 20 counts the 12-byte head as well as the 8 bytes of payload.
    put(20), put(8), put(kStateMain), put(7), put(11);
    put(20), put(8), put(kStateOverlay), put(99), put(-1);
    KLineMainStateRecord defaults;
    // These two fields lie beyond the 8 bytes the main record carries, so their values must come
    // through from the defaults.
    defaults.minutesCount = 8;
    defaults.hoursCount = 5;
    const ParsedKLineState parsed = ReadStateBlock(block, defaults);
    ASSERT_TRUE(parsed.main.has_value());
    EXPECT_EQ(parsed.main->klineType, 7);
    EXPECT_EQ(parsed.main->barWidth, 11);
    EXPECT_EQ(parsed.main->minutesCount, 8);
    EXPECT_EQ(parsed.main->hoursCount, 5);
    // An overlay record yields one value, so the -1 after 99 is dropped without counting as
    // damage.
    EXPECT_EQ(parsed.overlays, (std::vector<std::int32_t>{99}));
    EXPECT_FALSE(parsed.damaged);
}

TEST(KLineStateBlock, DamagedLengthsEndTheReadingInsideTheBlock)
{
    const auto good = WriteStateBlock(SampleContent(), true);
    const struct
    {
        const char* name;
        std::int32_t total;
    } cases[] = {{"zero length", 0}, {"shorter than the head", 11}, {"past the end", 1 << 30}, {"negative", -64}};
    for (const auto& c : cases) {
        auto block = good;
        // Damage the second pane record (after the main record and one pane record).
        std::memcpy(block.data() + 64 + 36, &c.total, sizeof c.total);
        const ParsedKLineState parsed = ReadStateBlock(block, KLineMainStateRecord{});
        EXPECT_TRUE(parsed.damaged) << c.name;
        EXPECT_TRUE(parsed.main.has_value()) << c.name;
        EXPECT_EQ(parsed.panes.size(), 1u) << c.name;
        EXPECT_TRUE(parsed.mainIndicators.empty()) << c.name;
    }
}

TEST(KLineStateBlock, TextWithoutItsZeroEndsAtTheRecord)
{
    KLineStateContent content;
    content.mainIndicators = {L"MACD"};
    auto block = WriteStateBlock(content, false);
    // Cut the terminating zero away: the record and the block both end after "MACD".
    std::int32_t total = RecordTotal(block, 244) - 2;
    std::memcpy(block.data() + 244, &total, sizeof total);
    // MACD's record shrinks from 26 to 24 bytes, so the block ends at 268 and a read past the
    // record would also leave the block.
    block.resize(244 + static_cast<std::size_t>(total));
    const ParsedKLineState parsed = ReadStateBlock(block, KLineMainStateRecord{});
    ASSERT_EQ(parsed.mainIndicators.size(), 1u);
    EXPECT_EQ(parsed.mainIndicators[0], CString(L"MACD"));
    EXPECT_FALSE(parsed.damaged);
}

TEST(KLineStateBlock, EmptyBlockReadsNothing)
{
    const ParsedKLineState parsed = ReadStateBlock({}, KLineMainStateRecord{});
    // The defaults alone do not produce a main record; one must be present in the block.
    EXPECT_FALSE(parsed.main.has_value());
    EXPECT_FALSE(parsed.damaged);
}

} // namespace
} // namespace pxr9::kline
