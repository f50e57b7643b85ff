// End-to-end: the broker's feed service in this process, the download libraries connected to it
// over loopback, the market-data stores behind the feed adapter, and a chart page switched to its
// tick chart: the ticks come from the feed, live quotes move the window, paging asks for older
// ticks, and the tick chart's indicator is computed over them.

#include "testsupport/MarketTestSupport.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"
#include "outside/barfetch/KDataClient.h"
#include "platform/gui/MessagePump.h"
#include "sim/lib/SimServer.h"
#include "sim/lib/SymbolCatalog.h"
#include "testsupport/WindowTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace pxr9::kline::testing {
namespace {

using namespace std::chrono_literals;
using namespace pxr9::marketdata::testing;

const int kGold = sim::SymbolCatalog::MakeCodeId("101");
constexpr UINT kCmdTickChart = 33231;

class TickChartEndToEndTest : public ::testing::Test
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
        sim::SimOptions options;
        options.feedPort = 0;
        options.tradePort = 0;
        options.marketPort = 0;
        options.seed = 11;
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
        AddFormula(L"MACD", L"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;");

        ASSERT_TRUE(frame.Create(CRect(0, 0, 800, 500)));
        ASSERT_TRUE(view.Create(CRect(0, 0, 800, 500), &frame, 1));
    }

    void TearDown() override
    {
        CDataInterface::DestroyInstance();
        core::SetWakeHandler({});
    }

    // Delivers posted messages until done; waits for the feed's threads between rounds.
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

    CTickWnd& tick() { return view.GetTickWnd(); }
    bool HasTicks() { return tick().GetTickCount() > 0; }
    int FirstId() { return tick().GetTick(0).nIndex; }
    int LastId() { return tick().GetTick(tick().GetTickCount() - 1).nIndex; }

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

TEST_F(TickChartEndToEndTest, TheTickChartShowsTheFeedsTicksFollowsLiveQuotesAndPagesBack)
{
    view.SetSymbol(kGold, 0, 0, 0);
    view.OnChartCommand(kCmdTickChart);
    ASSERT_TRUE(view.IsTickChartShown());
    ASSERT_TRUE(Until([&] { return HasTicks(); }));
    EXPECT_TRUE(tick().IsLive());
    EXPECT_EQ(tick().GetTick(0).nIndex + tick().GetTickCount() - 1, LastId()); // consecutive ticks

    // The pane indicator is computed over the ticks once they arrived.
    ASSERT_TRUE(Until([&] { return tick().GetPaneIndicator(1)->Output().lineCount > 0; }));
    EXPECT_EQ(tick().GetPaneIndicator(1)->Name(), CString(L"MACD"));

    // Live quotes of the subscribed code append ticks and the window follows them.
    ASSERT_EQ(CDataInterface::GetInstance()->GetSubscribeSet().GetCount(kGold), 1);
    const int newest = LastId();
    EXPECT_TRUE(Until([&] { return LastId() > newest; }));
    EXPECT_TRUE(tick().IsLive());

    // Paging back shows the ticks before the window, from the store or asked from the feed.
    const int first = FirstId();
    tick().PageBack();
    ASSERT_TRUE(Until([&] { return HasTicks() && LastId() < first; }));
    EXPECT_FALSE(tick().IsLive());
    EXPECT_EQ(LastId(), first - 1);
    EXPECT_EQ(LastId() - FirstId() + 1, tick().GetTickCount()) << "a full window of consecutive ticks";

    // The K-line chart comes back with its bars.
    view.OnChartCommand(kCmdKLineChart);
    EXPECT_FALSE(view.IsTickChartShown());
    EXPECT_TRUE(Until([&] { return view.GetKLineWnd().GetBarCount() > 0; }));
}

} // namespace
} // namespace pxr9::kline::testing
