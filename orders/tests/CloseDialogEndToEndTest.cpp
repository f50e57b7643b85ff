// End-to-end: the close-position dialog in the real session against pxr9-sim. Positions are
// opened with the request sender, the dialog is opened through the trade windows as the panel and
// the session do, its items are driven with clicks and keys, and the broker's book is read.

#include "orders/DlgOdd.h"
#include "orders/tests/TradeDialogFixture.h"
#include "orders/tests/TradeSoundRecorder.h"

#include "foundation/AppMessenger.h"
#include "foundation/RunLog.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/Dict.h"
#include "orders/CloseBandFile.h"
#include "platform/core/Profile.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "sim/lib/SymbolRecords.h"
#include "platform/gui/VirtualKeys.h"
#include "testsupport/WindowTestSupport.h"
#include "tradelists/PanelActions.h"
#include "tradelists/PositionsList.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/ChannelController.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"

#include <QTest>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pxr9::orders::testing {
namespace {

using trading::session::testing::Settle;

// The run log's close lines for the position (the only lines with "posid=<id>,accountid=").
int CloseLogLines(std::uint32_t positionId)
{
    std::ifstream file(std::filesystem::path(foundation::GetRunLogPath().ToUtf8()));
    const std::string wanted = "posid=" + std::to_string(positionId) + ",accountid=";
    int count = 0;
    for (std::string line; std::getline(file, line);)
        count += line.find(wanted) != std::string::npos ? 1 : 0;
    return count;
}

class CloseDialogEndToEnd : public TradeDialogFixture
{
protected:
    void SetUp() override
    {
        TradeDialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::create_directories(sandbox.Path("log"));
        ASSERT_TRUE(OpenRunLog(L"close-dialog-test.txt"));
        Start();
        SetRunLogLevel(4);
    }

    CDlgPingCang& Close() { return windows->CloseDialog(); }
    bool Closed(std::uint32_t id) { return !BrokerHas(id) && Row(id).id.Get().empty(); }
    // Submits with the submit button and waits for the result page.
    void SubmitAndWait()
    {
        ClickOn(Close().SubmitButton());
        ASSERT_TRUE(WaitFor([&] { return Close().Wait().IsResultShown(); })) << "no answer";
    }
};

TEST_F(CloseDialogEndToEnd, APartialCloseLeavesTheRestOfThePositionOpen)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 1.00);
    const std::uint32_t id = PositionId(row);
    // Registered and logged before it leaves, exactly once.
    int sent = 0;
    session->onSend = [&](const PXR9_DATA_ORDER* order, const _st_Data2_Pos*, std::uint32_t number) {
        ++sent;
        EXPECT_EQ(kRequestClosePosition, CTradeData::GetInstance()->Requests().Find(number)) << "not registered";
        EXPECT_EQ(1, CloseLogLines(id)) << "not logged before it went out";
        EXPECT_EQ(id, order->posid);
        EXPECT_EQ(id, order->id);
        EXPECT_EQ(2, order->dir) << "a buy closes with a sell";
        EXPECT_NEAR(0.30, order->volume, 1e-9);
        EXPECT_NEAR(2000.00, order->price, 1e-9) << "at the bid";
    };

    windows->ClosePosition(row, false, row.openprice);
    ASSERT_TRUE(Close().IsWindowVisible());
    CString lots;
    Close().LotsEdit().GetWindowText(lots);
    EXPECT_EQ(CString(L"1.00"), lots) << "the whole position by default";
    Type(Close().LotsEdit(), "0.30");
    SubmitAndWait();

    EXPECT_EQ(1, sent);
    EXPECT_EQ(1, CloseLogLines(id));
    EXPECT_TRUE(Close().Wait().IsSuccess()) << Close().Wait().Result();
    EXPECT_NEAR(0.70, BrokerPositionOf(id).volume, 1e-9);
    EXPECT_TRUE(WaitFor([&] { return std::abs(Row(id).lots - 0.70) < 1e-9; })) << Row(id).lots;
    EXPECT_TRUE(WaitUntilStoreMatchesBroker().empty());
}

