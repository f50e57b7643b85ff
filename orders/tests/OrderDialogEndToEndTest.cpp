// End-to-end: the order dialog in the real session against pxr9-sim, opened as the session opens
// it and driven with clicks and keys; what it paints is read after the session handed it quotes.

#include "orders/DlgOdd.h"
#include "orders/OrderPriceChecks.h"
#include "orders/tests/TradeDialogFixture.h"

#include "foundation/TextConvert.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "trading/session/BrasswickerDlg.h"

#include <cmath>
#include <optional>

namespace pxr9::orders::testing {
namespace {

class OrderDialogEndToEnd : public TradeDialogFixture
{
protected:
    void SetUp() override
    {
        TradeDialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        Start();
    }

    CDlgOdd& Order() { return windows->OrderDialog(); }
    // The expected profit or loss at the take-profit as the dialog's last paint drew it (the last
    // text of the expanded dialog); none when that is no amount.
    std::optional<double> PaintedTakeProfitAmount() const
    {
        const auto& shown = windows->OrderDialog().ShownTexts();
        return shown.empty() ? std::nullopt : ReadNumber(shown.back().text);
    }
};

// A euro-yen order's expected profit at its take-profit is yen converted into USD through USDJPY:
// the dialog paints it again when a USDJPY quote halves the rate, and the quote sweep hands the
// dialog that quote; EURUSD, its base currency's pair, is no part of it.
TEST_F(OrderDialogEndToEnd, TheLevelAmountsFollowTheQuoteOfTheProfitCurrencysUsdPair)
{
    const YenCross codes = QuoteYenCross();
    ASSERT_FALSE(HasFailure());
    trading::session::OrderWndParam param;
    param.codeId = codes.euroYen;
    param.tradeName = L"EURJPY";
    param.orderKind = 0;
    param.direction = qkconnect::TradeDirection::kBuy;
    windows->OpenOrder(param);
    gui::MessagePump::ProcessPending();
    ASSERT_TRUE(Order().IsWindowVisible());
    Type(Order().LotsEdit(), "0.10");
    ClickOn(*Order().GetDlgItem(CDlgOdd::kTakeProfitCheckId));
    if (!Order().IsExpanded())
        ClickOn(*Order().GetDlgItem(CDlgOdd::kExpandButtonId));
    ASSERT_TRUE(Order().IsExpanded());
    // Two yen above the ask: 0.10 lots of 100,000 euros gain 20,000 yen.
    CString level;
    level.Format(L"%.3f", Order().Model().Ask() + 2.0);
    Type(*Order().GetDlgItem(CDlgOdd::kTakeProfitEditId), CStringToAnsi(level).c_str());
    (void)gui::GrabWindow(Order());
    const std::optional<double> before = PaintedTakeProfitAmount();
    ASSERT_TRUE(before);
    ASSERT_NEAR(20000 / 148.5, *before, 0.01);

    EXPECT_TRUE(windows->ShowsProduct("USDJPY", codes.dollarYen));
    EXPECT_FALSE(windows->ShowsProduct("EURUSD", codes.euroDollar));
    QuoteCode(codes.dollarYen, 74.250f, 74.265f, true);
    EXPECT_TRUE(WaitFor([&] {
        gui::MessagePump::ProcessPending(); // the window layer's paints
        const std::optional<double> amount = PaintedTakeProfitAmount();
        return amount && std::fabs(*amount - 2 * *before) < 0.02;
    })) << "the USDJPY quote left the amount as it was painted";
}

} // namespace
} // namespace pxr9::orders::testing
