// End-to-end: a one-click order from the chart page's quick-trade panel, clicked with the mouse on
// an offscreen screen, against the broker program (pxr9-sim as a process) with the terminal's own
// trade windows. The trader turns quick trading on through the trade-mode button and the statement
// of risk, clicks the buy price, and the broker's book, the trade store and the flash-order popup
// all show the one filled order. A click that sends nothing still tells the trader why; a click while
// the bank-card binding is pending or while an order waits sends nothing.

#include "charts/intraday/tests/TradePanelRig.h"

#include "foundation/ConfigLogin.h"
#include "orders/tests/RecordingBindPrompt.h"
#include "orders/tests/TradeSoundRecorder.h"
#include "testsupport/CStringPrinter.h"
#include "tradelists/TradeListWindows.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pxr9::intraday {
namespace {

using pxr9::intraday::testing::Answer;
using pxr9::intraday::testing::TradePanelFixture;
using pxr9::trading::session::testing::BrokerBook;
using pxr9::trading::session::testing::BrokerPosition;
using pxr9::trading::session::testing::PumpUntil;
using View = CDlgFlashTradeShow::View;

// "a one-click order of 0 lots or fewer", the session's notice for such a click.
constexpr UINT kLotsNotPositiveText = 62611;

class QuickTradeEndToEnd : public TradePanelFixture
{
protected:
    void ChooseTradeWindows() override
    {
        orderWindows = &windows;
        tradeWindows = &windows;
        foundation::CurrentLogin().m_strUserName = L"80001"; // as the login window sets it
    }

    void TearDown() override
    {
        TradePanelFixture::TearDown();
        foundation::CurrentLogin().m_strUserName.Empty();
        windows.DestroyAll();
    }

    // The trader turns one-click trading on: agrees to the statement of risk once, not to be asked
    // again, and clicks the trade-mode button on to the one-click mode.
    void TurnOneClickTradingOn()
    {
        ASSERT_TRUE(SwitchMode(Answer::AgreeNotAgain));
        ASSERT_FALSE(SwitchMode(Answer::Decline)) << "the trader chose not to be asked again";
        ASSERT_EQ(Mode(), kTradeModeOneClick);
    }

    CDlgFlashTradeShow& Popup() { return windows.FlashPopup(); }

    pxr9::tradelists::TradeListWindows windows;
    pxr9::orders::testing::TradeSoundRecorder recorder; // the deal sounds, not played
};

TEST_F(QuickTradeEndToEnd, AClickOnTheBuyPriceSendsOneOrderThatTheBrokerStoreAndPopupAllShow)
{
    TurnOneClickTradingOn();
    ClickButton(m_panel.LotButton(0)); // the first lot preset
    const double lots = m_panel.LotsEdit().GetValue();
    ASSERT_GT(lots, 0.0);
    const int before = OrderRequests();

    ClickButton(m_panel.BuyButton());
    EXPECT_TRUE(Popup().IsWindowVisible()) << "the popup takes the order at once";
    ASSERT_TRUE(PumpUntil([&] { return Popup().GetView() == View::Filled; })) << "the broker never filled it";
    ASSERT_TRUE(PumpUntil([&] { return !windows.FlashWaitingOrder().has_value(); }));

    EXPECT_EQ(before + 1, OrderRequests()) << "one click, one order request at the broker";
    const BrokerBook book = Book();
    ASSERT_EQ(1U, book.positions.size());
    const BrokerPosition& position = book.positions[0];
    EXPECT_EQ("XAUUSD", position.symbol);
    EXPECT_EQ(1, position.direction) << "a buy";
    EXPECT_NEAR(lots, position.volume, 1e-9);
    const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty()) << (differences.empty() ? "" : differences.front());

    // The popup shows the broker's position: its number, lots and price.
    EXPECT_TRUE(Popup().IsWindowVisible());
    EXPECT_EQ(0, Popup().GetResult());
    EXPECT_EQ(std::to_string(position.id), CString(Popup().GetRow().id.Get().c_str()).ToUtf8());
    EXPECT_NEAR(position.price, Popup().GetRow().openprice, 1e-6);
    const std::vector<CString> lines = Popup().ShownLines();
    ASSERT_GE(lines.size(), 4U);
    CString lotsText;
    lotsText.Format(L"%.2f", lots);
    EXPECT_GE(lines[2].Find(lotsText), 0) << lines[2].ToUtf8();
    EXPECT_GE(lines[3].Find(CString(std::to_string(position.id).c_str())), 0) << lines[3].ToUtf8();
    ASSERT_EQ(1U, recorder.sounds.size()) << "one deal sound for one fill";
    EXPECT_GE(recorder.sounds[0].Find(L"sound/deal_build.wav"), 0);
}

