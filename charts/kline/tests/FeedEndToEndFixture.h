#pragma once
// A chart page on the market-data stores behind the feed adapter, fed by the broker's feed service
// in this process over loopback, as the terminal runs it.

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

using namespace std::chrono_literals;
using namespace pxr9::marketdata::testing;

inline const int kGold = sim::SymbolCatalog::MakeCodeId("101");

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

} // namespace pxr9::kline::testing
