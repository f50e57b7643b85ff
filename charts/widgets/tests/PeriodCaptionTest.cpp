// The period button's caption and choices as the K-line chart's period changes, the custom-period
// dialog is used or cancelled, and the period table is read both ways.

#include "LanguageFixture.h"

#include "charts/widgets/MinuteType.h"
#include "charts/widgets/PeriodCaption.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

namespace pxr9::widgets {
namespace {

using testing::LanguageFixture;

TEST(MinuteTypeTable, ReadsBothWaysAndRefusesWhatItDoesNotHold)
{
    const std::pair<int, int> pairs[] = {{1, 35}, {2, 36}, {3, 1}, {4, 2},  {5, 3}, {6, 4},
                                         {7, 37}, {8, 38}, {9, 5}, {10, 6}, {11, 7}};
    for (const auto& [minuteType, klineType] : pairs) {
        EXPECT_EQ(KLineTypeOfMinuteType(minuteType), klineType) << minuteType;
        EXPECT_EQ(MinuteTypeOfKLineType(klineType), minuteType) << klineType;
    }
    for (int minuteType : {0, 12, 13, 14, -1}) {
        EXPECT_EQ(KLineTypeOfMinuteType(minuteType), -1) << minuteType;
    }
    for (int klineType : {15, 16, 17, 0, 99}) {
        EXPECT_EQ(MinuteTypeOfKLineType(klineType), 0) << klineType;
    }
}

class PeriodCaptionTest : public LanguageFixture
{
protected:
    void SetUp() override
    {
        LanguageFixture::SetUp();
        caption.RebuildTexts();
    }

