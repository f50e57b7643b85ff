// Live quotes of the shown code reach the K-line chart paced: the first at once, those that follow
// within the pacer's interval together at its end. Whatever the quotes did meanwhile (a new bar, a
// new high, a new close under an indicator) is on screen once the interval is over, and the paced
// repaint of the newest bar matches a full repaint.

#include "KLineChartFixture.h"

#include "charts/intraday/LiveRefreshPacer.h"
#include "marketdata/MarketData.h"

#include <gtest/gtest.h>

namespace pxr9::kline::testing {
namespace {

class KLineLiveRefreshTest : public KLineChartFixture
{
protected:
    static constexpr int kLiveDay = 400; // the server's day: the day bars end at day 99
    static constexpr std::int64_t kInterval = pxr9::intraday::LiveRefreshPacer::kDefaultIntervalMs;

    void SetUp() override
    {
        KLineChartFixture::SetUp();
        sandbox.UseDaySession(kCode); // 09:00 to 15:00: the quotes at 10:00 move the day bar
        // The feed's page brings the code's full quote first; live pushes follow it.
        CData::GetInstance()->GetMarketData().SaveOneMarket(
            kCode, MakeQuote(kCode, kCategoryKey, RisingBar(99).close, DayTime(kLiveDay) + 9 * 3600),
            CMarketData::kModePageSingle);
        AddFormula(L"MA", L"MA3:MA(CLOSE,3);");
        DeliverDays(100, RisingBar);
        ShowChart();
        view.Activate(TRUE);
        kline().AddMainIndicator(L"MA");
        Paint();
    }

    CKLineWnd& kline() { return view.GetKLineWnd(); }

    // A live push of the shown code at 10:00 plus `second` on the server's day, with the store's
    // notice delivered.
    static void Push(float price, int second)
    {
        const std::int32_t time = DayTime(kLiveDay) + 10 * 3600 + second;
        ASSERT_TRUE(CData::GetInstance()->GetMarketData().SaveOneMarket(
            kCode, MakeQuote(kCode, kCategoryKey, price, time), CMarketData::kModeLivePush));
        pxr9::gui::MessagePump::ProcessPending();
    }

    void Advance(std::int64_t ms)
    {
        sandbox.clock->Advance(ms);
        pxr9::gui::MessagePump::ProcessPending();
    }

    [[nodiscard]] const KLineBar& NewestBar()
    {
        return kline().Bars().bars[static_cast<std::size_t>(kline().GetFirstShown() + kline().GetBarCount() - 1)];
    }

    [[nodiscard]] double NewestAverage()
    {
        const IndicatorLine& line = kline().GetMainIndicators().front()->Output().lines[0];
        const int index = kline().GetFirstShown() + kline().GetBarCount() - 1 - kline().GetIndicatorBase();
        EXPECT_GE(index, line.begin);
        EXPECT_LT(index, line.end);
        return line.values[index];
    }
};

TEST_F(KLineLiveRefreshTest, QuotesWithinTheIntervalShowTogetherAtItsEnd)
{
    const float lastClose = RisingBar(99).close;
    Push(1.5f, 0);
    // The first quote after a quiet spell opens the day's bar on screen at once.
    ASSERT_EQ(NewestBar().time, DayTime(kLiveDay)) << "a new bar opens";
    EXPECT_FLOAT_EQ(NewestBar().high, 1.5f);
    EXPECT_NEAR(NewestAverage(), (RisingBar(98).close + lastClose + 1.5) / 3.0, 1e-5);

    Push(1.6f, 1);
    Push(1.55f, 2);
    EXPECT_FLOAT_EQ(NewestBar().high, 1.5f) << "quotes within the interval are held";
    Advance(kInterval - 1);
    EXPECT_FLOAT_EQ(NewestBar().high, 1.5f) << "the interval is not over";

    Advance(1);
    EXPECT_FLOAT_EQ(NewestBar().high, 1.6f) << "the held quotes' high";
    EXPECT_FLOAT_EQ(NewestBar().close, 1.55f) << "the newest quote's price";
    EXPECT_NEAR(NewestAverage(), (RisingBar(98).close + lastClose + 1.55) / 3.0, 1e-5)
        << "the indicator follows the newest close";
    const QImage paced = Paint();
    kline().Redraw();
    EXPECT_EQ(paced, Paint()) << "the paced repaint differs from a full repaint";
}

TEST_F(KLineLiveRefreshTest, AQuoteAfterAQuietSpellShowsAtOnce)
{
    Push(1.5f, 0);
    Advance(10 * kInterval);
    Push(1.7f, 1);
    EXPECT_FLOAT_EQ(NewestBar().high, 1.7f);
}

// A page at the back reads nothing; what was held when it went there is read when it comes forward.
TEST_F(KLineLiveRefreshTest, APageAtTheBackDropsWhatWasHeldAndReadsAnewWhenItComesForward)
{
    Push(1.5f, 0);
    Push(1.6f, 1);
    view.Activate(FALSE);
    Advance(kInterval);
    EXPECT_FLOAT_EQ(NewestBar().high, 1.5f);
    view.Activate(TRUE);
    EXPECT_FLOAT_EQ(NewestBar().high, 1.6f);
}

} // namespace
} // namespace pxr9::kline::testing
