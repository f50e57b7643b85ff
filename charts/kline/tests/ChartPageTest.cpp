// The chart page as other panes meet it: made through its one entry, showing a code with the
// code's live-quote subscription, and handing its code and period to the page made next.

#include "KLineChartFixture.h"

#include "charts/kline/ChartPageMaker.h"
#include "marketdata/DataInterface.h"
#include "marketdata/KLinePeriod.h"

#include <gtest/gtest.h>

namespace pxr9::kline::testing {
namespace {

constexpr int kOtherCode = 8;
// The references a page holds on its code's live quotes: its own and its tick list's.
constexpr int kPageReferences = 2;

class ChartPageTest : public KLineChartFixture
{
protected:
    static int Subscriptions(int codeId) { return CDataInterface::GetInstance()->GetSubscribeSet().GetCount(codeId); }
};

TEST_F(ChartPageTest, ThePageHoldsTheSubscriptionOfTheCodeItShows)
{
    DeliverDays(30, RisingBar);
    view.SetSymbol(kCode, kCategoryKey | 0x7F000000, 0, 0);
    EXPECT_EQ(view.GetCodeId(), kCode);
    EXPECT_EQ(view.GetCategoryKey(), kCategoryKey); // the low three bytes only
    EXPECT_EQ(Subscriptions(kCode), kPageReferences);
    view.SetSymbol(kCode, kCategoryKey, 0, 0); // the same code again: no further reference
    EXPECT_EQ(Subscriptions(kCode), kPageReferences);
    view.SetSymbol(kOtherCode, kCategoryKey, 0, 0);
    EXPECT_EQ(Subscriptions(kCode), 0);
    EXPECT_EQ(Subscriptions(kOtherCode), kPageReferences);
    EXPECT_EQ(view.GetSubscribedCode(), kOtherCode);
}

TEST_F(ChartPageTest, ANewPageStartsWithTheCodeAndPeriodOfThePageClosedLast)
{
    DeliverDays(30, RisingBar);
    auto first = MakeChartPage(frame, CRect(0, 0, 400, 300), 2);
    ASSERT_NE(first, nullptr);
    first->SetSymbol(kCode, kCategoryKey, 0, 0);
    first->SetKLineType(KLINE_WEEK);
    EXPECT_EQ(Subscriptions(kCode), kPageReferences);
    first.reset();
    EXPECT_EQ(Subscriptions(kCode), 0); // closing the page drops its subscription
    EXPECT_EQ(CKLineView::GetPresetCode(), kCode);

    auto second = MakeChartPage(frame, CRect(0, 0, 400, 300), 3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetCodeId(), kCode);
    EXPECT_EQ(second->GetKLineWnd().GetKLineType(), KLINE_WEEK);
    EXPECT_EQ(second->GetBusinessType(), 2);
    EXPECT_NE(second->GetSafeHwnd(), nullptr);
    EXPECT_EQ(second->GetParent(), &frame);
}

} // namespace
} // namespace pxr9::kline::testing