TEST_F(CloseDialogEndToEnd, ACloseFromAChartLineThatTheBrokersRulesRefuseSaysWhy)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    // The broker stops trading gold (its trade mode 0): a close is refused with the trade mode's text.
    ASSERT_TRUE(
        ChangeGoldAtTheBroker("tradestate", 0, [](const PXR9_DATA_SYMBOL& gold) { return gold.tradestate == 0; }));
    neighbours.calls.clear();
    Dialog().LineActionFromChart(goldCode, id, 0); // the chart's close on the position's line
    const std::string refusal = "ShowMessageDlgEx " + trading::session::LangText(10734).ToUtf8() + " | ";
    EXPECT_EQ(1, neighbours.Count(refusal)) << (neighbours.calls.empty() ? "" : neighbours.calls.back());
    EXPECT_EQ(0, neighbours.Count("ShowMessageDlgEx " + trading::session::LangText(8029).ToUtf8()));
    EXPECT_FALSE(Close().IsWindowVisible());
    Settle();
    EXPECT_TRUE(BrokerHas(id)) << "nothing was closed";
}

TEST_F(CloseDialogEndToEnd, EnterClosesTheWholePositionAndTheCloseButtonHidesTheResult)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(2, 0.50);
    const std::uint32_t id = PositionId(row);
    windows->OpenCloseForPosition(row);
    ASSERT_TRUE(Close().IsWindowVisible());
    Press(Close().LotsEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return Close().Wait().IsResultShown(); }));
    EXPECT_TRUE(Close().Wait().IsSuccess());
    EXPECT_TRUE(WaitFor([&] { return Closed(id); }));
    EXPECT_EQ(1, CloseLogLines(id));
    ClickOn(Close().CancelButton());
    EXPECT_FALSE(Close().IsWindowVisible());
}

TEST_F(CloseDialogEndToEnd, LotsThatMayNotGoOutAreRefusedWithAMessage)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 1.00);
    const std::uint32_t id = PositionId(row);
    windows->ClosePosition(row, false, row.openprice);
    const int before = OrderRequests();
    const struct
    {
        const char* entered;
        std::string text;
    } rows[] = {
        {"abc", "above 0"}, {"0", "above 0"}, {"-0.5", "above 0"}, {"1.50", "1.00 lots held"}, {"0.255", "lot step"}};
    for (const auto& case_ : rows) {
        messages.clear();
        Paste(Close().LotsEdit(), case_.entered);
        ClickOn(Close().SubmitButton());
        ASSERT_EQ(1u, messages.size()) << case_.entered;
        EXPECT_NE(std::string::npos, messages[0].find(case_.text)) << case_.entered << ": " << messages[0];
        EXPECT_TRUE(Close().Wait().IsEditing()) << case_.entered;
    }
    Settle();
    EXPECT_EQ(before, OrderRequests()) << "nothing reached the broker";
    EXPECT_EQ(0, CloseLogLines(id));
    EXPECT_NEAR(1.00, BrokerPositionOf(id).volume, 1e-9);
}

TEST_F(CloseDialogEndToEnd, HoldingTheLotsArrowStepsEveryThreeHundredMillisecondsUpToThePositionsLots)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 1.00);
    windows->ClosePosition(row, false, row.openprice);
    Type(Close().LotsEdit(), "0.97");
    const CPoint up = CDlgPingCang::HotAreaPoint(CDlgPingCang::kLotsUp);
    const LPARAM at = MAKELPARAM(up.x, up.y);
    Close().SendMessage(WM_MOUSEMOVE, 0, at);
    Close().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    CString lots;
    Close().LotsEdit().GetWindowText(lots);
    EXPECT_EQ(CString(L"0.98"), lots) << "one step at once";
    Advance(300, 300);
    Close().LotsEdit().GetWindowText(lots);
    EXPECT_EQ(CString(L"0.99"), lots) << "one more after 300 ms";
    Advance(1'500, 300);
    Close().LotsEdit().GetWindowText(lots);
    EXPECT_EQ(CString(L"1.00"), lots) << "never above the position's lots";
    Close().SendMessage(WM_LBUTTONUP, 0, at);

    // The arrow keys step the focused field; from the minimum the lots stay.
    Type(Close().LotsEdit(), "0.01");
    Close().LotsEdit().SetFocus();
    Press(Close().LotsEdit(), Qt::Key_Down);
    Close().LotsEdit().GetWindowText(lots);
    EXPECT_EQ(CString(L"0.01"), lots);
    Press(Close().LotsEdit(), Qt::Key_Up);
    Close().LotsEdit().GetWindowText(lots);
    EXPECT_EQ(CString(L"0.02"), lots);
}

