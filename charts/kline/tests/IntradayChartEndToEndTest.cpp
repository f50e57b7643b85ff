// End-to-end: the chart page's intraday chart on the minute lines the broker's feed service sends
// over loopback, reached as a trader reaches it: the title bar's period menu, the page's commands
// and the chart's keys.

#include "charts/kline/tests/FeedEndToEndFixture.h"

#include "charts/kline/ChartCommands.h"
#include "formula/FormularContent.h"
#include "marketdata/KLineData.h"
#include "marketdata/UptrendData.h"
#include "platform/gui/VirtualKeys.h"
#include "charts/widgets/MinuteType.h"
#include "sim/lib/MinuteHistory.h"
#include "sim/lib/PricePath.h"
#include "sim/lib/SymbolCatalog.h"
#include "sim/lib/TradingDay.h"

#include <algorithm>
#include <cmath>
#include "platform/core/Clock.h"

namespace pxr9::kline::testing {
namespace {

using namespace std::chrono_literals;

class IntradayEndToEndTest : public KLineEndToEndTest
{
protected:
    CFenShiWnd& Intraday() { return view.GetFenShiWnd(); }
    bool HasMinutes() { return !Intraday().Minutes().empty(); }

    // The day's minute line as the broker makes it at this moment, from its own price path of gold.
    sim::MinuteDay BrokersMinutesNow() const
    {
        const sim::PricePath gold(LoopbackFeedRig::kSeed, *m_catalog.Find(kGold));
        const std::int64_t now = pxr9::core::WallNow();
        return sim::MakeMinuteDay(gold, sim::TradingDayOf(now), now);
    }

    int GoldDigits() const { return m_catalog.Find(kGold)->digits; }

private:
    const sim::SymbolCatalog m_catalog;
};

TEST_F(IntradayEndToEndTest, TheTitleBarSwitchesThePageToTheMinuteLinesOfTheFeed)
{
    view.SetSymbol(kGold, 0, 0, 0);
    ASSERT_TRUE(Until([&] { return HasBars(); }));
    EXPECT_EQ(view.GetChartMode(), 0);
    EXPECT_FALSE(Intraday().IsActive()) << "a chart in the back asks the feed for nothing";

    view.GetTitleWnd().OnButtonClick(pxr9::widgets::kMinuteTypeIntraday); // the period menu's intraday item
    ASSERT_TRUE(Until([&] { return view.GetChartMode() == 1; }));
    EXPECT_TRUE(Intraday().IsActive());
    ASSERT_TRUE(Until([&] { return HasMinutes(); }));

    // The average line is the running mean of the minute prices.
    const auto& minutes = Intraday().Minutes();
    double sum = 0.0;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        sum += minutes[i]->fPrice;
        ASSERT_NEAR(minutes[i]->fAveragePrice, sum / double(i + 1), 1e-3) << i;
    }
    // The price pane is symmetric around the previous close and holds every minute, compared at the
    // product's digits (a minute's price is stored as a float, the pane's bounds as doubles).
    const pxr9::intraday::FenShiPane& prices = Intraday().Geometry().panes[0];
    const double close = Intraday().GetPreviousClose();
    EXPECT_NEAR(prices.maximum - close, close - prices.minimum, 1e-3);
    const int digits = GoldDigits();
    for (const UptrendItem* minute : minutes) {
        const double price = sim::RoundToDigits(minute->fPrice, digits);
        ASSERT_GE(price, sim::RoundToDigits(prices.minimum, digits)) << minute->fPrice;
        ASSERT_LE(price, sim::RoundToDigits(prices.maximum, digits)) << minute->fPrice;
    }

    // An indicator for the intraday chart goes to its pane and is computed over the minutes.
    const std::size_t klineMain = view.GetKLineWnd().GetMainIndicators().size();
    const CString klinePane = view.GetKLineWnd().GetActivePaneIndicator();
    view.SetIndicatorByName(L"MACD");
    ASSERT_NE(Intraday().PaneIndicator(1), nullptr);
    EXPECT_EQ(Intraday().PaneIndicator(1)->Name(), CString(L"MACD"));
    EXPECT_EQ(Intraday().PaneIndicator(1)->Output().lineCount, 3);
    EXPECT_EQ(Intraday().GetPaneCount(), 2);
    EXPECT_EQ(view.GetKLineWnd().GetActivePaneIndicator(), klinePane) << "the K-line chart keeps its own";
    EXPECT_EQ(view.GetKLineWnd().GetMainIndicators().size(), klineMain);
    // A main-chart formula of the trader's own (a shipped one outside the chart's list is not offered).
    CFormularContent* average = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"MA");
    average->m_fixed.mainChart = 1;
    average->m_fixed.builtIn = 0;
    view.SetIndicatorByName(L"MA");
    EXPECT_EQ(Intraday().GetMainIndicatorNames(), std::vector<CString>{L"MA"});
    EXPECT_GT(Intraday().Geometry().panes[0].maximum, 0.0);

