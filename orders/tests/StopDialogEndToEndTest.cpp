// End-to-end: the stop-loss/take-profit dialog in the real session against pxr9-sim: levels set,
// changed and removed through the dialog's boxes, edits and buttons, checked against the broker's
// book; bands, unchanged levels, bad input and the late answer.

#include "orders/tests/TradeDialogFixture.h"
#include "orders/tests/TradeSoundRecorder.h"

#include "foundation/AppMessenger.h"
#include "foundation/DataBase.h"
#include "foundation/TextConvert.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/TradingTestSupport.h"
#include "marketdata/DataNotifyKinds.h"
#include "platform/gui/MessagePump.h"
#include "tradelists/PositionsList.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/ChannelController.h"

#include <QPalette>
#include <QTest>
#include <QWidget>

namespace pxr9::orders::testing {
namespace {

using trading::session::testing::Settle;

class StopDialogEndToEnd : public TradeDialogFixture
{
protected:
    void SetUp() override
    {
        TradeDialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        Start();
        session->onSend = [this](const PXR9_DATA_ORDER*, const _st_Data2_Pos* position, std::uint32_t number) {
            if (position == nullptr)
                return;
            ++updatesSent;
            EXPECT_EQ(kRequestStopLevels, CTradeData::GetInstance()->Requests().Find(number)) << "not registered";
        };
    }

    CDlgSettingStopLoseWin& Stop() { return windows->StopDialog(); }
    void SubmitAndWait()
    {
        ClickOn(Stop().SubmitButton());
        ASSERT_TRUE(WaitFor([&] { return Stop().Wait().IsResultShown(); })) << "no answer";
    }
    CString Text(CWnd& edit)
    {
        CString text;
        edit.GetWindowText(text);
        return text;
    }

    int updatesSent = 0;
};

QColor TextColourOf(CWnd& edit)
{
    return edit.GetWidget()->palette().color(QPalette::Active, QPalette::Text);
}

TEST_F(StopDialogEndToEnd, ALevelTypedOutsideItsBandTurnsRedWhileTyping)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    windows->SetStopLevels(row);
    ClickOn(Stop().StopLossBox());
    ClickOn(Stop().TakeProfitBox());
    const QColor red(255, 0, 0);
    const QColor black(0, 0, 0);
    // A buy's stop-loss lies at most at 1999.90, its take-profit at least at 2000.10.
    const struct
    {
        CTradeEdit2& edit;
        const char* typed;
        QColor colour;
    } rows[] = {
        {Stop().StopLossEdit(), "1990.00", black}, {Stop().StopLossEdit(), "1999.95", red},
        {Stop().StopLossEdit(), "1999.9", black},  {Stop().StopLossEdit(), "0", black},
        {Stop().TakeProfitEdit(), "2000.00", red}, {Stop().TakeProfitEdit(), "2000.10", black},
    };
    for (const auto& case_ : rows) {
        Type(case_.edit, case_.typed);
        EXPECT_EQ(case_.colour, TextColourOf(case_.edit)) << case_.typed;
    }
    // The band follows the quote: the same take-profit falls inside it when the price falls.
    Type(Stop().TakeProfitEdit(), "2000.05");
    EXPECT_EQ(red, TextColourOf(Stop().TakeProfitEdit()));
    Quote(1999.00, 1999.50);
    EXPECT_EQ(black, TextColourOf(Stop().TakeProfitEdit()));
}

// A euro-yen position's amounts are yen converted into USD through USDJPY: a USDJPY quote
// recomputes them, a EURUSD quote (the base currency's pair, no part of the conversion) does not.
TEST_F(StopDialogEndToEnd, TheAmountsFollowTheQuoteOfTheProfitCurrencysUsdPair)
{
    const YenCross codes = QuoteYenCross();
    ASSERT_FALSE(HasFailure());
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10, L"EURJPY");
    ASSERT_EQ(std::string("EURJPY"), row.code.Get());
    windows->SetStopLevels(row);
    ClickOn(Stop().TakeProfitBox());
    CString level;
    level.Format(L"%.3f", row.openprice + 2.0);
    Type(Stop().TakeProfitEdit(), CStringToAnsi(level).c_str());
    const auto shown = [&] {
        Stop().Invalidate(TRUE);
        (void)gui::GrabWindow(Stop());
        std::vector<CString> texts;
        for (const ShownText& text : Stop().ShownTexts())
            texts.push_back(text.text);
        return texts;
    };
    const std::vector<CString> before = shown();

