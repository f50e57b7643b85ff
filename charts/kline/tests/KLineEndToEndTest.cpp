// End-to-end: the broker's feed service in this process, the two download libraries connected to it
// over loopback, the market-data stores behind the feed adapter, and a chart page on them, as the
// terminal runs it.

#include "charts/kline/tests/FeedEndToEndFixture.h"

#include "charts/intraday/TickListDrawing.h"
#include "charts/kline/ChartCommands.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/MarketData.h"
#include "marketdata/PriceText.h"
#include "marketdata/State.h"
#include "outside/barfetch/KDataClient.h"
#include "platform/gui/Screenshot.h"
#include "sim/lib/SimServer.h"
#include "sim/lib/SymbolCatalog.h"
#include "testsupport/SourceTree.h"
#include "testsupport/WindowTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace pxr9::kline::testing {
namespace {

using namespace std::chrono_literals;

// A chart that asks for its bars after the market library has logged in again (its dictionary is
// in) while the history library is connected but not yet logged in (a slow server, a reconnect)
// gets them once the history login succeeds.
TEST_F(KLineEndToEndTest, AChartAskingBeforeTheHistoryLoginGetsItsBarsOnceTheLoginSucceeds)
{
    ASSERT_EQ(feed.RunControl("feed hold-history-logins"), "ok");
    ASSERT_EQ(feed.RunControl("feed drop"), "ok");
    ASSERT_TRUE(Until([&] {
        return feed.DictionaryLoads() == 2 && CState::GetInstance()->GetHistoryState() == CState::kStateConnected;
    }));

    view.SetSymbol(kGold, 0, 0, 0);
    ASSERT_EQ(feed.RunControl("feed release-logins"), "ok");
    ASSERT_TRUE(Until([] { return CState::GetInstance()->GetHistoryState() == CState::kStateLoggedIn; }));
    // Live quotes alone make the newest bar: the history spans more than the minutes of the test.
    EXPECT_TRUE(Until([&] {
        const CKLineWnd& kline = view.GetKLineWnd();
        return HasBars() &&
               Newest().time - kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown())].time > 3600;
    }));
}

TEST_F(KLineEndToEndTest, ChartFollowsPeriodsIndicatorsHistoryAndLiveQuotes)
{
    view.SetSymbol(kGold, 0, 0, 0);
    ASSERT_TRUE(Until([&] { return HasBars(); }));
    CKLineWnd& kline = view.GetKLineWnd();

    // Every period of the menu.
    for (const int type : {KLINE_1MIN, KLINE_3MIN, KLINE_5MIN, KLINE_15MIN, KLINE_30MIN, KLINE_1HOUR, KLINE_2HOUR,
                           KLINE_4HOUR, KLINE_DAY, KLINE_WEEK, KLINE_MONTH}) {
        view.SetKLineType(type);
        EXPECT_TRUE(Until([&] { return HasBars(); })) << type;
    }

    // Indicators on the main chart and in four panes, computed over the shown bars.
    view.SetKLineType(KLINE_1MIN);
    ASSERT_TRUE(Until([&] { return HasBars(); }));
    kline.AddMainIndicator(L"MA");
    kline.AddMainIndicator(L"BOLL");
    const wchar_t* panes[] = {L"VOL", L"MACD", L"KDJ", L"RSI"};
    for (int pane = 1; pane <= 4; ++pane) {
        kline.SetIndicator(pane, panes[pane - 1]);
    }
    EXPECT_EQ(kline.Geometry().GetPaneCount(), 5);
    ASSERT_FALSE(kline.GetMainIndicators().empty());
    EXPECT_GT(kline.GetMainIndicators().back()->Output().lineCount, 0);
    for (int pane = 1; pane <= 4; ++pane) {
        ASSERT_NE(kline.GetPaneIndicator(pane), nullptr) << pane;
        EXPECT_GT(kline.GetPaneIndicator(pane)->Output().lineCount, 0) << pane;
    }
    kline.SetIndicator(4, L"");
    EXPECT_EQ(kline.Geometry().GetPaneCount(), 4);
    kline.RemoveMainIndicator(kline.GetMainIndicators().back()->Name());

    // Scrolling back past the cached bars loads older history from the feed.
    const auto firstShownTime = [&] { return kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown())].time; };
    const std::int32_t firstCached = firstShownTime();
    // Each page waits for the older bars it asked for (shown bars stay up while they load).
    for (int page = 0; page < 40 && firstShownTime() >= firstCached; ++page) {
        kline.ShowPreviousPage();
        Until([&] { return HasBars() && firstShownTime() < firstCached; }, 2s);
    }
    EXPECT_LT(firstShownTime(), firstCached);

    // Back to the newest bars: live quotes (the page and its compact tick list subscribed its
    // code) move the newest bar.
    ASSERT_EQ(CDataInterface::GetInstance()->GetSubscribeSet().GetCount(kGold), 2);
    kline.ResetAnchor();
    kline.RequestBars(0, 1, 1, 0);
    const float close = Newest().close;
    const std::int32_t time = Newest().time;
    EXPECT_TRUE(Until([&] { return Newest().close != close || Newest().time != time; }));
}