TEST_F(CloseDialogEndToEnd, TheProductsQuotesAreSubscribedWhileTheDialogIsShown)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    CSubscribeSet& subscriptions = CDataInterface::GetInstance()->GetSubscribeSet();
    const int before = subscriptions.GetCount(goldCode);
    windows->ClosePosition(row, false, row.openprice);
    EXPECT_EQ(before + 1, subscriptions.GetCount(goldCode));
    windows->ClosePosition(row, false, row.openprice);
    EXPECT_EQ(before + 1, subscriptions.GetCount(goldCode)) << "one subscription however often it loads";
    ClickOn(Close().CancelButton());
    ASSERT_FALSE(Close().IsWindowVisible());
    EXPECT_EQ(before, subscriptions.GetCount(goldCode));
}

TEST_F(CloseDialogEndToEnd, ALanguageSwitchRenamesTheDialogAndKeepsWhatWasTyped)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    // The dictionary names gold in every language.
    const sim::SymbolCatalog catalog;
    DictRecord record = sim::MakeDictRecord(*catalog.FindCode("XAUUSD"));
    CData::GetInstance()->GetDict().OnRecvDict(1, &record);
    const auto listedName = [&] {
        const int code = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD")->codeId;
        return trading::TradeShowNames(*CTradeData::GetInstance()).GetShowName(&code, "XAUUSD");
    };
    const auto showsProductRow = [&](const CString& name) {
        Close().Invalidate(TRUE);
        (void)gui::GrabWindow(Close());
        const auto& shown = Close().ShownTexts();
        return std::any_of(shown.begin(), shown.end(),
                           [&](const ShownText& text) { return text.text.Right(name.GetLength()) == name; });
    };
    windows->ClosePosition(row, false, row.openprice);
    Type(Close().SlippageEdit(), "25");
    const CString englishName = listedName();
    ASSERT_TRUE(showsProductRow(englishName));

    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
    windows->ApplyLanguage();
    const CString chineseName = listedName();
    ASSERT_NE(englishName, chineseName);
    CString text;
    Close().SlippageEdit().GetWindowText(text);
    EXPECT_EQ(CString(L"25"), text);
    Close().GetWindowText(text);
    EXPECT_EQ(trading::session::LangText(8440) + L" #" + CString(row.id.Get().c_str()), text);
    EXPECT_NE(CString(L"Close #") + CString(row.id.Get().c_str()), text);
    EXPECT_TRUE(showsProductRow(chineseName)) << "the product row kept the old language's name";
    CTextRes::GetInstance()->SetLangType(kEnglish);
}

// The quote sweep hands the trade windows the quotes of the products they show: the close dialog
// shows the product of the position it was opened on.
TEST_F(CloseDialogEndToEnd, ShowsTheProductOfThePositionItCloses)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    EXPECT_FALSE(windows->ShowsProduct("XAUUSD", 0));
    windows->ClosePosition(row, false, 0);
    EXPECT_TRUE(windows->ShowsProduct("XAUUSD", 0));
    EXPECT_FALSE(windows->ShowsProduct("EURUSD", 0));
}

// A euro-yen position's profit is yen converted into USD through USDJPY: a USDJPY quote that
// halves the rate doubles the profit the dialog shows, and the quote sweep hands the dialog that
// quote; EURUSD, its base currency's pair, is no part of it.
TEST_F(CloseDialogEndToEnd, TheProfitFollowsTheQuoteOfTheProfitCurrencysUsdPair)
{
    const YenCross codes = QuoteYenCross();
    ASSERT_FALSE(HasFailure());
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10, L"EURJPY");
    ASSERT_EQ(std::string("EURJPY"), row.code.Get());
    // Two yen above the open: 0.10 lots of 100,000 euros gain 20,000 yen, about 134.68 dollars.
    const float bid = static_cast<float>(row.openprice + 2.0);
    QuoteCode(codes.euroYen, bid, bid + 0.025f, true);
    windows->ClosePosition(row, false, row.openprice);
    ASSERT_TRUE(Close().IsWindowVisible());
    const double before = Close().CloseProfit();
    ASSERT_NEAR(20000 / 148.5, before, 0.05);

    EXPECT_TRUE(windows->ShowsProduct("USDJPY", codes.dollarYen));
    EXPECT_FALSE(windows->ShowsProduct("EURUSD", codes.euroDollar));
    QuoteCode(codes.dollarYen, 74.250f, 74.265f, true);
    EXPECT_NEAR(2 * before, Close().CloseProfit(), 0.05) << "the USDJPY quote left the profit as it was";
}

