// The tick chart's window of ticks over a real tick store: how much it asks for, paging, the
// reversed retry at the store's ends, the return to the live end, zoom, the right blank, the
// ranges and the pane indicators.

#include "testsupport/MarketTestSupport.h"

#include "charts/intraday/TickWnd.h"
#include "marketdata/Data.h"
#include "marketdata/DetailData.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"

#include <gtest/gtest.h>

namespace pxr9::intraday::testing {
namespace {

using namespace pxr9::marketdata::testing;

constexpr int kCode = 7;
constexpr int kKey = 0x080301;        // market kind 8: no volume
constexpr int kFuturesKey = 0x020301; // market kind 2: with volume
constexpr int kFuturesCode = 9;

class TickChartDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeliverDict({MakeDictRecord(kCode, kKey, u"EURUSD", u"EURUSD"),
                     MakeDictRecord(kFuturesCode, kFuturesKey, u"CL", u"CL")});
        sandbox.tradeSide.Enable(kCode);
        sandbox.tradeSide.symbols[kCode].digits = 2;
        sandbox.tradeSide.Enable(kFuturesCode);
        sandbox.tradeSide.symbols[kFuturesCode].digits = 2;
        AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);");
        AddFormula(L"VOL", L"VOL,VOLSTICK;");
        AddFormula(L"RSI", L"R:CLOSE-REF(CLOSE,1);");
        for (const wchar_t* name : {L"MACD", L"VOL", L"RSI"}) {
            CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name)->m_fixed.common = 1;
        }
        chart.OnSize(800, 400); // 734 slots at 1 pixel per tick
    }

    // Ticks first..last of the code, price = 100 + index / 100, volume = index.
    static void Deliver(int first, int last, int codeId = kCode, int newest = -1)
    {
        std::vector<TickItem> ticks;
        for (int index = first; index <= last; ++index) {
            ticks.push_back(TickItem{1000 + index, 100.0F + index / 100.0F, static_cast<float>(index), 0, index});
        }
        const auto block =
            Block(TickDelivery{codeId, static_cast<std::int32_t>(ticks.size()), newest < 0 ? last : newest}, ticks);
        CData::GetInstance()->GetDetailData().OnRecvTicks(codeId, As<TickDelivery>(block));
    }

    void Show(int codeId = kCode)
    {
        chart.SetActive(1);
        chart.SetCode(codeId, 0);
    }

    int FirstId() const { return chart.GetTick(0).nIndex; }
    int LastId() const { return chart.GetTick(chart.GetTickCount() - 1).nIndex; }

    MarketSandbox sandbox;
    CTickWnd chart;
};

TEST_F(TickChartDataTest, TheLiveWindowAsksForTheSlotsLeftOfTheRightBlank)
{
    Deliver(1, 500);
    Show();
    ASSERT_FALSE(sandbox.history.ticks.empty());
    EXPECT_EQ(sandbox.history.ticks.back().nCount, -(734 - 20));
    EXPECT_EQ(chart.GetTickCount(), 500);
    EXPECT_EQ(LastId(), 500);
    EXPECT_TRUE(chart.IsLive());
}

TEST_F(TickChartDataTest, AChartWithoutTicksOrInactiveShowsNothing)
{
    chart.SetActive(1);
    chart.SetCode(kCode, 0); // the store holds nothing yet
    EXPECT_EQ(chart.GetTickCount(), 0);
    Deliver(1, 50);
    chart.SetActive(0);
    chart.UpdateData(kCode, 0);
    EXPECT_EQ(chart.GetTickCount(), 0);
    chart.SetActive(1);
    EXPECT_EQ(chart.GetTickCount(), 50);
    chart.UpdateData(kCode + 1, 0); // another code's notice is not for this chart
    EXPECT_EQ(chart.GetTickCount(), 50);
}

TEST_F(TickChartDataTest, PagingBackEndsTheWindowJustBeforeItsFirstTick)
{
    Deliver(1, 3000);
    Show();
    ASSERT_EQ(chart.GetTickCount(), 714);
    const int first = FirstId();
    chart.PageBack();
    EXPECT_EQ(LastId(), first - 1);
    EXPECT_EQ(chart.GetTickCount(), 714);
    EXPECT_FALSE(chart.IsLive());
    chart.PageForward();
    EXPECT_EQ(FirstId(), first); // the window starts after the tick that was last
    EXPECT_TRUE(chart.IsLive()); // and reached the newest tick: live again
    const int live = FirstId();
    chart.PageForward(); // at the live end: nothing
    EXPECT_EQ(FirstId(), live);
}

TEST_F(TickChartDataTest, PagingBackPastTheOldestTickFillsTheWindowFromTheOldest)
{
    Deliver(1, 1000);
    Show();
    chart.PageBack(); // 286 ticks left before the window
    EXPECT_EQ(FirstId(), 1);
    EXPECT_EQ(chart.GetTickCount(), 714); // filled forward from the oldest tick
    EXPECT_NE(chart.GetAnchor(), -1);
}

