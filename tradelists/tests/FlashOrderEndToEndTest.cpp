// End-to-end: a one-click order through the trading session (QuickMarketOrder, as the chart's
// quick-trade panel and the trade tiles send it) against the broker program (pxr9-sim as a
// process), with the terminal's own trade windows: the flash-order popup takes the order, the
// session sends it, and the popup shows what the broker did: the filled position, the broker's
// refusal, the time-out notice followed by the late fill, or nothing when the trade
// channel drops while the order waits. The broker's own book is the judge.

#include "tradelists/TradeListWindows.h"

#include "testsupport/OutsideBroker.h"
#include "testsupport/SourceTree.h"
#include "outside/glossa/TextRes.h"

#include "foundation/ConfigLogin.h"
#include "marketdata/CodeKey.h"
#include "orders/BindBankCheck.h"
#include "orders/tests/RecordingBindPrompt.h"
#include "orders/tests/TradeSoundRecorder.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "web/OpenApiClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pxr9::tradelists {
namespace {

using trading::session::testing::BrokerBook;
using trading::session::testing::BrokerPosition;
using trading::session::testing::OutsideBrokerFixture;
using trading::session::testing::PumpUntil;
using View = CDlgFlashTradeShow::View;

constexpr int kBuy = 0;
constexpr int kSell = 1;
constexpr std::uint16_t kSlippage = 30;

class FlashOrderEndToEnd : public OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        OutsideBrokerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The shipped language tables, in simplified Chinese: the popup's words are language texts.
        std::filesystem::copy(pxr9::testing::SourceDir() / "resources/Glossa", sandbox.Path("Glossa"),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        CTextRes::DestroyInstance();
        // The session drives the terminal's trade windows instead of the recorders.
        orderWindows = &windows;
        tradeWindows = &windows;
        foundation::CurrentLogin().m_strUserName = L"80001"; // as the login window sets it
        LoginReadyForOrders(L"XAUUSD", m_gold);
    }

    void TearDown() override
    {
        OutsideBrokerFixture::TearDown();
        foundation::CurrentLogin().m_strUserName.Empty();
        windows.DestroyAll();
    }

    CDlgFlashTradeShow& Popup() { return windows.FlashPopup(); }

    bool WaitForView(View view)
    {
        return PumpUntil([&] { return Popup().GetView() == view; });
    }

    TradeListWindows windows;
    orders::testing::TradeSoundRecorder recorder;
    std::vector<CString>& sounds = recorder.sounds;
    int m_gold = 0;
};

TEST_F(FlashOrderEndToEnd, AOneClickBuyIsSentAndThePopupShowsTheFilledPosition)
{
    ASSERT_NE(Popup().GetSafeHwnd(), nullptr) << "the session created the trade windows";
    EXPECT_FALSE(Popup().IsWindowVisible());

    ASSERT_EQ(1, QuickMarketOrder(m_gold, kBuy, kSlippage, 0.05)) << "the popup accepted the order";
    EXPECT_TRUE(Popup().IsWindowVisible());
    EXPECT_EQ(View::Waiting, Popup().GetView());
    EXPECT_EQ(CString(L"提交中"), Popup().GetButtonText());

    ASSERT_TRUE(WaitForView(View::Filled)) << "the broker accepted the order";
    // The position the order opened completes the shown fill.
    ASSERT_TRUE(PumpUntil([&] { return !windows.FlashWaitingOrder().has_value(); }));
    const BrokerBook book = Book();
    ASSERT_EQ(1U, book.positions.size());
    const BrokerPosition& position = book.positions[0];
    EXPECT_EQ("XAUUSD", position.symbol);
    EXPECT_EQ(1, position.direction);
    EXPECT_NEAR(0.05, position.volume, 1e-9);
    // The popup shows the broker's position: its number, lots and price.
    EXPECT_EQ(std::to_string(position.id), CString(Popup().GetRow().id.Get().c_str()).ToUtf8());
    EXPECT_NEAR(position.price, Popup().GetRow().openprice, 1e-6);
    EXPECT_EQ(0, Popup().GetResult());
    EXPECT_TRUE(Popup().IsWindowVisible());
    const std::vector<CString> lines = Popup().ShownLines();
    ASSERT_GE(lines.size(), 4U);
    EXPECT_GE(lines[2].Find(L"0.05"), 0) << lines[2].ToUtf8();
    EXPECT_GE(lines[3].Find(CString(std::to_string(position.id).c_str())), 0) << lines[3].ToUtf8();
    ASSERT_EQ(1U, sounds.size()) << "one sound for one fill";
    EXPECT_GE(sounds[0].Find(L"sound/deal_build.wav"), 0);
    // The order defaults of the product for the next order window.
    const CString orderInfo = GetAppDir() + L"UserData/80001/OrderInfo.ini";
    EXPECT_EQ(CString(L"0.05"), core::ReadProfileString(orderInfo, L"XAUUSD", L"Hands"));
    EXPECT_EQ(CString(L"30"), core::ReadProfileString(orderInfo, L"XAUUSD", L"Band"));

    // The button hides the shown result.
    Popup().SendMessage(CDlgFlashTradeShow::WM_FLASH_BUTTON, CDlgFlashTradeShow::kButtonId, 0);
    EXPECT_FALSE(Popup().IsWindowVisible());
}

