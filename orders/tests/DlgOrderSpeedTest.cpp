// End-to-end: the speed-order window over the trading session logged in to the broker program
// (pxr9-sim as a process). It lists the account's pending orders; remove cancels one at the broker
// only after the trader confirmed, update opens the order dialog for it; both first run the trade
// guard. The broker's own book is the judge.

#include "orders/DlgOrderSpeed.h"
#include "orders/OrderEntryActions.h"

#include "orders/tests/OrderEntryTestSupport.h"

#include "testsupport/OutsideBroker.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "trading/TradeData.h"
#include "trading/session/TradeTexts.h"
#include "ui/LangPublic.h"
#include "ui/ThemeSlots.h"
#include "testsupport/AnsweredMessages.h"
#include "testsupport/ProgramTheme.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pxr9::orders::testing {
namespace {

using trading::session::testing::OrderRequest;
using trading::session::testing::OutsideBrokerFixture;
using trading::session::testing::PumpUntil;
using RowButton = CDlgOrderSpeed::RowButton;
using Result = SpeedOrderActions::Result;

// The order dialog as the speed-order window reaches it: the orders it was asked to change.
class RecordingOrderEntry final : public IOrderEntryActions
{
public:
    // Only ModifyOrder leaves a trace. The other overrides do nothing, so a call to them passes
    // unnoticed by these tests.
    void ClosePosition(const PXR9_CHICANG_INDENT&, bool, double) override {}
    [[nodiscard]] bool HasStopDialog() const override { return false; }
    void SetStopLevels(const PXR9_CHICANG_INDENT&) override {}
    void ModifyOrder(const PXR9_DATA_ORDER& order) override { modified.push_back(order.id); }

    // Ids are kept in call order with duplicates, so comparing the whole vector checks both which
    // order was passed on and how often.
    std::vector<std::uint32_t> modified;
};

// Each test starts logged in, with two pending limit orders on XAUUSD and the window already
// showing them as two rows. The account's state is seen from two sides: Book() asks the broker,
// while CTradeData holds the client's copy, which catches up only as messages are pumped.
class SpeedOrderWindow : public OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        OutsideBrokerFixture::SetUp();
        // A fatal assertion inside a called function ends only that function, so SetUp has to look
        // for the failure itself and stop. The same check follows the login.
        if (HasFatalFailure())
            return;
        int gold = 0;
        LoginReadyForOrders(L"XAUUSD", gold);
        if (HasFatalFailure())
            return;
        for (const double price : {1990.0, 1980.0}) {
            OrderRequest limit;
            limit.type = qkconnect::kOrderLimit;
            limit.price = price;
            SendOrder(limit, kRequestPendingOrder);
        }
        // Orders reach the client's book asynchronously. The window is created only once both are
        // there, because the tests index rows 0 and 1 straight away without refreshing.
        ASSERT_TRUE(PumpUntil([] { return CTradeData::GetInstance()->Book().GetOrders().size() == 2; }));
        ASSERT_TRUE(window.CreateHidden(nullptr));
        window.ShowCentred();
    }
    void TearDown() override
    {
        // The window goes first, while the session it works over still exists; the base class
        // tears that down afterwards.
        window.DestroyWindow();
        OutsideBrokerFixture::TearDown();
    }

    // Clicks a row's button; the message boxes it shows answer `answer` and are recorded.
    void ClickRow(int row, RowButton button, int answer)
    {
        ::pxr9::testing::ScopedAnsweredMessages presenter([&](const gui::MessageBoxRequest& request) {
            // The list is never cleared between clicks, so a test that clicks twice sees the
            // messages of both clicks added up.
            told.push_back(request.text);
            return answer;
        });
        const CPoint at = window.ButtonRect(row, button).CenterPoint();
        // SendMessage returns only after the window has handled the click, including the question
        // and its answer. That is why LastResult can be read right after ClickRow, and why the
        // presenter needs to live no longer than this function.
        window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }

    RecordingOrderEntry orderEntry;
    // The window gets a pointer to orderEntry, so orderEntry must stay declared above it: members
    // are built in this order and destroyed in reverse.
    CDlgOrderSpeed window{&orderEntry};
    std::vector<CString> told;
};

TEST_F(SpeedOrderWindow, ListsThePendingOrdersWithTheirButtons)
{
    ASSERT_EQ(2U, window.Rows().size());
    // The broker's list is the reference, and the rows must match it in order as well as in
    // content.
    const auto book = Book();
    ASSERT_EQ(2U, book.orderIds.size());
    EXPECT_EQ(book.orderIds[0], window.Rows()[0].id);
    EXPECT_EQ(book.orderIds[1], window.Rows()[1].id);
    EXPECT_FALSE(window.ButtonRect(0, RowButton::Remove).IsRectEmpty());
    EXPECT_FALSE(window.ButtonRect(1, RowButton::Update).IsRectEmpty());
    // With two rows, index 2 is the first one past the end; it must yield an empty rectangle.
    EXPECT_TRUE(window.ButtonRect(2, RowButton::Remove).IsRectEmpty()) << "no third row";
}