TEST_F(CloseDialogEndToEnd, NoPriceNoClose)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    // Another dialog of the session shows the position before any quote of it was kept.
    windows->CloseDialog().RefreshPositions(QuoteRecord{}, L"XAUUSD");
    windows->ClosePosition(row, false, 0);
    messages.clear();
    ClickOn(Close().SubmitButton());
    ASSERT_EQ(1u, messages.size());
    EXPECT_TRUE(Close().Wait().IsEditing());
    EXPECT_EQ(0, CloseLogLines(PositionId(row)));
}

// A position whose product has no symbol data, loaded after a position of a product with coarse lot
// figures: the dialog has its own starting lot figures (steps of 0.1, at least 0.05), none of the
// position before, and the close goes out at the price as quoted, not rounded to two decimals.
TEST_F(CloseDialogEndToEnd, AProductWithoutSymbolDataTakesNoFiguresOfThePositionBeforeAndNoRounding)
{
    const PXR9_CHICANG_INDENT goldRow = OpenPosition(1, 1.00);
    const TradeProductPtr gold = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(gold && gold->symbol);
    const PXR9_DATA_SYMBOL goldTerms = *gold->symbol;
    gold->symbol->minvolume = 0.5;
    gold->symbol->volumestep = 0.5;
    windows->ClosePosition(goldRow, false, goldRow.openprice);
    *gold->symbol = goldTerms;

    const auto platinum = std::make_shared<TradeProduct>();
    platinum->name = "XPTUSD";
    platinum->source = "XPT";
    PXR9_CHICANG_INDENT row;
    row.id.Set(L"777001");
    row.code.Set("XPTUSD");
    row.dir = 1;
    row.lots = 1.00;
    row.openprice = 950.0;
    row.product = platinum.get();
    std::vector<PXR9_DATA_ORDER> sent;
    session->onSend = [&](const PXR9_DATA_ORDER* order, const _st_Data2_Pos*, std::uint32_t) {
        if (order != nullptr)
            sent.push_back(*order);
    };
    windows->ClosePosition(row, false, 951.2345);
    messages.clear();
    Paste(Close().LotsEdit(), "0.30");
    ClickOn(Close().SubmitButton());
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(1u, sent.size());
    EXPECT_NEAR(0.30, sent[0].volume, 1e-9);
    EXPECT_DOUBLE_EQ(951.2345, sent[0].price) << "the bid as quoted";
}

struct CloseModeCase
{
    const char* name;
    int closeMode;
    bool immediate; // the panel's click on the closing price
    bool sends;
    bool rangeOn = false; // the positions panel's close-range switch
};

class CloseModes : public CloseDialogEndToEnd, public ::testing::WithParamInterface<CloseModeCase>
{};

// A quick close goes out at once; with the panel's close-range switch off it takes no slippage and
// leaves the stored band alone, with the switch on it takes the stored band.
TEST_P(CloseModes, QuickModesCloseAtOnceWithTheSlippageTheRangeSwitchAllows)
{
    const CloseModeCase& mode = GetParam();
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.20);
    const std::uint32_t id = PositionId(row);
    CTradeData* store = CTradeData::GetInstance();
    core::CreateDirectories(GetAppDir() + L"UserData/80001");
    CString file = GetAppDir() + L"UserData/80001/TradeSetting.ini";
    CString value;
    value.Format(L"%d", mode.closeMode);
    core::WriteProfileString(file, L"TradeSet", L"CloseMode", value);
    ASSERT_TRUE(store->LoadTradeSetting());
    ASSERT_EQ(mode.closeMode, store->m_tradeSettings.closeMode);
    WriteCloseBand(L"XAUUSD", L"40");
    // The trader sets the switch with the panel's button.
    if (windows->Panel().IsCloseRange() != mode.rangeOn)
        ClickOn(windows->Panel().CloseRangeButton());
    ASSERT_EQ(mode.rangeOn, windows->Panel().IsCloseRange());
    std::uint16_t range = 999;
    session->onSend = [&](const PXR9_DATA_ORDER* order, const _st_Data2_Pos*, std::uint32_t) { range = order->range; };

    // The trader's gesture on the position's row: a click (a double click in close mode 2) on its
    // closing price, or the row's menu.
    if (!mode.immediate)
        ChoosePositionMenuItem(id, tradelists::kClosePositionCommand);
    else
        UsePositionCell(id, tradelists::PositionsList::kClosePriceColumn,
                        mode.closeMode == 2 ? pxr9::testing::Gesture::DoubleClick : pxr9::testing::Gesture::Click);
    Settle();
    if (!mode.sends) {
        EXPECT_TRUE(Close().Wait().IsEditing());
        EXPECT_EQ(0, CloseLogLines(id));
        EXPECT_TRUE(BrokerHas(id));
        return;
    }
    ASSERT_TRUE(WaitFor([&] { return Close().Wait().IsResultShown(); }));
    EXPECT_TRUE(Close().Wait().IsSuccess());
    EXPECT_EQ(mode.rangeOn ? 40 : 0, range) << "the slippage of a quick close follows the range switch";
    EXPECT_TRUE(WaitFor([&] { return Closed(id); }));
    EXPECT_EQ(40, ReadCloseBand(L"XAUUSD")) << "the stored band is the user's, not the quick close's 0";
}