TEST_F(TickChartDataTest, APageBackWaitingForOlderTicksKeepsItsPlaceUntilTheyArrive)
{
    chart.OnSize(206, 400); // 140 slots: windows of 120 ticks
    Deliver(200, 300);
    Show();
    ASSERT_EQ(FirstId(), 200);
    chart.PageBack(); // nothing older is held yet: the window stands in with what there is
    EXPECT_EQ(FirstId(), 200);
    EXPECT_EQ(chart.GetAnchor(), 200);
    EXPECT_FALSE(chart.IsLive()) << "the stand-in window reaches the newest tick, but the page back waits";
    Deliver(1, 199, kCode, 300); // the feed answers with the older ticks
    chart.UpdateData(kCode, 0);
    EXPECT_EQ(LastId(), 199);
    EXPECT_EQ(chart.GetTickCount(), 120);
}

// Live quotes that come before the feed's first delivery show as ticks numbered on their own; a
// page back from them waits, and the delivery takes their place with the feed's numbering: the
// window goes to the feed's newest ticks and pages back from there.
TEST_F(TickChartDataTest, APageBackFromLiveTicksShownBeforeTheFeedsTicksEndsAmongTheFeedsTicks)
{
    CDetailData& store = CData::GetInstance()->GetDetailData();
    store.AddLiveTick(kCode, MakeQuote(kCode, kKey, 99.5F, 5000)); // the code enters the store
    Show();                                                        // and is read by the chart
    store.AddLiveTick(kCode, MakeQuote(kCode, kKey, 99.6F, 5001));
    store.AddLiveTick(kCode, MakeQuote(kCode, kKey, 99.7F, 5002));
    chart.UpdateData(kCode, 0);
    ASSERT_EQ(chart.GetTickCount(), 2) << "the live ticks show before the feed delivers";
    chart.PageBack();
    Deliver(5001, 8000); // the feed's ticks, numbered its own way
    chart.UpdateData(kCode, 0);
    ASSERT_EQ(chart.GetTickCount(), 714);
    EXPECT_EQ(LastId(), 8000);
    EXPECT_TRUE(chart.IsLive());
    const int first = FirstId();
    chart.PageBack();
    EXPECT_EQ(LastId(), first - 1);
    EXPECT_EQ(chart.GetTickCount(), 714);
}

TEST_F(TickChartDataTest, ZoomDoublesOrHalvesThePixelsPerTickWithinItsLimits)
{
    Deliver(1, 3000);
    Show();
    chart.ZoomIn();
    EXPECT_DOUBLE_EQ(chart.GetGeometry().pixelsPerTick, 2.0);
    EXPECT_EQ(LastId(), 3000); // the right edge stays: still live
    EXPECT_EQ(chart.GetTickCount(), 367 - 20);
    while (chart.GetGeometry().GetSlotCount() - chart.GetRightBlank() >= CTickWnd::kMinZoomSlots) {
        chart.ZoomIn();
    }
    const double limit = chart.GetGeometry().pixelsPerTick;
    chart.ZoomIn(); // fewer than 31 visible slots: no further
    EXPECT_DOUBLE_EQ(chart.GetGeometry().pixelsPerTick, limit);
    chart.ZoomOut();
    EXPECT_DOUBLE_EQ(chart.GetGeometry().pixelsPerTick, limit / 2);
}

TEST_F(TickChartDataTest, TheRightBlankCanBeRemovedAndGivenBack)
{
    Deliver(1, 3000);
    Show();
    chart.SetRightBlank(0);
    EXPECT_EQ(chart.GetRightBlank(), 0);
    EXPECT_EQ(chart.GetTickCount(), 734);
    EXPECT_EQ(LastId(), 3000);
    EXPECT_TRUE(chart.IsLive());
    chart.SetRightBlank(20);
    EXPECT_EQ(chart.GetRightBlank(), 20);
    EXPECT_EQ(chart.GetTickCount(), 714);
    EXPECT_EQ(LastId(), 3000);
    EXPECT_TRUE(chart.IsLive());
}

TEST_F(TickChartDataTest, ThePriceRangeCoversTheWindowAndTheLivePrice)
{
    Deliver(1, 2000); // the live window holds ticks 1287..2000: 112.87 .. 120.00
    const MarketInfo quote = MakeQuote(kCode, kKey, 99.5F, 5000);
    CData::GetInstance()->GetMarketData().SaveOneMarket(kCode, quote, 0);
    Show();
    ASSERT_TRUE(chart.IsLive());
    EXPECT_FLOAT_EQ(chart.GetLowest(), 99.5F); // the live price lies below every tick
    EXPECT_FLOAT_EQ(chart.GetHighest(), 120.0F);
    const TickPane& pane = chart.GetGeometry().panes[0];
    EXPECT_NEAR(pane.minimum, 99.5, 1e-9);
    EXPECT_NEAR(pane.maximum, 120.02, 1e-9); // 2050 units widened to 2052
    chart.PageBack();                        // anchored away from the live end: the live price does not count
    ASSERT_FALSE(chart.IsLive());
    EXPECT_GT(chart.GetLowest(), 105.0F);
}

