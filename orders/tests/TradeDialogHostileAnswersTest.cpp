// The close and stop-loss/take-profit dialogs handed answers no honest server sends while they
// wait: records of another position, of no position, with broken figures and over-long texts, and
// results of every kind. The broker holds its own answer meanwhile; once released it is the one
// shown. Each dialog is painted after every answer (a crash or a "nan" would show there), and the
// broker counts the requests: never a second one.

#include "orders/tests/TradeDialogFixture.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "trading/TradeData.h"

#include <QImage>

#include <climits>
#include <cstdio>
#include <limits>

namespace pxr9::orders::testing {
namespace {

using trading::session::testing::Settle;

// NaN equals nothing, not even itself, so a check that relies on comparing can let it through.
// 1e300 is finite and passes a test for infinity, yet takes 301 digits before the point when
// printed in full.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kHuge = 1e300;

// Records as a broken or mixed-up server might send them.
struct HostileRecord
{
    const char* name;
    std::uint32_t posid; // 0: no position; the test puts the other position's id in place of 1
    double volume;
    double price;
    std::int64_t time;
    // Not owned: it points to a literal or into kLongSymbol, both of which outlive the record.
    const wchar_t* symbol;
};

const std::wstring kLongSymbol(4000, L'X');

// The first two entries carry plain figures, so their id alone must get them rejected. The other
// three add broken figures, times and texts to a foreign id.
std::vector<HostileRecord> HostileRecords()
{
    return {
        {"no position", 0, 1.00, 2000.00, 0, L"XAUUSD"},
        {"another position", 1, 0.50, 2000.00, 1'700'000'000, L"XAUUSD"},
        {"another position with NaN", 1, kNaN, kNaN, -1, L""},
        {"another position with huge figures", 1, kHuge, kHuge, LLONG_MAX, kLongSymbol.c_str()},
        {"another position with infinities", 1, -kInfinity, kInfinity, LLONG_MIN, L"XAUUSD"},
    };
}

_st_Data2_Pos RecordOf(const HostileRecord& hostile, std::uint32_t otherId)
{
    _st_Data2_Pos record;
    // Replaces the placeholder 1 with the real id and passes other values through: with otherId 7,
    // "another position" gets 7 and "no position" keeps 0.
    record.posid = hostile.posid == 1 ? otherId : hostile.posid;
    record.dr = 1;
    record.Status = 2;
    record.volume = hostile.volume;
    // One price fills four fields, so a broken figure reaches each place where the dialogs might
    // show or calculate with it.
    record.price = hostile.price;
    record.closeprice = hostile.price;
    record.stoploss = hostile.price;
    record.takeprofit = hostile.price;
    record.time = hostile.time;
    record.close_time = hostile.time;
    record.symbol.Set(hostile.symbol);
    record.Comment.Set(hostile.symbol);
    return record;
}

class TradeDialogHostileAnswers : public TradeDialogFixture
{
protected:
    void SetUp() override
    {
        TradeDialogFixture::SetUp();
        // A failed ASSERT in the base leaves only the base's function, so the failure has to be
        // asked for here before logging in.
        if (HasFatalFailure())
            return;
        Start();
    }

    CDlgPingCang& Close() { return windows->CloseDialog(); }
    CDlgSettingStopLoseWin& Stop() { return windows->StopDialog(); }

    // Paints the window as the screen would; the picture.
    static QImage Paint(CWnd& window)
    {
        // Invalidating first forces a full repaint from the dialog's present state, so the picture
        // cannot be one painted before the last answer.
        window.Invalidate(FALSE);
        window.UpdateWindow();
        gui::MessagePump::ProcessPending();
        return gui::GrabWindow(window);
    }
    // The broker's answer, held so far, goes out; the dialog shows it.
    void Release(const TradeRequestWait& wait)
    {
        Control("answers release");
        // The wait is taken by reference, so each poll sees its current state. The dialog must
        // have a request out whose answer is on hold.
        ASSERT_TRUE(WaitFor([&] { return wait.IsResultShown(); })) << "the held answer never came";
    }
};

// The foreign answers arrive by three ways, as a position record, a deal and a result, while the
// broker's own answer is on hold. Then the real answer is released and must be the one that
// counts.
TEST_F(TradeDialogHostileAnswers, TheCloseDialogTakesOnlyRecordsOfItsOwnPositionWhileItWaits)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 1.00);
    const PXR9_CHICANG_INDENT other = OpenPosition(2, 0.50);
    const std::uint32_t id = PositionId(row);
    const std::uint32_t otherId = PositionId(other);
    // Taken after both openings, so the close is the one request that may add to it.
    const int before = OrderRequests();