    // Days: three days back from the latest.
    view.SendMessage(WM_COMMAND, kCmdDaysFirst + 1, 0);
    EXPECT_EQ(Intraday().GetDayCount(), 3);
    EXPECT_TRUE(Until([&] { return Intraday().GetDaysLoaded() >= 2; }));
    view.SendMessage(WM_COMMAND, kCmdOneDay, 0);
    EXPECT_EQ(Intraday().GetDayCount(), 1);

    // The cross-hair command and the chart's keys: Esc hides the cross-hair, then goes back.
    view.SendMessage(WM_COMMAND, kCmdCrossHair, 0);
    EXPECT_TRUE(Intraday().IsCrossHairShown());
    Intraday().OnKeyDown(VK_ESCAPE);
    EXPECT_FALSE(Intraday().IsCrossHairShown());
    Intraday().OnKeyDown(VK_ESCAPE);
    EXPECT_EQ(view.GetChartMode(), 0);
    EXPECT_FALSE(Intraday().IsActive());
    EXPECT_TRUE(view.GetKLineWnd().GetBarCount() > 0);

    // The page's command shows the intraday chart of the latest day; Enter cycles on to the tick
    // chart and from there to the K-line chart.
    view.SendMessage(WM_COMMAND, kCmdIntradayChart, 0);
    EXPECT_EQ(view.GetChartMode(), 1);
    Intraday().OnKeyDown(VK_RETURN);
    EXPECT_EQ(view.GetChartMode(), pxr9::charts::kChartModeTick);
    view.GetTickWnd().OnKeyDown(VK_RETURN);
    EXPECT_EQ(view.GetChartMode(), 0);
    // Enter on the K-line chart (the main window hands the page every key that is no hot key)
    // shows the intraday chart again.
    view.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(Until([&] { return view.GetChartMode() == 1; }));
    EXPECT_EQ(Intraday().GetChosenDate(), 0) << "a minute period has no day under the cross-hair";
}

TEST_F(IntradayEndToEndTest, LiveQuotesMoveTheLastMinuteAndASavedLayoutKeepsTheIntradayMode)
{
    view.SetSymbol(kGold, 0, 1, 0);
    ASSERT_EQ(view.GetChartMode(), 1);
    ASSERT_TRUE(Until([&] { return HasMinutes(); }));
    const std::size_t count = Intraday().Minutes().size();
    const float last = Intraday().Minutes().back()->fPrice;
    EXPECT_TRUE(
        Until([&] { return Intraday().Minutes().size() != count || Intraday().Minutes().back()->fPrice != last; }));

    const std::vector<std::uint8_t> layout = view.SaveLayout();
    CKLineView other;
    ASSERT_TRUE(other.Create(CRect(0, 0, 800, 500), &frame, 2));
    other.LoadLayout(layout);
    EXPECT_EQ(other.GetChartMode(), 1);
    EXPECT_TRUE(other.GetFenShiWnd().IsActive());
}

// After the login the intraday chart shows the day's minutes from the broker's minute history:
// from the session's first point on, every whole minute at the broker's own price, up to the
// minute in progress; not a flat line on the previous close that only live quotes move.
TEST_F(IntradayEndToEndTest, TheDaysMinutesFollowTheBrokersMinuteHistory)
{
    // The minutes that had ended before the chart asked for them come from the history alone.
    const sim::MinuteDay asked = BrokersMinutesNow();
    ASSERT_GT(asked.items.size(), 1u);
    view.SetSymbol(kGold, 0, 1, 0);
    ASSERT_EQ(view.GetChartMode(), 1);
    ASSERT_TRUE(Until([&] { return HasMinutes(); }));
    const sim::MinuteDay shown = BrokersMinutesNow();

    const std::vector<UptrendItem*>& minutes = Intraday().Minutes();
    EXPECT_FLOAT_EQ(Intraday().GetPreviousClose(), asked.header.fClose);
    EXPECT_EQ(minutes.front()->nTime, asked.items.front().nTime) << "the session's first point";
    EXPECT_FLOAT_EQ(minutes.front()->fPrice, asked.items.front().fPrice);
    // Every whole minute of the broker's day, and at most the minute in progress after them.
    EXPECT_GE(minutes.size(), shown.items.size());
    EXPECT_LE(minutes.size(), shown.items.size() + 1);
    ASSERT_GE(minutes.size(), asked.items.size());
    // Each of them at the broker's time and price, up to the last whole minute's close.
    for (std::size_t k = 0; k < asked.items.size(); ++k) {
        ASSERT_EQ(minutes[k]->nTime, asked.items[k].nTime) << "minute " << k;
        ASSERT_FLOAT_EQ(minutes[k]->fPrice, asked.items[k].fPrice) << "minute " << k << " of " << minutes.size();
    }
}

} // namespace
} // namespace pxr9::kline::testing