TEST_F(KLineEndToEndTest, TheQuickTradeColumnFollowsTheFeedsLiveQuotes)
{
    view.SetSymbol(kGold, 0, 0, 0);
    pxr9::intraday::ChartTradeColumn& column = view.GetTradeColumn();
    ASSERT_TRUE(column.IsShown());
    const CPriceWnd& price = column.PriceWnd();
    const CMarketWnd& quote = column.MarketWnd();
    const auto priced = [&] {
        return price.GetQuote().IsValid() && !quote.Fields().empty() && !quote.Fields()[0].value.IsEmpty();
    };
    ASSERT_TRUE(Until(priced));
    EXPECT_FALSE(price.SellButton(1).m_strText.IsEmpty());
    EXPECT_NE(price.SellButton(1).m_strText, CString(L"---"));

    // Live quotes move the quote panel's last price, and both panels show the store's quote.
    const CString last = quote.Fields()[0].value;
    ASSERT_TRUE(Until([&] { return quote.Fields()[0].value != last; }));
    const int digits = pxr9::intraday::GetSymbolDigits(kGold); // the symbol's own digits
    EXPECT_EQ(price.SellButton(1).m_strText, FormatFloatPrice(digits, price.GetQuote().Quote().fSell, false));
    EXPECT_EQ(quote.Fields()[0].value, FormatFloatPrice(digits, quote.GetQuote().Quote().fPrice, false));
    // The tick list under them shows the symbol's ticks.
    EXPECT_TRUE(Until([&] { return column.TickList().Ticks().nReturned > 0; }));
}

// How much of an arrow picture's opaque pixels the chart shows at `at` in the colours of the picture.
double ArrowMatch(const QImage& chart, QPoint at, const QImage& arrow)
{
    int opaque = 0;
    int shown = 0;
    for (int y = 0; y < arrow.height(); ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            const QColor want = arrow.pixelColor(x, y);
            if (want.alpha() < 255) {
                continue;
            }
            ++opaque;
            const QColor got = chart.pixelColor(at.x() + x, at.y() + y);
            const int distance = std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                                 std::abs(got.blue() - want.blue());
            shown += distance < 60 ? 1 : 0;
        }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(shown) / opaque;
}

// The feed serves ex-rights days with the day bars of its index HK50; with the prices adjusted
// the chart marks them under their bars, an arrow to the left when adjusted forward, to the right
// when adjusted backward.
TEST_F(KLineEndToEndTest, TheFeedsExRightsDaysAreMarkedUnderTheirBarsWithTheAdjustmentsArrow)
{
    std::filesystem::create_directories(sandbox.Path("img"));
    QImage arrows[2];
    for (int i = 0; i < 2; ++i) {
        const std::string name = i == 0 ? "exrights-left.png" : "exrights-right.png";
        const std::filesystem::path source = pxr9::testing::SourceDir() / "resources" / "img" / name;
        std::filesystem::copy_file(source, sandbox.Path("img/" + name),
                                   std::filesystem::copy_options::overwrite_existing);
        arrows[i] = QImage(QString::fromStdString(source.string())).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(arrows[i].isNull()) << name;
    }
    const int index = sim::SymbolCatalog::MakeCodeId("152"); // HK50
    view.SetSymbol(index, 0, 0, 0);
    view.SetKLineType(KLINE_DAY);
    CKLineWnd& kline = view.GetKLineWnd();
    for (const int mode : {1, 2}) {
        view.OnChartCommand(kCmdExRightsFirst + static_cast<UINT>(mode));
        std::vector<std::uint32_t> marked;
        // The shown bar of the newest ex-rights day the feed sent.
        const auto markedOffset = [&] {
            marked.clear();
            if (!HasBars() || !CData::GetInstance()->GetKLineData().GetMarkedBarTimes(index, marked)) {
                return -1;
            }
            for (int offset = kline.GetBarCount() - 1; offset >= 0; --offset) {
                const auto time = static_cast<std::uint32_t>(
                    kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + offset)].time);
                if (std::binary_search(marked.begin(), marked.end(), time)) {
                    return offset;
                }
            }
            return -1;
        };
        const QImage& expected = arrows[mode - 1];
        const QImage& other = arrows[2 - mode];
        QImage chart;
        QPoint at;
        // The marks reach the chart by its store's notice after the bars: the chart is looked at
        // until it has painted the arrow under the marked bar.
        const auto arrowShown = [&] {
            const int offset = markedOffset();
            if (offset < 0) {
                return false;
            }
            const KLineGeometry& g = kline.Geometry();
            const CPoint origin = view.GetScreen().GetChildRect(&kline).TopLeft();
            at = QPoint(origin.x + g.IndexToX(kline.GetFirstShown() + offset), origin.y + g.GetPaneDrawBottom(0));
            view.GetScreen().UpdateWindow();
            chart = pxr9::gui::GrabWindow(view.GetScreen()).convertToFormat(QImage::Format_ARGB32);
            return ArrowMatch(chart, at, expected) > 0.8;
        };
        ASSERT_TRUE(Until(arrowShown)) << "mode " << mode;
        EXPECT_GT(ArrowMatch(chart, at, expected), ArrowMatch(chart, at, other)) << "mode " << mode;
    }
    view.OnChartCommand(kCmdExRightsFirst); // not adjusted, as every other case expects
}

} // namespace
} // namespace pxr9::kline::testing