    // Held before the press; otherwise the broker could answer at once and the loop would meet a
    // dialog that no longer waits.
    Control("answers hold");
    windows->ClosePosition(row, false, row.openprice);
    ClickOn(Close().SubmitButton());
    ASSERT_TRUE(Close().IsWaiting());

    for (const HostileRecord& hostile : HostileRecords()) {
        const _st_Data2_Pos record = RecordOf(hostile, otherId);
        PXR9_DATA_DEAL deal;
        deal.posid = record.posid;
        deal.price = hostile.price;
        deal.time = hostile.time;
        deal.orderid = 77;
        deal.Reason = 8;
        windows->SetCloseDialogPosition(record);
        windows->ShowCloseDeal(deal);
        // A null record is left out here, because a result without a record does end the wait, as
        // the next test shows.
        for (const int result : {0, 134, INT_MIN})
            windows->OnCloseSuccess(&record, result);
        EXPECT_TRUE(Close().IsWaiting()) << hostile.name;
        // An ASSERT, since the next lines read through the optional and must not run when it is
        // empty.
        ASSERT_TRUE(Close().ShownPosition().has_value()) << hostile.name;
        EXPECT_EQ(id, Close().ShownPosition()->posid) << hostile.name;
        // The foreign deals carry 2000.00, NaN, 1e300 or infinity, none of which equals 0.0, so
        // taking over any of them fails here.
        EXPECT_EQ(0.0, Close().ShownPosition()->closeprice) << hostile.name << ": a foreign deal filled the page";
        ASSERT_TRUE(Close().WaitingOrder().has_value());
        EXPECT_EQ(id, Close().WaitingOrder()->positionId) << hostile.name;
        EXPECT_FALSE(Paint(Close()).isNull()) << hostile.name;
        // A second press while waiting sends nothing.
        ClickOn(Close().SubmitButton());
        // Click and Return are both tried, which makes ten extra presses over the five records.
        // The request count at the end shows whether one of them got out.
        Press(Close().LotsEdit(), Qt::Key_Return);
    }

    Release(Close().Wait());
    EXPECT_TRUE(Close().Wait().IsSuccess()) << Close().Wait().Result();
    // Both sides are waited for, since the broker's book and the terminal's row need not change at
    // the same moment.
    EXPECT_TRUE(WaitFor([&] { return !BrokerHas(id) && Row(id).id.Get().empty(); }));
    EXPECT_NEAR(0.50, BrokerPositionOf(otherId).volume, 1e-9) << "the other position was touched";