// The order is cancelled elsewhere while the trader is asked: the confirmed remove sends nothing.
TEST_F(SpeedOrderWindow, AnOrderGoneWhileTheTraderWasAskedIsNotCancelledAgain)
{
    // The id is copied before the click, since the order it names disappears during the question.
    const std::uint32_t first = window.Rows()[0].id;
    std::string requestsAfterGone;
    {
        ::pxr9::testing::ScopedAnsweredMessages presenter([&](const gui::MessageBoxRequest&) {
            // This runs inside the message box callback, so the order vanishes after the question
            // was raised and before the answer is returned. The pump then lets the client's book
            // learn of it.
            CancelOrder(first);
            PumpUntil([&] { return !CTradeData::GetInstance()->Book().GetOrder(first); });
            // The baseline is taken after the outside cancel, so that cancel cannot be mistaken
            // for a request from the window.
            requestsAfterGone = Control("count order-request");
            return IDOK;
        });
        const CPoint at = window.ButtonRect(0, RowButton::Remove).CenterPoint();
        window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    // The wait inside the callback ignores its result, so this confirms that the situation under
    // test really arose.
    ASSERT_FALSE(CTradeData::GetInstance()->Book().GetOrder(first)) << "the order was not cancelled meanwhile";
    EXPECT_EQ(Result::Gone, window.LastResult());
    trading::session::testing::Settle();
    EXPECT_EQ(requestsAfterGone, Control("count order-request")) << "a cancel of a gone order went out";
}

TEST_F(SpeedOrderWindow, RemoveCancelsAtTheBrokerOnlyAfterTheTraderConfirmed)
{
    const std::uint32_t first = window.Rows()[0].id;
    const std::string requestsBefore = Control("count order-request");
    ClickRow(0, RowButton::Remove, IDCANCEL);
    EXPECT_EQ(Result::Declined, window.LastResult());
    ASSERT_EQ(1U, told.size());
    EXPECT_EQ(trading::session::LangText(10437), told[0]);
    // Settling before the second count gives a wrongly sent request the chance to show up; an
    // immediate comparison could pass too early.
    trading::session::testing::Settle();
    EXPECT_EQ(requestsBefore, Control("count order-request")) << "declined: nothing sent";
    EXPECT_EQ(2U, Book().orderIds.size());

    ClickRow(0, RowButton::Remove, IDOK);
    EXPECT_EQ(Result::Done, window.LastResult());
    ASSERT_TRUE(PumpUntil([&] { return Book().orderIds.size() == 1; })) << "the broker cancelled it";
    EXPECT_NE(first, Book().orderIds[0]);
    // The broker's book shrinking does not mean the client has heard of it. The second wait covers
    // the client's copy, and only then are the rows refreshed from it.
    ASSERT_TRUE(PumpUntil([] { return CTradeData::GetInstance()->Book().GetOrders().size() == 1; }));
    window.RefreshRows();
    ASSERT_EQ(1U, window.Rows().size());
    EXPECT_EQ(Book().orderIds[0], window.Rows()[0].id);
}

TEST_F(SpeedOrderWindow, AWaitingTradeDialogComesForwardAndNothingIsSent)
{
    web.orderOpen = true; // the order dialog waits for its answer
    const std::string requestsBefore = Control("count order-request");
    // The prepared answer is IDOK on purpose: if the guard let the click through, the removal
    // would be confirmed and the request count would change.
    ClickRow(0, RowButton::Remove, IDOK);
    EXPECT_EQ(Result::DialogBusy, window.LastResult());
    EXPECT_TRUE(told.empty()) << "no confirmation was asked";
    EXPECT_EQ(1, web.Count("RaiseOrder"));
    ClickRow(1, RowButton::Update, IDOK);
    EXPECT_EQ(Result::DialogBusy, window.LastResult());
    EXPECT_TRUE(orderEntry.modified.empty());
    trading::session::testing::Settle();
    EXPECT_EQ(requestsBefore, Control("count order-request"));
}

TEST_F(SpeedOrderWindow, UpdateOpensTheOrderDialogExceptForACloseOnlyProduct)
{
    ClickRow(1, RowButton::Update, IDOK);
    EXPECT_EQ(Result::Done, window.LastResult());
    // Comparing with a one-element vector proves a single call, for the second row's order.
    EXPECT_EQ(std::vector<std::uint32_t>{window.Rows()[1].id}, orderEntry.modified);

    const TradeProductPtr gold = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(gold && gold->symbol);
    gold->symbol->enable = 1;
    // The shared product object is changed in place, so the next click meets the new state without
    // a round trip to the broker.
    gold->symbol->tradestate = 3; // close only
    ClickRow(0, RowButton::Update, IDOK);
    EXPECT_EQ(Result::NotTradable, window.LastResult());
    // One message after two clicks means that the first, successful update asked nothing.
    ASSERT_EQ(1U, told.size());
    EXPECT_EQ(trading::session::LangText(10390), told[0]);
    EXPECT_EQ(1U, orderEntry.modified.size()) << "the order dialog did not open";
}

// The title and the OK button speak the interface's language, and follow a switch made while the
// window is open.
TEST_F(SpeedOrderWindow, TheTitleAndTheOkButtonFollowALanguageSwitchWhileOpen)
{
    UseShippedResources(sandbox);
    const auto shown = [&](int item) {
        CString text;
        if (item == 0)
            window.GetWindowText(text);
        else
            window.GetDlgItemText(item, text);
        return text.ToUtf8();
    };
    const struct
    {
        int language;
        const char* title;
        const char* ok;
    } looks[] = {
        {2, "Quick pending-order handling", "OK"},
        {0, "\u5FEB\u901F\u5904\u7406\u6302\u5355", "\u786E\u5B9A"},
        {1, "\u5FEB\u901F\u8655\u7406\u639B\u55AE", "\u78BA\u5B9A"},
    };
    // Each look is a switch from the one before (the window was made in simplified Chinese).
    UseLook(CColorManager::kDarkTheme, 0);
    // The languages run 2, 0, 1 after a start at 0, so every step is a real change; starting the
    // table with 0 would test nothing in its first step.
    for (const auto& look : looks) {
        UseLook(CColorManager::kDarkTheme, look.language);
        ASSERT_TRUE(PumpUntil([&] { return shown(0) == look.title; })) << look.language << ": " << shown(0);
        EXPECT_EQ(look.ok, shown(CDlgOrderSpeed::kOkId)) << look.language;
        EXPECT_TRUE(window.IsWindowVisible());
    }
    UseLook(CColorManager::kDarkTheme, 0);
}

// A theme switch made while the window is open restyles its OK button with the rest.
TEST_F(SpeedOrderWindow, ItsOkButtonFollowsAThemeSwitchWhileOpen)
{
    UseShippedResources(sandbox);
    UseLook(CColorManager::kDarkTheme, 0);
    window.ShowCentred();
    CWnd* ok = window.GetDlgItem(CDlgOrderSpeed::kOkId);
    ASSERT_NE(nullptr, ok);
    // Pending messages are handled first so that a due repaint is in the picture. A failed grab
    // gives an invalid colour, which matches no wanted one, so the wait goes on. The sample lies
    // near the left edge at half height.
    const auto buttonFill = [&] {
        gui::MessagePump::ProcessPending();
        const QImage picture = gui::GrabWindow(*ok);
        return picture.isNull() ? QColor() : QColor(picture.pixel(6, picture.height() / 2));
    };
    // Light comes first because the test starts dark; both directions are therefore real switches.
    for (const int theme : {CColorManager::kLightTheme, CColorManager::kDarkTheme}) {
        // What the frame's theme command does.
        pxr9::testing::UseProgramTheme(theme);
        CConfig::GetInstance()->NotifyConfig16();
        const COLORREF slot = CColorManager::GetInstance()->GetColor(ui::theme::kPageStripBackground);
        const QColor wanted(GetRValue(slot), GetGValue(slot), GetBValue(slot));
        EXPECT_TRUE(PumpUntil([&] { return buttonFill() == wanted; }))
            << theme << ": " << buttonFill().name().toStdString() << " for " << wanted.name().toStdString();
    }
}

TEST_F(SpeedOrderWindow, TheRowsReadInBothThemes)
{
    UseShippedResources(sandbox);
    for (const auto& [theme, language] :
         {std::pair{CColorManager::kDarkTheme, 0}, std::pair{CColorManager::kLightTheme, 2}}) {
        UseLook(theme, language);
        window.ShowCentred();
        gui::MessagePump::ProcessPending();
        const QImage picture = SavePicture(window, std::string("speed-orders-") + (theme == 1 ? "light-en" : "dark"));
        ASSERT_FALSE(picture.isNull());
        // The first row's order number reads against the window.
        const int background = QColor(picture.pixel(300, 300)).lightness();
        int contrasting = 0;
        // The scan skips one row height below kHeaderTop and covers the next one. Lightness runs
        // from 0 to 255 and the absolute difference serves dark and light themes alike: against a
        // background of 30, a pixel of 200 differs by 170 and counts, one of 110 differs by 80 and
        // does not.
        for (int y = CDlgOrderSpeed::kHeaderTop + CDlgOrderSpeed::kRowHeight;
             y < CDlgOrderSpeed::kHeaderTop + 2 * CDlgOrderSpeed::kRowHeight; ++y)
            for (int x = 12; x < 90; ++x)
                contrasting += std::abs(QColor(picture.pixel(x, y)).lightness() - background) > 100 ? 1 : 0;
        EXPECT_GT(contrasting, 20) << theme;
    }
    UseLook(CColorManager::kDarkTheme, 0);
}

} // namespace
} // namespace pxr9::orders::testing
