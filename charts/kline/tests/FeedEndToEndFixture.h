#pragma once
// A chart page on the market-data stores behind the feed adapter, fed by the broker's feed service
// in this process over loopback, as the terminal runs it.

#include "testsupport/LoopbackFeedRig.h"

#include "charts/intraday/FenShiWnd.h"
#include "charts/intraday/TickWnd.h"
#include "charts/kline/KLineView.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/Dict.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/MarketData.h"
#include "sim/lib/SymbolCatalog.h"
#include "testsupport/WindowTestSupport.h"

#include <chrono>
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
        // Every chart kind of the page starts from the defaults, whatever an earlier test left.
        CKLineWnd::ClearLastState();
        CFenShiWnd::ClearLastState();
        CTickWnd::ClearLastState();
        std::string error;
        ASSERT_TRUE(feed.Start(error)) << error;

        AddFormula(L"MA", L"MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);");
        AddFormula(L"BOLL", L"MID:MA(CLOSE,20);UPPER:MID+2*STD(CLOSE,20);LOWER:MID-2*STD(CLOSE,20);");
        AddVolumeAndMacdFormulas();
        AddFormula(L"KDJ", L"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);");
        AddFormula(L"RSI", L"LC:=REF(CLOSE,1);RSI:SMA(MAX(CLOSE-LC,0),6,1)/SMA(ABS(CLOSE-LC),6,1)*100;");

        ASSERT_TRUE(frame.Create(CRect(0, 0, 800, 500)));
        ASSERT_TRUE(view.Create(CRect(0, 0, 800, 500), &frame, 1));
    }

    bool Until(const std::function<bool()>& done, std::chrono::seconds bound = 20s) { return feed.Until(done, bound); }

    bool HasBars() { return view.GetKLineWnd().GetBarCount() > 0; }

    const KLineBar& Newest()
    {
        const CKLineWnd& kline = view.GetKLineWnd();
        return kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + kline.GetBarCount() - 1)];
    }

    MarketSandbox sandbox{MarketSandbox::ClockKind::System};
    LoopbackFeedRig feed;
    pxr9::ui::testing::TopLevelFrame frame;
    CKLineView view;
};

} // namespace pxr9::kline::testing