    // After the result, no answer of any kind changes it, and its buttons send nothing.
    for (const HostileRecord& hostile : HostileRecords()) {
        const _st_Data2_Pos record = RecordOf(hostile, otherId);
        windows->OnCloseSuccess(&record, 134);
        // A null record names no position and so cannot be turned away by its id; here the
        // finished wait itself has to refuse it.
        windows->OnCloseSuccess(nullptr, 134);
        EXPECT_TRUE(Close().Wait().IsSuccess()) << hostile.name;
        EXPECT_FALSE(Paint(Close()).isNull()) << hostile.name;
    }
    Press(Close().LotsEdit(), Qt::Key_Return);
    // Gives a request wrongly sent by the last key press time to arrive before the count.
    Settle();
    EXPECT_EQ(before + 1, OrderRequests()) << "one close, exactly";
    EXPECT_TRUE(WaitUntilStoreMatchesBroker().empty());
}

// Each round closes 0.10 lots, is told a failure by hand, and then lets the broker's real answer
// in. The broker did carry out the close, so the position shrinks although the dialog shows a
// failure.
TEST_F(TradeDialogHostileAnswers, EveryKindOfResultEndsTheCloseWaitOnTheFailurePageAndTheHeldAnswerChangesNothing)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 1.00);
    const std::uint32_t id = PositionId(row);
    const int before = OrderRequests();
    windows->ClosePosition(row, false, row.openprice);
    int sent = 0;
    for (const int result : {kNoAnswerResult, -1, 1, 3, 134, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(result);
        Control("answers hold");
        Type(Close().LotsEdit(), "0.10");
        ClickOn(Close().SubmitButton());
        ASSERT_TRUE(Close().IsWaiting());
        ++sent;
        // Without a record the result is taken as the answer to the request that is out.
        windows->OnCloseSuccess(nullptr, result);
        EXPECT_TRUE(Close().Wait().IsResultShown());
        EXPECT_FALSE(Close().Wait().IsTimedOut()) << "a server's code shown as no answer";
        EXPECT_EQ(result, Close().Wait().Result());
        EXPECT_FALSE(Close().ExpectsAnswer());
        EXPECT_FALSE(Paint(Close()).isNull());
        // The broker's own answer, late, does not replace what is shown.
        Control("answers release");
        // Lots left after this round's close: 0.90 after the first, 0.30 after the seventh. Seeing
        // them in the store proves that the late answer has arrived before the result is checked
        // again.
        const double expected = 1.00 - 0.10 * sent;
        ASSERT_TRUE(WaitFor([&] { return std::abs(Row(id).lots - expected) < 1e-9; })) << Row(id).lots;
        EXPECT_EQ(result, Close().Wait().Result());
        // Retry returns to the entry page; it sends nothing by itself.
        ClickOn(Close().SubmitButton());
        // The next round types into the entry page, so it must be back by now.
        ASSERT_TRUE(Close().Wait().IsEditing());
    }
    Settle();
    // Seven rounds make fourteen clicks on the button but seven requests, since the second click
    // of each round is the retry.
    EXPECT_EQ(before + sent, OrderRequests());
}

TEST_F(TradeDialogHostileAnswers, AnswersForAClosePositionAlreadyGoneLeaveTheDialogWhole)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.50);
    const std::uint32_t id = PositionId(row);
    windows->ClosePosition(row, false, row.openprice);
    // Closed elsewhere while the dialog shows it.
    SendOrder({L"XAUUSD", 2, qkconnect::kOrderClose, 0.50, 0, id}, kRequestClosePosition);
    // The store has to lose the row first; before that the answers below would concern a position
    // that still exists.
    ASSERT_TRUE(WaitFor([&] { return Row(id).id.Get().empty(); }));
    for (const HostileRecord& hostile : HostileRecords()) {
        _st_Data2_Pos record = RecordOf(hostile, id);
        // Overwrites the id for all entries, "no position" included, so that each record names the
        // dialog's own position and cannot be rejected as foreign.
        record.posid = id;
        windows->SetCloseDialogPosition(record);
        windows->OnCloseSuccess(&record, 0);
        EXPECT_TRUE(Close().Wait().IsEditing()) << hostile.name << ": a result with no request out";
        EXPECT_FALSE(Paint(Close()).isNull()) << hostile.name;
    }
    // A close pressed now goes out once and its refusal is shown.
    const int before = OrderRequests();
    ClickOn(Close().SubmitButton());
    // Nothing is on hold in this test, so the refusal shown is the broker's own.
    ASSERT_TRUE(WaitFor([&] { return Close().Wait().IsResultShown(); }));
    EXPECT_FALSE(Close().Wait().IsSuccess());
    EXPECT_FALSE(Paint(Close()).isNull());
    Settle();
    EXPECT_EQ(before + 1, OrderRequests());
}