    EXPECT_TRUE(Stop().ShowsProduct("USDJPY"));
    EXPECT_FALSE(Stop().ShowsProduct("EURUSD"));
    // The yen moves; only its own quote tells the dialog.
    QuoteCode(codes.dollarYen, 74.250f, 74.265f, false);
    QuoteCode(codes.euroDollar, 1.10000f, 1.10012f, true);
    EXPECT_EQ(before, shown()) << "a EURUSD quote recomputed the amounts";
    QuoteCode(codes.dollarYen, 74.250f, 74.265f, true);
    EXPECT_NE(before, shown()) << "the USDJPY quote left the amounts as they were";
}

TEST_F(StopDialogEndToEnd, ALevelIsAddedLaterWhenTheBrokerSetsNoMaximumDistance)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    // The broker drops its maximum distance of levels: 0 means none.
    ASSERT_TRUE(
        ChangeGoldAtTheBroker("maxstoplevel", 0, [](const PXR9_DATA_SYMBOL& gold) { return gold.maxstoplevel == 0; }));

    UsePositionCell(id, tradelists::PositionsList::kStopLossColumn, pxr9::testing::Gesture::Click);
    ASSERT_TRUE(Stop().IsWindowVisible()) << "the stop-loss cell opens the dialog";
    ClickOn(Stop().StopLossBox());
    Type(Stop().StopLossEdit(), "1500.00");
    ClickOn(Stop().TakeProfitBox());
    Type(Stop().TakeProfitEdit(), "2500.00");
    EXPECT_EQ(QColor(0, 0, 0), TextColourOf(Stop().TakeProfitEdit())) << "a far level is no fault";
    SubmitAndWait();
    EXPECT_TRUE(Stop().Wait().IsSuccess()) << Stop().Wait().Result();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_NEAR(1500.00, BrokerPositionOf(id).stopLoss, 1e-9);
    EXPECT_NEAR(2500.00, BrokerPositionOf(id).takeProfit, 1e-9);
}

TEST_F(StopDialogEndToEnd, LevelsAreSetChangedAndRemovedThroughTheDialog)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->SetStopLevels(row);
    ASSERT_TRUE(Stop().IsWindowVisible());
    EXPECT_EQ(Stop().NotSetText(), Text(Stop().StopLossEdit()));

    // Checking a box fills in the nearest allowed level: gold's bid 2000.00 less one point.
    ClickOn(Stop().StopLossBox());
    EXPECT_EQ(CString(L"1999.90"), Text(Stop().StopLossEdit()));
    Type(Stop().StopLossEdit(), "1990.00");
    ClickOn(Stop().TakeProfitBox());
    Type(Stop().TakeProfitEdit(), "2010.00");
    SubmitAndWait();
    EXPECT_TRUE(Stop().Wait().IsSuccess()) << Stop().Wait().Result();
    EXPECT_NEAR(1990.00, BrokerPositionOf(id).stopLoss, 1e-9);
    EXPECT_NEAR(2010.00, BrokerPositionOf(id).takeProfit, 1e-9);
    ClickOn(Stop().SubmitButton());
    EXPECT_FALSE(Stop().IsWindowVisible()) << "the success page's button hides it";

    // Change one level by the arrow keys (a point each).
    ASSERT_TRUE(WaitFor([&] { return std::abs(Row(id).stoploss - 1990.00) < 1e-9; }));
    windows->SetStopLevels(Row(id));
    Stop().TakeProfitEdit().SetFocus();
    Press(Stop().TakeProfitEdit(), Qt::Key_Up);
    Press(Stop().TakeProfitEdit(), Qt::Key_Up);
    EXPECT_EQ(CString(L"2010.20"), Text(Stop().TakeProfitEdit()));
    SubmitAndWait();
    EXPECT_NEAR(2010.20, BrokerPositionOf(id).takeProfit, 1e-9);
    EXPECT_NEAR(1990.00, BrokerPositionOf(id).stopLoss, 1e-9);

    // Unchecking both removes both.
    ASSERT_TRUE(WaitFor([&] { return std::abs(Row(id).takeprofit - 2010.20) < 1e-9; }));
    windows->SetStopLevels(Row(id));
    ClickOn(Stop().StopLossBox());
    ClickOn(Stop().TakeProfitBox());
    SubmitAndWait();
    EXPECT_EQ(0, BrokerPositionOf(id).stopLoss);
    EXPECT_EQ(0, BrokerPositionOf(id).takeProfit);
    EXPECT_EQ(3, updatesSent);
}