TEST_F(TickChartDataTest, AVolumePaneWithoutLinesSpansTheLargestVolumeOnlyWhereTicksCarryVolume)
{
    Deliver(1, 100, kFuturesCode);
    Deliver(1, 100, kCode);
    AddFormula(L"VOL", L"BROKEN(("); // a formula that does not compute
    CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"VOL")->m_fixed.common = 1;
    chart.SetActive(1);
    chart.SetCode(kFuturesCode, 0);
    chart.SetIndicator(L"VOL");
    EXPECT_EQ(chart.GetPaneIndicator(1)->Output().lineCount, 0);
    EXPECT_NEAR(chart.GetGeometry().panes[1].maximum, 100.0, 1e-9);
    chart.SetCode(kCode, 0); // market kind 8 carries no volume
    EXPECT_NEAR(chart.GetGeometry().panes[1].minimum, 0.0, 1e-9);
    EXPECT_NEAR(chart.GetGeometry().panes[1].maximum, 0.0, 1e-9);
}

TEST_F(TickChartDataTest, IndicatorsAreComputedOverTheTicksOfTheWindow)
{
    Deliver(1, 200);
    Show();
    chart.SetIndicator(L"RSI");
    const IndicatorOutput& output = chart.GetPaneIndicator(1)->Output();
    ASSERT_EQ(output.lineCount, 1);
    const IndicatorLine& line = output.lines[0];
    const int last = chart.GetFirstIndex() + chart.GetTickCount() - 1;
    ASSERT_LT(line.begin, line.end);
    EXPECT_EQ(line.end, last + 1);
    EXPECT_NEAR(line.values[last], 0.01, 1e-4); // one tick's step
    EXPECT_EQ(chart.GetActivePaneIndicator(), CString(L"RSI"));
}

TEST_F(TickChartDataTest, SetIndicatorIgnoresUnknownAndMainChartFormulasAndOpensPaneOne)
{
    Deliver(1, 200);
    Show();
    chart.SetPaneCount(1);
    EXPECT_EQ(chart.GetActivePane(), -1);
    AddFormula(L"MA", L"MA5:MA(CLOSE,5);");
    CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"MA")->m_fixed.mainChart = 1;
    chart.SetIndicator(L"MA");
    chart.SetIndicator(L"NOSUCH");
    EXPECT_EQ(chart.GetPaneCount(), 1);
    chart.SetIndicator(L"RSI");
    EXPECT_EQ(chart.GetPaneCount(), 2);
    EXPECT_EQ(chart.GetActivePane(), 1);
    EXPECT_EQ(chart.GetPaneIndicator(1)->Name(), CString(L"RSI"));
}

TEST_F(TickChartDataTest, GrowingThePaneCountTakesFormulasNotShownYet)
{
    Deliver(1, 200);
    Show();
    EXPECT_EQ(chart.GetPaneCount(), 2); // the price pane and MACD
    chart.SetPaneCount(4);
    EXPECT_EQ(chart.GetPaneCount(), 4);
    EXPECT_EQ(chart.GetPaneIndicator(1)->Name(), CString(L"MACD"));
    EXPECT_EQ(chart.GetPaneIndicator(2)->Name(), CString(L"VOL"));
    EXPECT_EQ(chart.GetPaneIndicator(3)->Name(), CString(L"RSI"));
    chart.SetPaneCount(2);
    EXPECT_FALSE(chart.GetGeometry().panes[3].shown);
    EXPECT_TRUE(chart.GetGeometry().panes[1].shown);
}

TEST_F(TickChartDataTest, PricePointsRunFromTheFirstTickUpToTheSecond)
{
    Deliver(1, 200);
    Show();
    std::vector<CPoint> points;
    chart.CollectPricePoints(40, 10, 1, points);
    EXPECT_TRUE(points.empty()); // x2 left of x1
    chart.CollectPricePoints(10, 15, 1, points);
    ASSERT_EQ(points.size(), 5U);
    EXPECT_EQ(points[0].x, 10);
    EXPECT_EQ(points[4].x, 14);
    EXPECT_LT(points[4].y, points[0].y); // rising prices climb
    points.clear();
    chart.CollectPricePoints(10, 700, 1, points); // beyond the ticks shown
    EXPECT_TRUE(points.empty());
}

} // namespace
} // namespace pxr9::intraday::testing