INSTANTIATE_TEST_SUITE_P(Modes, CloseModes,
                         ::testing::Values(CloseModeCase{"DialogMode", 0, true, false},
                                           CloseModeCase{"ClickMode", 1, true, true},
                                           CloseModeCase{"DoubleClickMode", 2, true, true},
                                           CloseModeCase{"ClickModeWithinTheRange", 1, true, true, true},
                                           CloseModeCase{"DoubleClickModeWithinTheRange", 2, true, true, true},
                                           CloseModeCase{"ClickModeFromTheMenu", 1, false, false}),
                         [](const ::testing::TestParamInfo<CloseModeCase>& info) {
                             return std::string(info.param.name);
                         });

// The product's own largest slippage (the broker gives 50 for gold) is where a close starts and
// what it may not exceed: 51 cannot be typed and is refused with the range when pasted; 50 typed
// closes the position. The dialog opens from the position's menu in the positions panel.
TEST_F(CloseDialogEndToEnd, TheSlippageIsBoundedByTheProductsLargest)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    ChoosePositionMenuItem(id, tradelists::kClosePositionCommand);
    ASSERT_TRUE(Close().IsWindowVisible());
    CString shown;
    Close().SlippageEdit().GetWindowText(shown);
    EXPECT_EQ(CString(L"50"), shown);
    const int before = OrderRequests();
    messages.clear();
    // The keys cannot go past gold's largest: the 1 of 51 is not taken.
    Type(Close().SlippageEdit(), "51");
    Close().SlippageEdit().GetWindowText(shown);
    EXPECT_EQ(CString(L"5"), shown);
    // A pasted 51 passes the key filter; the submit refuses it with the range.
    Paste(Close().SlippageEdit(), "51");
    ClickOn(Close().SubmitButton());
    ASSERT_EQ(1u, messages.size()) << "51 points are more than gold allows";
    EXPECT_NE(std::string::npos, messages[0].find("(0 50)")) << messages[0];
    EXPECT_TRUE(Close().Wait().IsEditing());
    Settle();
    EXPECT_EQ(before, OrderRequests());
    std::uint16_t range = 0;
    session->onSend = [&](const PXR9_DATA_ORDER* order, const _st_Data2_Pos*, std::uint32_t) { range = order->range; };
    Type(Close().SlippageEdit(), "50");
    SubmitAndWait();
    EXPECT_EQ(50, range);
    EXPECT_TRUE(WaitFor([&] { return Closed(id); }));
}

