// The split layout's arithmetic: where each mode puts its children, fixed sizes, the minimum
// width and the stored ratio.

#include "workspace/SeparateBar.h"

#include <gtest/gtest.h>

namespace {

// A leaf that only records the rectangle it was given.
class RecordingNode final : public ITreeNode
{
public:
    int IsLeaf() const override { return 1; }
    void Layout() override {}
    int Show(int) override { return 0; }
    // An arbitrary but fixed size, so the serial size test can tell the two leaves' share from the
    // bar's own bytes.
    int GetSerialSize() override { return 25; }
    int Serialize(std::vector<std::uint8_t>&, int&) override { return 0; }
    int ActivateFirstPane() override { return 0; }
};

// In the fixed and minimum fields 0 means no constraint, which leaves the split to the ratio.
struct SplitCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    CRect rect;
    int mode;
    double ratio;
    int firstFixedWidth;
    int firstFixedHeight;
    int secondFixedHeight;
    int firstMinWidth;
    CRect first;
    CRect second;
};

// In each row the two children tile the bar without a gap. Mode 0 splits a width of 1000 into 501
// for the first child and 499 for the second; mode 1 splits a height of 301 into 151 and 150. In
// the last row the ratio alone would give 500 * 0.4 = 200, so the minimum of 300 takes over.
const SplitCase kSplitCases[] = {
    {"Mode2HalfOfAThousand", {3, 0, 1003, 100}, 2, 0.5, 0, 0, 0, 0, {3, 0, 503, 100}, {503, 0, 1003, 100}},
    {"Mode0FirstOnTheRight", {3, 0, 1003, 100}, 0, 0.5, 0, 0, 0, 0, {502, 0, 1003, 100}, {3, 0, 502, 100}},
    {"Mode1RoundsTheHalf", {0, 3, 100, 304}, 1, 0.5, 0, 0, 0, 0, {0, 3, 100, 154}, {0, 154, 100, 304}},
    {"FixedWidthWinsOverTheRatio", {3, 0, 1003, 100}, 2, 0.9, 330, 0, 0, 0, {3, 0, 333, 100}, {333, 0, 1003, 100}},
    {"Mode3SecondFixedHeightOnTop", {0, 3, 100, 603}, 3, 0.5, 0, 0, 3, 0, {0, 6, 100, 603}, {0, 3, 100, 6}},
    {"MinimumWidthOfTheQuoteBoard", {0, 0, 500, 100}, 2, 0.4, 0, 0, 0, 300, {0, 0, 300, 100}, {300, 0, 500, 100}},
};

class SeparateBarLayout : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(SeparateBarLayout, PlacesBothChildren)
{
    const SplitCase& split = GetParam();
    auto* first = new RecordingNode;
    auto* second = new RecordingNode;
    // Sizes and limits go in before the bar is built, because its constructor already places the
    // children and no Layout call follows.
    first->m_nFixedWidth = split.firstFixedWidth;
    first->m_nFixedHeight = split.firstFixedHeight;
    second->m_nFixedHeight = split.secondFixedHeight;
    first->SetSizeLimits(split.firstMinWidth, 0, 0, 0);
    CSeparateBar bar(split.rect, split.ratio, split.mode, first, second, nullptr, 0);
    EXPECT_EQ(split.first, first->m_rcNode);
    EXPECT_EQ(split.second, second->m_rcNode);
    EXPECT_EQ(&bar, first->m_pParent);
}

INSTANTIATE_TEST_SUITE_P(Cases, SeparateBarLayout, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SeparateBar, RatioBelowTheMinimumIsStoredAsOneHundredth)
{
    CSeparateBar bar(CRect(0, 0, 100, 100), 0.5, 2, new RecordingNode, new RecordingNode, nullptr, 0);
    bar.SetRatio(0.004, FALSE);
    // The comparison is exact, so the stored value must be the double 0.01 itself, not a near
    // result.
    EXPECT_EQ(0.01, bar.m_dRatio);
}

TEST(SeparateBar, SettingTheRatioMovesTheOneFixedWidth)
{
    auto* board = new RecordingNode;
    board->m_nFixedWidth = 330;
    CSeparateBar bar(CRect(0, 0, 1000, 100), 0.33, 2, board, new RecordingNode, nullptr, 0);
    bar.SetRatio(0.5, TRUE);
    // Half of 1000 is 500, yet the expected width is one pixel less.
    EXPECT_EQ(499, board->m_nFixedWidth);
}

TEST(SeparateBar, SerialSizeCountsEveryEntry)
{
    CSeparateBar bar(CRect(0, 0, 100, 100), 0.5, 2, new RecordingNode, new RecordingNode, nullptr, 0);
    // 41 bytes for the bar itself plus 25 for each leaf, 91 in all.
    EXPECT_EQ(41 + 25 + 25, bar.GetSerialSize());
}

} // namespace
