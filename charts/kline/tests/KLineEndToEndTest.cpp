// End-to-end: the broker's feed service in this process, the two download libraries connected to it
// over loopback, the market-data stores behind the feed adapter, and a chart page on them, as the
// terminal runs it.

#include "testsupport/MarketTestSupport.h"

#include "charts/kline/KLineView.h"
#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/MarketData.h"
#include "marketdata/PriceText.h"
#include "marketdata/TradeSide.h"
#include "outside/barfetch/KDataClient.h"
#include "platform/gui/MessagePump.h"
#include "sim/lib/SimServer.h"
#include "sim/lib/SymbolCatalog.h"
#include "testsupport/WindowTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>

namespace pxr9::kline::testing {
namespace {

using namespace std::chrono_literals;
using namespace pxr9::marketdata::testing;

const int kGold = sim::SymbolCatalog::MakeCodeId("101");

class KLineEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::SetWakeHandler([this] {
            {
                std::lock_guard lock(m_wakeMutex);
                m_wake = true;
            }
            m_woken.notify_all();
        });
        CKLineWnd::ClearLastState();
        sim::SimOptions options;
        options.feedPort = 0;
        options.tradePort = 0;
        options.marketPort = 0;
        options.seed = 7;
        options.quoteInterval = 20ms;
        server = std::make_unique<sim::SimServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;

        CConfig::GetInstance()->SetLoginAccount(L"demo.8001", L"", 0);
        CData::GetInstance()->GetDict().AddWnd(dictWindow.Handle());
        CDataInterface& feed = *CDataInterface::GetInstance();
        feed.SetInterfaces(&history, &market);
        FeedServerList servers;
        servers.AddServer(1, L"127.0.0.1", server->FeedPort());
        servers.AddServer(2, L"127.0.0.1", server->FeedPort());
        feed.InitInterfaces(servers);
        ASSERT_TRUE(Until([&] { return dictWindow.Count(DN_DICT_LOADED) > 0; }));

        AddFormula(L"MA", L"MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);");
        AddFormula(L"BOLL", L"MID:MA(CLOSE,20);UPPER:MID+2*STD(CLOSE,20);LOWER:MID-2*STD(CLOSE,20);");
        AddFormula(L"VOL", L"VOL,VOLSTICK;MAVOL1:MA(VOL,5);");
        AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;");
        AddFormula(L"KDJ", L"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);");
        AddFormula(L"RSI", L"LC:=REF(CLOSE,1);RSI:SMA(MAX(CLOSE-LC,0),6,1)/SMA(ABS(CLOSE-LC),6,1)*100;");

        ASSERT_TRUE(frame.Create(CRect(0, 0, 800, 500)));
        ASSERT_TRUE(view.Create(CRect(0, 0, 800, 500), &frame, 1));
    }

    void TearDown() override
    {
        CDataInterface::DestroyInstance();
        core::SetWakeHandler({});
    }

    // Delivers posted messages (the stores' notices reach the page this way) until done; waits for
    // the feed's threads to post between rounds (at least every 50 ms, to run the quote flush).
    bool Until(const std::function<bool()>& done, std::chrono::seconds bound = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            Pump();
            pxr9::gui::MessagePump::ProcessPending();
            CData::GetInstance()->GetMarketData().FlushNotify();
            if (done()) {
                return true;
            }
            std::unique_lock lock(m_wakeMutex);
            m_woken.wait_for(lock, 50ms, [this] { return m_wake; });
            m_wake = false;
        }
        return done();
    }

    bool HasBars() { return view.GetKLineWnd().GetBarCount() > 0; }

    const KLineBar& Newest()
    {
        const CKLineWnd& kline = view.GetKLineWnd();
        return kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + kline.GetBarCount() - 1)];
    }

    MarketSandbox sandbox{MarketSandbox::ClockKind::System};
    std::unique_ptr<sim::SimServer> server;
    barfetch::KDataClient history{FastFeedOptions(barfetch::LibraryRole::History)};
    barfetch::KDataClient market{FastFeedOptions(barfetch::LibraryRole::Market)};
    RecordingWindow dictWindow;
    pxr9::ui::testing::TopLevelFrame frame;
    CKLineView view;
    std::mutex m_wakeMutex;
    std::condition_variable m_woken;
    bool m_wake = false;
};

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
    const std::int32_t firstCached = kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown())].time;
    std::int32_t oldest = firstCached;
    for (int page = 0; page < 40 && oldest >= firstCached; ++page) {
        kline.ShowPreviousPage();
        Until([&] { return HasBars(); }, 2s);
        oldest = kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown())].time;
    }
    EXPECT_LT(oldest, firstCached);

    // Back to the newest bars: live quotes (the page and its tick list subscribed its code) move
    // the newest bar.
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
    const int digits = pxr9::marketdata::GetTradeSide().GetDisplayDigits(kGold);
    EXPECT_EQ(price.SellButton(1).m_strText, FormatFloatPrice(digits, price.GetQuote().Quote().fSell, false));
    EXPECT_EQ(quote.Fields()[0].value, FormatFloatPrice(digits, quote.GetQuote().Quote().fPrice, false));
    // The tick list under them shows the symbol's ticks.
    EXPECT_TRUE(Until([&] { return column.TickList().Ticks().nReturned > 0; }));
}

} // namespace
} // namespace pxr9::kline::testing