    PeriodCaption caption;
};

TEST_F(PeriodCaptionTest, TheMenuTextsNameEveryChoice)
{
    const std::pair<int, const wchar_t*> texts[] = {
        {1, L"1分钟"}, {2, L"3分钟"}, {3, L"5分钟"}, {4, L"15分钟"}, {5, L"30分钟"},  {6, L"60分钟"},  {7, L"2小时"},
        {8, L"4小时"}, {9, L"日线"},  {10, L"周线"}, {11, L"月线"},  {12, L"分时图"}, {13, L"闪电图"}, {14, L"自定义"},
    };
    ASSERT_EQ(caption.Texts().size(), 14U);
    for (const auto& [minuteType, text] : texts) {
        EXPECT_EQ(caption.TextOf(minuteType), CString(text)) << minuteType;
    }
    EXPECT_TRUE(caption.TextOf(0).IsEmpty());
}

// Custom periods name their count and unit in the current language, as the dialog's OK shows them
// and as a cancelled dialog brings them back; a period that is not custom has no such caption.
TEST_F(PeriodCaptionTest, CustomCaptionsCarryTheirCountAndUnitInEachLanguage)
{
    struct Case
    {
        int language;
        const wchar_t* minutes; // 10 minutes
        const wchar_t* hours;   // 2 hours
        const wchar_t* days;    // 5 days
        const wchar_t* custom;  // the custom choice before its period is known
    };
    const Case cases[] = {
        {0, L"10分钟", L"2小时", L"5日", L"自定义"},
        {1, L"10分鐘", L"2小時", L"5日", L"自定義"},
        {2, L"10Min", L"2H", L"5Days", L"Custom"},
    };
    for (const Case& c : cases) {
        UseLanguage(c.language);
        EXPECT_EQ(CustomPeriodUnitCaption(kCustomMinutes, 10), CString(c.minutes)) << c.language;
        EXPECT_EQ(CustomPeriodUnitCaption(kCustomHours, 2), CString(c.hours)) << c.language;
        EXPECT_EQ(CustomPeriodUnitCaption(kCustomDays, 5), CString(c.days)) << c.language;
        EXPECT_TRUE(CustomPeriodUnitCaption(5, 3).IsEmpty()) << "the day chart is not a custom period";

        PeriodCaption choosing;
        choosing.RebuildTexts();
        choosing.Choose(kMinuteTypeCustom);
        EXPECT_EQ(choosing.Caption(), CString(c.custom)) << c.language;
        choosing.SetKLinePeriod(kCustomHours, 2); // the dialog's OK
        EXPECT_EQ(choosing.Caption(), CString(c.hours)) << c.language;
        choosing.Choose(kMinuteTypeCustom);
        choosing.Restore(); // a cancelled dialog names the period the chart still shows
        EXPECT_EQ(choosing.Caption(), CString(c.hours)) << c.language;

        PeriodCaption unknownKind; // a period the dialog cannot give: the custom choice's caption stays
        unknownKind.RebuildTexts();
        unknownKind.Choose(kMinuteTypeCustom);
        unknownKind.SetKLinePeriod(99, 3);
        EXPECT_EQ(unknownKind.Caption(), CString(c.custom)) << c.language;
    }
}

TEST_F(PeriodCaptionTest, FollowsTheChartsPeriod)
{
    EXPECT_EQ(caption.Current(), 9); // the day chart until the chart says otherwise
    caption.SetKLinePeriod(1, 0);    // 5 minutes
    EXPECT_EQ(caption.Current(), 3);
    EXPECT_EQ(caption.Previous(), 9);
    EXPECT_EQ(caption.Caption(), CString(L"5分钟"));
    // A period the table lacks (a custom one) shows its count and leaves no choice current.
    caption.SetKLinePeriod(16, 7);
    EXPECT_EQ(caption.Current(), 0);
    EXPECT_EQ(caption.Previous(), 3);
    EXPECT_EQ(caption.Caption(), CString(L"7分钟"));
    caption.SetKLinePeriod(15, 3);
    EXPECT_EQ(caption.Caption(), CString(L"3日"));
    caption.SetKLinePeriod(99, 3); // unknown kind: empty caption
    EXPECT_TRUE(caption.Caption().IsEmpty());
}

TEST_F(PeriodCaptionTest, ThreeMinutesShowsItsUnitThoughTheRowHasNoButton)
{
    caption.SetKLinePeriod(36, 0);
    EXPECT_EQ(caption.Current(), 2);
    EXPECT_EQ(caption.Caption(), CString(L"3分钟"));
}

TEST_F(PeriodCaptionTest, TheCustomChoiceShowsTheDialogsPeriodOrComesBackOnCancel)
{
    caption.Choose(10); // week
    caption.Choose(kMinuteTypeCustom);
    EXPECT_EQ(caption.Caption(), CString(L"自定义"));
    EXPECT_EQ(caption.Previous(), 10);
    // OK: the chart takes 10 minutes.
    PeriodCaption accepted = caption;
    accepted.SetKLinePeriod(16, 10);
    EXPECT_EQ(accepted.Current(), 0);
    EXPECT_EQ(accepted.Previous(), 14);
    EXPECT_EQ(accepted.Caption(), CString(L"10分钟"));
    // Cancel: back to the week.
    caption.Restore();
    EXPECT_EQ(caption.Current(), 10);
    EXPECT_EQ(caption.Previous(), 10);
    EXPECT_EQ(caption.Caption(), CString(L"周线"));
}

TEST_F(PeriodCaptionTest, CancelAfterACustomPeriodKeepsThatPeriodsCaption)
{
    caption.SetKLinePeriod(17, 3); // the chart shows 3 hours: no choice is current
    caption.Choose(kMinuteTypeCustom);
    EXPECT_EQ(caption.Previous(), 0);
    caption.Restore(); // back to the custom period the chart still shows, named
    EXPECT_EQ(caption.Current(), 0);
    EXPECT_EQ(caption.Previous(), 0);
    EXPECT_EQ(caption.Caption(), CString(L"3小时"));
    // With the choice out of range the kept custom period is named.
    PeriodCaption outOfRange;
    outOfRange.SetKLinePeriod(17, 3);
    outOfRange.Restore();
    EXPECT_EQ(outOfRange.Caption(), CString(L"3小时"));
}

} // namespace
} // namespace pxr9::widgets