TEST_F(FlashOrderEndToEnd, ASecondOrderWhileTheFirstWaitsIsNotSentAndRaisesThePopup)
{
    Control("answers hold");
    ASSERT_EQ(1, QuickMarketOrder(m_gold, kBuy, kSlippage, 0.01));
    EXPECT_EQ(0, QuickMarketOrder(m_gold, kSell, kSlippage, 0.02)) << "the popup is busy";
    EXPECT_TRUE(Popup().IsWindowVisible()) << "the waiting popup tells the trader why";
    EXPECT_EQ(1, Popup().GetSubmittedOrder().dir) << "it still shows the first order";
    // The button does nothing while the order is out.
    Popup().SendMessage(CDlgFlashTradeShow::WM_FLASH_BUTTON, CDlgFlashTradeShow::kButtonId, 0);
    EXPECT_TRUE(Popup().IsWindowVisible());
    Control("answers release");
    ASSERT_TRUE(WaitForView(View::Filled));
    const BrokerBook book = Book();
    ASSERT_EQ(1U, book.positions.size()) << "only the first order reached the broker";
    EXPECT_EQ(1, book.positions[0].direction);
}

TEST_F(FlashOrderEndToEnd, AOneClickOrderIsRefusedWhileTheBankCardBindingIsPending)
{
    orders::testing::RecordingBindPrompt prompt;
    const int before = OrderRequests();
    for (const int status : {3, 4, 5}) {
        // The open-API client's answer reaches the popup, as after the login's check.
        Popup().SendMessage(WM_OPENAPI_RESULT, status, 0);
        EXPECT_EQ(0, QuickMarketOrder(m_gold, kBuy, kSlippage, 0.01)) << status;
        EXPECT_TRUE(PumpUntil([&] { return !prompt.statuses.empty() && prompt.statuses.back() == status; }))
            << "the binding prompt came up for " << status;
        EXPECT_FALSE(Popup().IsWindowVisible()) << status;
    }
    trading::session::testing::Settle();
    EXPECT_EQ(before, OrderRequests()) << "nothing reached the broker";
    EXPECT_TRUE(Book().positions.empty());

    // Once the binding is approved the order goes out.
    Popup().SendMessage(WM_OPENAPI_RESULT, 6, 0);
    ASSERT_EQ(1, QuickMarketOrder(m_gold, kBuy, kSlippage, 0.01));
    ASSERT_TRUE(WaitForView(View::Filled));
    EXPECT_EQ(1U, Book().positions.size());
}

TEST_F(FlashOrderEndToEnd, APopupHiddenWhileItsOrderWaitsStillTakesNoSecondOrder)
{
    Control("answers hold");
    ASSERT_EQ(1, QuickMarketOrder(m_gold, kBuy, kSlippage, 0.01));
    // The bank-binding prompt hides the popup while the order waits for its answer.
    Popup().ShowWindow(SW_HIDE);
    EXPECT_EQ(0, QuickMarketOrder(m_gold, kSell, kSlippage, 0.02)) << "a hidden waiting popup is busy too";
    EXPECT_TRUE(Popup().IsWindowVisible()) << "it comes back to tell the trader why";
    EXPECT_EQ(View::Waiting, Popup().GetView());
    Control("answers release");
    ASSERT_TRUE(WaitForView(View::Filled));
    trading::session::testing::Settle();
    const BrokerBook book = Book();
    ASSERT_EQ(1U, book.positions.size()) << "only the first order reached the broker";
    EXPECT_EQ(1, book.positions[0].direction);
}

