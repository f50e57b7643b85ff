// The intraday chart's state block: its size and record order, what comes back from it, and
// blocks that are short, long or damaged.

#include "charts/intraday/FenShiStateBlock.h"
#include "charts/intraday/StateRecords.h"

#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pxr9::intraday;

namespace {

std::vector<std::int32_t> TagsOf(std::span<const std::uint8_t> block)
{
    std::vector<std::int32_t> tags;
    WalkStateRecords(block, [&tags](std::int32_t tag, auto, auto) { tags.push_back(tag); });
    return tags;
}

FenShiStateContent Sample()
{
    FenShiStateContent content;
    for (int pane = 0; pane < 5; ++pane) {
        content.panes[static_cast<std::size_t>(pane)] = {pane, pane < 3 ? 1 : 0, pane == 0 ? 3.0 : 0.8 + pane};
    }
    content.view = {1, 1};
    content.mainIndicators = {L"MA", L"BOLL"};
    content.paneIndicators = {L"VOL", L"MACD", L"", L""};
    return content;
}

} // namespace

TEST(FenShiStateBlock, SizeAndRecordOrderFollowTheContent)
{
    FenShiStateContent content;
    content.mainIndicators = {L"MA", L"BOLL"};
    const std::vector<std::uint8_t> block = WriteFenShiState(content);
    EXPECT_EQ(block.size(), 296U);
    EXPECT_EQ(TagsOf(block), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3}));
    // Each pane indicator adds two bytes a character: "VOL" and "MACD".
    EXPECT_EQ(WriteFenShiState(Sample()).size(), 296U + 2 * 7);
}

TEST(FenShiStateBlock, WhatIsWrittenIsReadBack)
{
    const FenShiStateContent content = Sample();
    const ParsedFenShiState read = ReadFenShiState(WriteFenShiState(content));
    EXPECT_FALSE(read.damaged);
    ASSERT_EQ(read.panes.size(), 5U);
    for (int pane = 0; pane < 5; ++pane) {
        EXPECT_EQ(read.panes[pane].index, pane);
        EXPECT_EQ(read.panes[pane].shown, content.panes[pane].shown);
        EXPECT_DOUBLE_EQ(read.panes[pane].weight, content.panes[pane].weight);
    }
    ASSERT_TRUE(read.view.has_value());
    EXPECT_EQ(read.view->crossHair, 1);
    EXPECT_EQ(read.view->overlay, 1);
    EXPECT_EQ(read.mainIndicators, content.mainIndicators);
    ASSERT_EQ(read.paneIndicators.size(), 4U);
    EXPECT_EQ(read.paneIndicators[1], (std::pair<int, CString>{1, L"MACD"}));
}

TEST(FenShiStateBlock, ShortLongAndDamagedRecords)
{
    // A main-chart indicator record whose length is 0 names an indicator with an empty name.
    StateRecordWriter writer;
    const std::int32_t none = 0;
    const CString ignored = L"X";
    writer.Record(2, none, &ignored);
    // A view record written shorter keeps the default overlay; an unknown tag is passed over.
    const std::int32_t crossHairOnly = 1;
    writer.Record(1, crossHairOnly);
    const std::array<std::uint8_t, 40> unknown{};
    writer.Record(9, unknown);
    std::vector<std::uint8_t> block = writer.Take();
    ParsedFenShiState read = ReadFenShiState(block);
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.mainIndicators, std::vector<CString>{CString()});
    ASSERT_TRUE(read.view.has_value());
    EXPECT_EQ(read.view->crossHair, 1);
    EXPECT_EQ(read.view->overlay, 0);

    // Hostile lengths end the reading without reading outside the block.
    const struct
    {
        const char* what;
        std::int32_t total;
    } cases[] = {{"shorter than its head", 4}, {"past the end", 0x7FFFFFFF}, {"negative", -12}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bad = WriteFenShiState(Sample());
        std::memcpy(bad.data(), &c.total, sizeof c.total);
        read = ReadFenShiState(bad);
        EXPECT_TRUE(read.damaged) << c.what;
        EXPECT_TRUE(read.panes.empty()) << c.what;
    }
    block.resize(block.size() - 3); // cut inside the last record
    EXPECT_TRUE(ReadFenShiState(block).damaged);
    EXPECT_FALSE(ReadFenShiState({}).damaged) << "an empty block is no damage";
}
