// The tick chart's time labels: one at each minute change, the first with the date, and never two
// labels touching, however densely the ticks lie.

#include "charts/intraday/TickTimeLabels.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pxr9::intraday {
namespace {

constexpr int kCharWidth = 6; // the measure of the tests: 6 pixels a character

int Measure(const CString& text)
{
    return kCharWidth * text.GetLength();
}

// Ticks of 2 January 09:00 plus the given minutes.
std::vector<TimeParts> Minutes(const std::vector<int>& minutes)
{
    std::vector<TimeParts> times;
    for (const int minute : minutes)
        times.push_back(TimeParts{2026, 1, 2, 9 + minute / 60, minute % 60, 0});
    return times;
}

struct LabelCase
{
    const char* name;
    std::vector<int> xs;
    std::vector<int> minutes;
    std::vector<int> labelledTicks;
    std::vector<std::string> texts;
};

void PrintTo(const LabelCase& c, std::ostream* out)
{
    *out << c.name;
}

class TickTimeLabels : public ::testing::TestWithParam<LabelCase>
{};

TEST_P(TickTimeLabels, PlacesLabelsAtMinuteChangesWithAGapBetweenThem)
{
    const LabelCase& c = GetParam();
    const std::vector<TimeParts> times = Minutes(c.minutes);
    const std::vector<TickTimeLabel> labels = PlaceTickTimeLabels(c.xs, times, Measure);

    std::vector<int> ticks;
    std::vector<std::string> texts;
    for (const TickTimeLabel& label : labels) {
        ticks.push_back(label.tick);
        texts.push_back(label.text.ToUtf8());
        EXPECT_EQ(c.xs[static_cast<std::size_t>(label.tick)], label.x);
        EXPECT_EQ(Measure(label.text), label.width);
    }
    EXPECT_EQ(c.labelledTicks, ticks);
    if (!c.texts.empty()) {
        EXPECT_EQ(c.texts, texts);
    }
    for (std::size_t i = 1; i < labels.size(); ++i) {
        EXPECT_GE(labels[i].x, labels[i - 1].x + labels[i - 1].width + kTickTimeLabelGap)
            << "label " << i << " touches the one before";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickTimeLabels,
    ::testing::Values(LabelCase{"NoTicksNoLabels", {}, {}, {}, {}},
                      LabelCase{"OneLabelPerMinuteTheFirstWithTheDate",
                                {0, 100, 200, 300, 400},
                                {0, 0, 1, 1, 61},
                                {0, 2, 4},
                                {"1/2-09:00", "09:01", "10:01"}},
                      // The first label "1/2-09:00" ends at 54: a label starting there would touch it.
                      LabelCase{"ALabelThatWouldTouchTheOneBeforeIsLeftOut",
                                {0, 54, 60, 90, 96, 126},
                                {0, 1, 2, 3, 4, 5},
                                {0, 2, 4},
                                {"1/2-09:00", "09:02", "09:04"}},
                      // A tick a pixel, every tick a new minute: labels thin out to one per label width and gap.
                      LabelCase{"DenseTicksKeepTheGap",
                                [] {
                                    std::vector<int> xs;
                                    for (int x = 0; x < 120; ++x)
                                        xs.push_back(x);
                                    return xs;
                                }(),
                                [] {
                                    std::vector<int> minutes;
                                    for (int m = 0; m < 120; ++m)
                                        minutes.push_back(m);
                                    return minutes;
                                }(),
                                {0, 54 + kTickTimeLabelGap, 54 + 30 + 2 * kTickTimeLabelGap},
                                {}}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pxr9::intraday