// A position of a product whose data has not arrived yet: the trader is told so in the interface's
// language, and the dialog stays closed instead of showing the position it held before.
TEST_F(StopDialogEndToEnd, APositionWhoseProductIsStillLoadingOpensNoDialog)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    windows->SetStopLevels(row);
    ASSERT_TRUE(Stop().IsWindowVisible());
    ClickOn(Stop().CancelButton());
    ASSERT_FALSE(Stop().IsWindowVisible());

    PXR9_CHICANG_INDENT unknown = row;
    unknown.code.Set("NOTLOADED");
    unknown.product = nullptr;
    messages.clear();
    windows->SetStopLevels(unknown);
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("The product's data is still loading...", messages[0]);
    EXPECT_FALSE(Stop().IsWindowVisible()) << "the dialog would show the position loaded before";
    EXPECT_EQ(0, updatesSent);
}

TEST_F(StopDialogEndToEnd, LevelsOutsideTheirBandOrUnchangedAtTheDigitsAreNotSent)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->SetStopLevels(row);
    ClickOn(Stop().StopLossBox());
    const struct
    {
        const char* entered;
        std::string message;
    } refused[] = {{"1999.95", "stop-loss lies outside"}, {"abc", "not valid"}, {"-5", "not valid"}};
    for (const auto& case_ : refused) {
        messages.clear();
        Paste(Stop().StopLossEdit(), case_.entered);
        ClickOn(Stop().SubmitButton());
        ASSERT_EQ(1u, messages.size()) << case_.entered;
        EXPECT_NE(std::string::npos, messages[0].find(case_.message)) << case_.entered << ": " << messages[0];
        EXPECT_TRUE(Stop().Wait().IsEditing());
    }

    Type(Stop().StopLossEdit(), "1990.00");
    SubmitAndWait();
    ASSERT_TRUE(WaitFor([&] { return std::abs(Row(id).stoploss - 1990.00) < 1e-9; }));
    // 1990.001 is 1990.00 at gold's two digits: nothing to change.
    windows->SetStopLevels(Row(id));
    messages.clear();
    Type(Stop().StopLossEdit(), "1990.001");
    ClickOn(Stop().SubmitButton());
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("Nothing to change")) << messages[0];
    Settle();
    EXPECT_EQ(1, updatesSent);
    EXPECT_NEAR(1990.00, BrokerPositionOf(id).stopLoss, 1e-9);
}

TEST_F(StopDialogEndToEnd, PointsModeRewritesTheLevelsAndSendsTheirPrices)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->SetStopLevels(row);
    ClickOn(Stop().StopLossBox());
    Type(Stop().StopLossEdit(), "1990.50");
    ClickOn(Stop().PointsBox());
    // Open at 2000.50, a point of 0.10: the stop-loss lies 100 points below.
    EXPECT_EQ(CString(L"100.0"), Text(Stop().StopLossEdit()));
    ClickOn(Stop().PointsBox());
    EXPECT_EQ(CString(L"1990.50"), Text(Stop().StopLossEdit()));
    ClickOn(Stop().PointsBox());
    Type(Stop().StopLossEdit(), "50");
    SubmitAndWait();
    EXPECT_NEAR(1995.50, BrokerPositionOf(id).stopLoss, 1e-9);
}

