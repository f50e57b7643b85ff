#pragma once
// The main frame offscreen with the program's own pane contents (quote board, chart pages) over a
// loopback feed, logged in to the user's local store, every product tradable.

#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"

#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/State.h"
#include "marketdata/TradeSide.h"
#include "outside/stashbook/Stashbook.h"
#include "quotes/logic/StockPublic.h"
#include "testsupport/AllTradableSide.h"
#include "testsupport/LoopbackFeedRig.h"
#include "trading/TradeData.h"

#include <string>

namespace pxr9::app {

class ProgramMainViewTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(0, CStashbook::GetInstance()->OpenDb(L"80001"));
        static_cast<void>(CTradeData::GetInstance()); // it installs its own trade side; ours replaces it
        marketdata::SetTradeSide(&tradeSide_);
        CState::GetInstance()->SetAccept(true);
        std::string error;
        ASSERT_TRUE(feed_.Start(error)) << error;
        ASSERT_TRUE(feed_.Until([] { return CData::GetInstance()->GetDict().GetFirstQueryCodeId() > 0; }));
    }
    void TearDown() override
    {
        frame.reset(); // the panes go before their maker
        CStashbook::ReleaseInstance();
        CTradeData::DestroyInstance();
        marketdata::SetTradeSide(nullptr);
        CStockPublic::ReleaseInstance();
        MainFrameTest::TearDown();
    }

    ProgramPaneContents contents_;
    quotes::testing::AllTradableSide tradeSide_;
    marketdata::testing::LoopbackFeedRig feed_;
};

} // namespace pxr9::app