// Both positions have the same direction and lots, so nothing but the id tells their records
// apart.
TEST_F(TradeDialogHostileAnswers, TheStopDialogTakesOnlyRecordsOfItsOwnPosition)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const PXR9_CHICANG_INDENT other = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    const std::uint32_t otherId = PositionId(other);
    int updates = 0;
    session->onSend = [&](const PXR9_DATA_ORDER*, const _st_Data2_Pos* position, std::uint32_t) {
        // Orders and updates arrive through the same callback; a position pointer marks an update.
        updates += position != nullptr ? 1 : 0;
    };

    Control("answers hold");
    windows->SetStopLevels(row);
    ClickOn(Stop().StopLossBox());
    Type(Stop().StopLossEdit(), "1990.00");
    ClickOn(Stop().SubmitButton());
    ASSERT_TRUE(Stop().IsWaiting());
    for (const HostileRecord& hostile : HostileRecords()) {
        const _st_Data2_Pos record = RecordOf(hostile, otherId);
        for (const int result : {0, 134, kNoAnswerResult})
            windows->OnSetSuccess(&record, result);
        EXPECT_TRUE(Stop().IsWaiting()) << hostile.name;
        EXPECT_FALSE(Paint(Stop()).isNull()) << hostile.name;
        // Pressed again while waiting, five times in all; the count of updates at the end must
        // still be 1.
        ClickOn(Stop().SubmitButton());
    }
    Release(Stop().Wait());
    EXPECT_TRUE(Stop().Wait().IsSuccess()) << Stop().Wait().Result();
    EXPECT_NEAR(1990.00, BrokerPositionOf(id).stopLoss, 1e-9);
    // 0.0 means no stop loss: the level typed for the first position must not land on the other.
    EXPECT_EQ(0.0, BrokerPositionOf(otherId).stopLoss);

    // Its own record with broken figures paints as levels not set, never "nan" or "inf".
    for (const HostileRecord& hostile : HostileRecords()) {
        _st_Data2_Pos record = RecordOf(hostile, id);
        // Now the id is right, so it is the result already shown, not the id check, that must keep
        // these answers out.
        record.posid = id;
        windows->OnSetSuccess(&record, 0);
        windows->OnSetSuccess(nullptr, 134);
        EXPECT_TRUE(Stop().Wait().IsSuccess()) << hostile.name << ": a second answer replaced the first";
        EXPECT_FALSE(Paint(Stop()).isNull()) << hostile.name;
    }
    Settle();
    EXPECT_EQ(1, updates) << "one update, exactly";
}

// Each round uses a new level, 1989.00 in the first and 1984.00 in the sixth, so the level in the
// store shows which round's update has arrived.
TEST_F(TradeDialogHostileAnswers, EveryKindOfResultEndsTheStopWaitAndPaints)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->SetStopLevels(row);
    ClickOn(Stop().StopLossBox());
    double level = 1990.00;
    for (const int result : {kNoAnswerResult, -1, 1, 134, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(result);
        Control("answers hold");
        // Lowered before use, so 1990.00 itself is not sent.
        level -= 1.00;
        char typed[32];
        std::snprintf(typed, sizeof typed, "%.2f", level);
        Type(Stop().StopLossEdit(), typed);
        ClickOn(Stop().SubmitButton());
        ASSERT_TRUE(Stop().IsWaiting());
        windows->OnSetSuccess(nullptr, result);
        EXPECT_FALSE(Stop().Wait().IsTimedOut()) << "a server's code shown as no answer";
        EXPECT_EQ(result, Stop().Wait().Result());
        EXPECT_FALSE(Paint(Stop()).isNull());
        Control("answers release");
        // Waits until the broker's late answer has reached the store; checking the shown result
        // earlier would prove nothing about it.
        ASSERT_TRUE(WaitFor([&] { return std::abs(Row(id).stoploss - level) < 1e-6; })) << Row(id).stoploss;
        EXPECT_EQ(result, Stop().Wait().Result()) << "the late answer replaced the shown one";
        ClickOn(Stop().SubmitButton()); // retry: back to the entry page
        ASSERT_TRUE(Stop().Wait().IsEditing());
    }
}

} // namespace
} // namespace pxr9::orders::testing