// A submit while the trade channel is down tells the trader and sends nothing; once the channel
// is back, the same submit sends one update, and the broker takes it.
TEST_F(StopDialogEndToEnd, ASubmitDuringAReconnectSendsOneUpdateOrNone)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->SetStopLevels(row);
    ClickOn(Stop().StopLossBox());
    Type(Stop().StopLossEdit(), "1990.00");
    Control("trade drop");
    ASSERT_TRUE(WaitFor([&] { return Dialog().Channels().State(0) != trading::session::kChannelLoggedIn; }));
    messages.clear();
    ClickOn(Stop().SubmitButton());
    ClickOn(Stop().SubmitButton());
    EXPECT_EQ(2u, messages.size()) << "each press tells the trader why nothing was sent";
    EXPECT_TRUE(Stop().Wait().IsEditing()) << "nothing waits for an answer";
    EXPECT_EQ(0, updatesSent);
    EXPECT_TRUE(Dialog().IsTradeDialogFree());

    Advance(13'000, 1'000);
    ASSERT_TRUE(WaitFor([&] { return Dialog().Channels().State(0) == trading::session::kChannelLoggedIn; }))
        << "the trade channel did not come back";
    ASSERT_TRUE(WaitFor([&] { return !Row(id).id.Get().empty(); })) << "the position is gone after the reload";
    windows->SetStopLevels(Row(id));
    ClickOn(Stop().StopLossBox());
    Type(Stop().StopLossEdit(), "1990.00");
    SubmitAndWait();
    EXPECT_TRUE(Stop().Wait().IsSuccess()) << Stop().Wait().Result();
    Settle();
    EXPECT_EQ(1, updatesSent);
    EXPECT_NEAR(1990.00, BrokerPositionOf(id).stopLoss, 1e-9);
}

// The time-out's page sounds as an answer's does, and so does the late answer that replaces it.
TEST_F(StopDialogEndToEnd, AnAnswerAfterTheTimeOutShowsTheRealResult)
{
    TradeSoundRecorder recorder;
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->SetStopLevels(row);
    ClickOn(Stop().TakeProfitBox());
    Type(Stop().TakeProfitEdit(), "2020.00");
    Control("answers hold");
    ClickOn(Stop().SubmitButton());
    ASSERT_TRUE(Stop().Wait().IsWaiting());
    EXPECT_FALSE(Dialog().IsTradeDialogFree());
    // Enter while waiting sends nothing more.
    Press(Stop().TakeProfitEdit(), Qt::Key_Return);
    EXPECT_TRUE(recorder.Names().empty()) << "nothing sounds while it waits";
    Advance(61'000);
    ASSERT_TRUE(Stop().Wait().IsTimedOut());
    EXPECT_EQ(std::vector<std::string>{"pl_set.wav"}, recorder.Names()) << "the time-out's page sounds";
    // Enter on the time-out page reloads instead of sending the update again.
    Stop().ShowWindow(SW_HIDE);
    Control("answers release");
    ASSERT_TRUE(WaitFor([&] { return Stop().Wait().IsSuccess(); })) << "the late answer was lost";
    EXPECT_EQ((std::vector<std::string>{"pl_set.wav", "pl_set.wav"}), recorder.Names());
    EXPECT_EQ(1, updatesSent);
    EXPECT_NEAR(2020.00, BrokerPositionOf(id).takeProfit, 1e-9);
    EXPECT_TRUE(WaitFor([&] { return std::abs(Row(id).takeprofit - 2020.00) < 1e-9; }));
}

// The answer plays the stop-level sound only while the sound switch is on; the messenger records
// the kind either way.
TEST_F(StopDialogEndToEnd, TheAnswerPlaysTheStopLevelSoundOnlyWhileTheSwitchIsOn)
{
    TradeSoundRecorder recorder;
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    const struct
    {
        int enabled;
        const char* takeProfit;
        std::vector<std::string> sounds;
    } cases[] = {{1, "2010.00", {"pl_set.wav"}}, {0, "2020.00", {}}};
    for (const auto& c : cases) {
        GetAppMessenger()->m_nSoundEnabled = c.enabled;
        GetAppMessenger()->m_nLastSoundKind = -1;
        recorder.sounds.clear();
        windows->SetStopLevels(Row(id));
        if (Text(Stop().TakeProfitEdit()) == Stop().NotSetText())
            ClickOn(Stop().TakeProfitBox());
        Type(Stop().TakeProfitEdit(), c.takeProfit);
        SubmitAndWait();
        ASSERT_TRUE(Stop().Wait().IsSuccess()) << Stop().Wait().Result();
        EXPECT_EQ(static_cast<int>(TradeSoundKind::StopLevelsResult), GetAppMessenger()->m_nLastSoundKind);
        EXPECT_EQ(c.sounds, recorder.Names()) << "switch " << c.enabled;
        ClickOn(Stop().SubmitButton()); // the success page's button hides it
        ASSERT_TRUE(WaitFor([&] { return std::abs(Row(id).takeprofit - std::stod(c.takeProfit)) < 1e-9; }));
    }
}

} // namespace
} // namespace pxr9::orders::testing