// A modification the broker refused while this dialog waits for its close: the order dialog's
// result-page button brings the waiting close dialog forward and goes back to editing.
TEST_F(CloseDialogEndToEnd, AFailedModificationWhileTheCloseWaitsBringsTheCloseDialogForward)
{
    CTradeData& store = *CTradeData::GetInstance();
    SendOrder({L"XAUUSD", 1, qkconnect::kOrderLimit, 0.02, 1990.0}, kRequestPendingOrder);
    ASSERT_TRUE(WaitFor([&] { return !store.Book().GetOrders().empty(); }));
    const PXR9_DATA_ORDER order = *store.Book().GetOrders().begin()->second;
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    windows->ClosePosition(row, false, row.openprice);
    Control("answers hold");
    ClickOn(Close().SubmitButton());
    ASSERT_TRUE(Close().Wait().IsWaiting());
    Close().ShowWindow(SW_HIDE);

    // The modification goes out and the broker refuses it.
    CDlgOdd& orderDialog = windows->OrderDialog();
    windows->ModifyOrder(order);
    gui::MessagePump::ProcessPending();
    ASSERT_TRUE(orderDialog.Model().IsModify());
    orderDialog.GetDlgItem(CDlgOdd::kPriceEditId)->SetWindowText(L"1980.00");
    ClickOn(orderDialog.SubmitButton());
    ASSERT_TRUE(orderDialog.IsWaiting());
    orderDialog.OnPendOrderSuccess(nullptr, 134, 1);
    ASSERT_EQ(kResultShown, orderDialog.Model().State());
    ASSERT_FALSE(orderDialog.Model().ResultOk());

    ClickOn(orderDialog.SubmitButton());
    EXPECT_TRUE(Close().IsWindowVisible()) << "the waiting close dialog came forward";
    EXPECT_EQ(kEditing, orderDialog.Model().State());
    Control("answers release");
    EXPECT_TRUE(WaitFor([&] { return !Close().Wait().IsWaiting(); }));
}

TEST_F(CloseDialogEndToEnd, AnAnswerAfterTheTimeOutShowsTheRealResultAndTheListsFollow)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->ClosePosition(row, false, row.openprice);
    Control("answers hold");
    ClickOn(Close().SubmitButton());
    ASSERT_TRUE(Close().Wait().IsWaiting());
    EXPECT_FALSE(Dialog().IsTradeDialogFree());
    Advance(61'000);
    ASSERT_TRUE(Close().Wait().IsTimedOut());
    EXPECT_TRUE(Close().ProgressButton().IsWindowVisible());
    EXPECT_TRUE(Dialog().IsTradeDialogFree()) << "a timed-out dialog blocks no other";

    Control("answers release");
    ASSERT_TRUE(WaitFor([&] { return !Close().Wait().IsTimedOut(); })) << "the late answer never arrived";
    EXPECT_TRUE(Close().Wait().IsSuccess()) << Close().Wait().Result();
    EXPECT_TRUE(WaitFor([&] { return Closed(id); }));
    EXPECT_TRUE(orders.Has("AddResponseMsg 0 5")) << "the trader was told";
    EXPECT_TRUE(WaitUntilStoreMatchesBroker().empty());
}

TEST_F(CloseDialogEndToEnd, ADialogHiddenWhileWaitingStillGetsItsAnswer)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->ClosePosition(row, false, row.openprice);
    Control("answers hold");
    ClickOn(Close().SubmitButton());
    ASSERT_TRUE(Close().Wait().IsWaiting());
    // The caption's close box: a press and a release over it.
    const CPoint box = Close().GetCloseRect().CenterPoint();
    const LPARAM at = MAKELPARAM(box.x, box.y);
    Close().SendMessage(WM_MOUSEMOVE, 0, at);
    Close().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Close().SendMessage(WM_LBUTTONUP, 0, at);
    ASSERT_FALSE(Close().IsWindowVisible());
    EXPECT_FALSE(Dialog().IsTradeDialogFree()) << "still waiting";

    Control("answers release");
    ASSERT_TRUE(WaitFor([&] { return Close().Wait().IsResultShown(); })) << "the answer was lost";
    EXPECT_TRUE(Close().Wait().IsSuccess());
    EXPECT_TRUE(Dialog().IsTradeDialogFree());
    EXPECT_TRUE(WaitFor([&] { return Closed(id); }));
}

TEST_F(CloseDialogEndToEnd, ASubmitPressedTwiceSendsOneClose)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->ClosePosition(row, false, row.openprice);
    const int before = OrderRequests();
    Control("answers hold");
    // Two clicks and Enter before anything is handled.
    ui::testing::Click(Close().SubmitButton(), 5, 5);
    ui::testing::Click(Close().SubmitButton(), 5, 5);
    QTest::keyClick(Close().LotsEdit().GetWidget(), Qt::Key_Return);
    gui::MessagePump::ProcessPending();
    Settle();
    EXPECT_EQ(before + 1, OrderRequests());
    EXPECT_EQ(1, CloseLogLines(id));
    Control("answers release");
    ASSERT_TRUE(WaitFor([&] { return Close().Wait().IsResultShown(); }));
    EXPECT_TRUE(WaitFor([&] { return Closed(id); }));
}