TEST_F(QuickTradeEndToEnd, WithQuickTradingOffAClickSendsNothingAndOpensTheOrderWindowInstead)
{
    ASSERT_EQ(Mode(), kTradeModeOrderWindow);
    const int before = OrderRequests();
    ClickButton(m_panel.BuyButton());
    ClickButton(m_panel.BuyButton(), true);
    EXPECT_TRUE(windows.OrderDialog().IsWindowVisible()) << "the trader sees the order window, not a sent order";
    EXPECT_FALSE(Popup().IsWindowVisible());
    EXPECT_FALSE(windows.OrderDialog().IsWaiting()) << "the order window waits for the trader, sends nothing";
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(before, OrderRequests());
    EXPECT_TRUE(Book().positions.empty());
    EXPECT_TRUE(recorder.sounds.empty());
}

TEST_F(QuickTradeEndToEnd, AOneClickOrderOfNoLotsIsNotSentAndTheTraderIsToldWhy)
{
    TurnOneClickTradingOn();
    m_panel.LotsEdit().SetWindowText(L"0");
    const int before = OrderRequests();
    ClickButton(m_panel.BuyButton());
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(1, neighbours.Count("ShowMessageDlg ")) << "the trader was not told";
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlg " + LoadLangText(kLotsNotPositiveText).ToUtf8()));
    EXPECT_FALSE(Popup().IsWindowVisible()) << "no popup waits for an order never sent";
    EXPECT_EQ(before, OrderRequests());
    EXPECT_TRUE(Book().positions.empty());
}

// While the bank-card binding is pending (the open-API status 3, 4 or 5) a click on the price sends
// nothing and brings the binding prompt up instead; once the binding is approved the same click
// fills at the broker.
TEST_F(QuickTradeEndToEnd, AClickIsRefusedWhileTheBankCardBindingIsPending)
{
    pxr9::orders::testing::RecordingBindPrompt prompt;
    TurnOneClickTradingOn();
    ClickButton(m_panel.LotButton(0));
    const int before = OrderRequests();
    for (const int status : {3, 4, 5}) {
        // The open-API client's answer reaches the popup, as after the login's check.
        Popup().SendMessage(WM_OPENAPI_RESULT, status, 0);
        ClickButton(m_panel.BuyButton());
        EXPECT_TRUE(PumpUntil([&] { return !prompt.statuses.empty() && prompt.statuses.back() == status; }))
            << "the binding prompt came up for " << status;
        EXPECT_FALSE(Popup().IsWindowVisible()) << status;
    }
    pxr9::trading::session::testing::Settle();
    EXPECT_EQ(before, OrderRequests()) << "nothing reached the broker";
    EXPECT_TRUE(Book().positions.empty());

    Popup().SendMessage(WM_OPENAPI_RESULT, 6, 0);
    ClickButton(m_panel.BuyButton());
    ASSERT_TRUE(PumpUntil([&] { return Popup().GetView() == View::Filled; })) << "the approved click never filled";
    EXPECT_EQ(1U, Book().positions.size());
}

// A popup hidden while its order waits for the broker (as the binding prompt hides it) is still
// busy: a click on the other price sends no second order, and the popup comes back to say so.
TEST_F(QuickTradeEndToEnd, ASecondClickWhileTheFirstOrderWaitsSendsNothing)
{
    TurnOneClickTradingOn();
    ClickButton(m_panel.LotButton(0));
    Control("answers hold");
    ClickButton(m_panel.BuyButton());
    ASSERT_TRUE(Popup().IsWindowVisible());
    Popup().ShowWindow(SW_HIDE);
    ClickButton(m_panel.SellButton());
    EXPECT_TRUE(Popup().IsWindowVisible()) << "it comes back to tell the trader why";
    EXPECT_EQ(View::Waiting, Popup().GetView());
    Control("answers release");
    ASSERT_TRUE(PumpUntil([&] { return Popup().GetView() == View::Filled; }));
    pxr9::trading::session::testing::Settle();
    const BrokerBook book = Book();
    ASSERT_EQ(1U, book.positions.size()) << "only the first order reached the broker";
    EXPECT_EQ(1, book.positions[0].direction);
}

} // namespace
} // namespace pxr9::intraday