TEST_F(FlashOrderEndToEnd, TheBrokersRefusalIsShownWithItsText)
{
    ASSERT_EQ(1, QuickMarketOrder(m_gold, kSell, kSlippage, 51.0)) << "above the broker's maximum";
    ASSERT_TRUE(WaitForView(View::Refused));
    EXPECT_NE(0, Popup().GetResult());
    EXPECT_TRUE(Popup().IsWindowVisible());
    const std::vector<CString> lines = Popup().ShownLines();
    ASSERT_EQ(2U, lines.size());
    EXPECT_EQ(trading::session::GetErrorText(Popup().GetResult()), lines[1]);
    EXPECT_TRUE(Book().positions.empty());
    EXPECT_EQ(1U, sounds.size()) << "the deal sound plays for a refusal too";
}

TEST_F(FlashOrderEndToEnd, AnAnswerHeldPastTheTimeOutShowsTheNoticeThenTheLateFill)
{
    Control("answers hold");
    ASSERT_EQ(1, QuickMarketOrder(m_gold, kBuy, kSlippage, 0.03));
    Advance(59'000);
    EXPECT_EQ(View::Waiting, Popup().GetView());
    Advance(1'500);
    ASSERT_EQ(View::TimedOut, Popup().GetView());
    EXPECT_EQ(CDlgFlashTradeShow::kResultTimedOut, Popup().GetResult());
    CRect window;
    Popup().GetWindowRect(&window);
    EXPECT_EQ(CDlgFlashTradeShow::kTimedOutSize, window.Size()) << "the taller notice";
    EXPECT_EQ(1U, sounds.size());
    // Nothing was sent again; the broker answers late and the popup shows what it did.
    Control("answers release");
    ASSERT_TRUE(WaitForView(View::Filled));
    const BrokerBook book = Book();
    ASSERT_EQ(1U, book.positions.size());
    EXPECT_NEAR(0.03, book.positions[0].volume, 1e-9);
    EXPECT_EQ(std::to_string(book.positions[0].id), CString(Popup().GetRow().id.Get().c_str()).ToUtf8());
}

TEST_F(FlashOrderEndToEnd, ALinkDroppedWhileTheOrderWaitsHidesThePopupAndNoTimeOutFollows)
{
    // The broker fills the order but holds its answer; then the trade channel drops.
    Control("answers hold");
    const int before = OrderRequests();
    ASSERT_EQ(1, QuickMarketOrder(m_gold, kBuy, kSlippage, 0.04));
    ASSERT_TRUE(PumpUntil([&] { return Book().positions.size() == 1; })) << "the broker never filled it";
    ASSERT_EQ(View::Waiting, Popup().GetView());

    DropAndReconnect();
    EXPECT_FALSE(Popup().IsWindowVisible()) << "the popup of the session before stayed in view";
    const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty()) << (differences.empty() ? "" : differences.front());
    ASSERT_EQ(1U, Book().positions.size());
    EXPECT_NEAR(0.04, Book().positions[0].volume, 1e-9);

    // The held answer went down with the old connection; the time-out never comes.
    Control("answers release");
    Advance(62'000, 1'000);
    EXPECT_FALSE(Popup().IsWindowVisible()) << "a time-out notice followed the lost link";
    EXPECT_TRUE(sounds.empty()) << "no result was shown";
    EXPECT_EQ(before + 1, OrderRequests()) << "the order reached the broker more than once";

    // The next one-click order is taken and sent.
    ASSERT_EQ(1, QuickMarketOrder(m_gold, kSell, kSlippage, 0.01));
    ASSERT_TRUE(WaitForView(View::Filled));
    EXPECT_EQ(before + 2, OrderRequests());
    EXPECT_EQ(2U, Book().positions.size());
}

} // namespace
} // namespace pxr9::tradelists