TEST_F(CloseDialogEndToEnd, ASubmitDuringAReconnectSendsNothing)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->ClosePosition(row, false, row.openprice);
    Control("trade drop");
    ASSERT_TRUE(WaitFor([&] { return Dialog().Channels().State(0) != trading::session::kChannelLoggedIn; }));
    messages.clear();
    ClickOn(Close().SubmitButton());
    EXPECT_EQ(1u, messages.size());
    EXPECT_TRUE(Close().Wait().IsEditing()) << "nothing waits for an answer";
    EXPECT_EQ(0, CloseLogLines(id)) << "nothing was registered or logged";
    EXPECT_TRUE(Dialog().IsTradeDialogFree());
}

TEST_F(CloseDialogEndToEnd, AnswersThatAreNotTheDialogsChangeNothing)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    windows->ClosePosition(row, false, row.openprice);
    // A failure for nothing sent, and a doubled answer after the real one.
    windows->OnCloseSuccess(nullptr, 134);
    EXPECT_TRUE(Close().Wait().IsEditing());
    Control("answers duplicate");
    SubmitAndWait();
    ASSERT_TRUE(Close().Wait().IsSuccess());
    Settle();
    windows->OnCloseSuccess(nullptr, 134);
    EXPECT_TRUE(Close().Wait().IsSuccess()) << "a stray failure after the result";
    EXPECT_FALSE(windows->CloseWaitingOrder().has_value());
}

TEST_F(CloseDialogEndToEnd, AServerRefusalShowsTheFailureAndTheSubmitButtonRetries)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    const std::uint32_t id = PositionId(row);
    windows->ClosePosition(row, false, row.openprice);
    // The terminal's price is 5.00 away from the broker's and no slippage is allowed.
    Quote(1995.00, 1995.50);
    Control("quote XAUUSD 2000.00 2000.50");
    Type(Close().SlippageEdit(), "0");
    SubmitAndWait();
    EXPECT_FALSE(Close().Wait().IsSuccess());
    EXPECT_NE(0, Close().Wait().Result());
    EXPECT_TRUE(BrokerHas(id));
    ClickOn(Close().SubmitButton());
    EXPECT_TRUE(Close().Wait().IsEditing()) << "back to the input with the position";
    EXPECT_TRUE(Close().LotsEdit().IsWindowVisible());
}

// Every answer the result page shows plays the close sound, a refusal too; the sound switch off
// silences it, and the messenger records the kind either way.
TEST_F(CloseDialogEndToEnd, EachAnswerPlaysTheCloseSoundOnlyWhileTheSwitchIsOn)
{
    TradeSoundRecorder recorder;
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.10);
    windows->ClosePosition(row, false, row.openprice);
    for (const int enabled : {1, 0}) {
        GetAppMessenger()->m_nSoundEnabled = enabled;
        GetAppMessenger()->m_nLastSoundKind = -1;
        recorder.sounds.clear();
        // The terminal's price is 5.00 away from the broker's and no slippage is allowed.
        Quote(1995.00, 1995.50);
        Control("quote XAUUSD 2000.00 2000.50");
        Type(Close().SlippageEdit(), "0");
        SubmitAndWait();
        ASSERT_FALSE(Close().Wait().IsSuccess());
        EXPECT_EQ(static_cast<int>(TradeSoundKind::PositionClosed), GetAppMessenger()->m_nLastSoundKind);
        EXPECT_EQ(enabled != 0 ? std::vector<std::string>{"deal_close.wav"} : std::vector<std::string>{},
                  recorder.Names())
            << "switch " << enabled;
        ClickOn(Close().SubmitButton()); // back to the input
        ASSERT_TRUE(Close().Wait().IsEditing());
    }
    GetAppMessenger()->m_nSoundEnabled = 1;
    Quote(2000.00, 2000.50);
    SubmitAndWait();
    ASSERT_TRUE(Close().Wait().IsSuccess()) << Close().Wait().Result();
    EXPECT_EQ(std::vector<std::string>{"deal_close.wav"}, recorder.Names());
}

} // namespace
} // namespace pxr9::orders::testing
