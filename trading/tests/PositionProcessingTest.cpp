// Position, order and deal commands: rows, margins, profits and totals, the answers to waiting
// windows, the deal notices and the trade summary file.

#include "DispatchTestSupport.h"

#include "marketdata/CodeKey.h"
#include "outside/qkconnect/CommandCodes.h"
#include "platform/core/CodePage.h"
#include "trading/PositionProcessor.h"

namespace pxr9::trading::testing {
namespace {

// Feeds broker commands through the dispatcher and checks what they leave in the store and which
// calls reach the windows. The fixture lists gold at 2010 before each test; Feed then runs a built
// command, the store holds the resulting rows, totals and deals, and peers records window calls as
// texts. Quotes take a separate path: StoreQuote only stores them, and a refresher call carries
// them to products, rows and totals. The deal tests at the end also watch output.txt in the
// sandbox folder.
class PositionProcessing : public DispatchFixture
{
protected:
    PositionProcessing()
    {
        gold = AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));
        // Equal buy and sell prices make the first profits independent of the side: a position
        // opened at 2000 is 10.00 up, or down for a sale.
        Price(gold, 2010, 2010);
    }

    // The position is taken by value, so setting the closed status leaves the caller's record as
    // it was.
    void Close(_st_Data2_Pos position, std::uint32_t sequence = 0)
    {
        // A close arrives as an ordinary position update; status 2 is what makes it one.
        position.Status = 2;
        Feed(MakeCommand(CMD_POSITION_UPDATE, position, sequence));
    }

    TradeProductPtr gold;
};

TEST_F(PositionProcessing, OpeningAddsRowMarginAndProfit)
{
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"XAUUSD", 1, 1.0, 2000)));
    const TradePositionRowPtr row = store.Book().GetPositionRow(L"1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->product, gold);
    EXPECT_DOUBLE_EQ(row->row.margin, 1000); // 1 lot at 1000 per lot
    EXPECT_DOUBLE_EQ(row->row.profit, 1000); // 10.00 up, contract 100
    EXPECT_DOUBLE_EQ(store.m_dMarginTotal, 1000);
    EXPECT_DOUBLE_EQ(store.m_dFloatingProfitTotal, 1000);
    ASSERT_TRUE(store.Book().GetProductInfo("XAUUSD"));
    EXPECT_DOUBLE_EQ(store.Book().GetProductInfo("XAUUSD")->buyLots, 1);
    EXPECT_TRUE(peers.Has("InsertChiCangList 1"));
    EXPECT_TRUE(peers.Has("UpdateTradeLines " + std::to_string(KeyToId("XAU")) + " 1 3 1"));
    EXPECT_TRUE(peers.Has("ReportUsageEvent Trade Buy 1"));
    EXPECT_EQ(store.Book().GetPositions().size(), 1u);
}

TEST_F(PositionProcessing, MarginRoundsLotsToHundredths)
{
    auto symbol = MakeSymbol(2, L"XAGUSD", L"XAG");
    symbol.margininit = 100000;
    Price(AddSymbol(symbol), 25, 25);
    // Lots are rounded before they are multiplied: 0.015 becomes 0.02, and 0.02 x 100000 = 2000.
    // Unrounded lots would give 1500.
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(2, L"XAGUSD", 2, 0.015, 25)));
    EXPECT_DOUBLE_EQ(store.Book().GetPositionRow(L"2")->row.margin, 2000);
}

TEST_F(PositionProcessing, ClosingTheLastPositionLeavesTotalsExactlyZero)
{
    // Uneven lots and prices, so that adding and subtracting them could leave a small
    // floating-point remainder in the totals.
    const auto first = MakePosition(1, L"XAUUSD", 1, 0.33, 2000.07);
    const auto second = MakePosition(2, L"XAUUSD", 2, 0.17, 2003.13);
    Feed(MakeCommand(CMD_POSITION_ADD, first));
    Feed(MakeCommand(CMD_POSITION_ADD, second));
    Close(first);
    // The second position is still open, so its margin must remain after the first close.
    EXPECT_NE(store.m_dMarginTotal, 0);
    Close(second);
    // Compared with EXPECT_EQ on purpose: after the last close a remainder such as 1e-13 would not
    // do.
    EXPECT_EQ(store.m_dMarginTotal, 0.0);
    EXPECT_EQ(store.m_dFloatingProfitTotal, 0.0);
    EXPECT_TRUE(store.Book().GetPositionRows().empty());
    EXPECT_TRUE(gold->positionRows.empty());
    EXPECT_FALSE(store.Book().GetProductInfo("XAUUSD"));
    EXPECT_TRUE(store.Book().GetPositions().empty());
    EXPECT_TRUE(peers.Has("RemoveChiCangList 2"));
    EXPECT_TRUE(peers.Has("ReportUsageEvent Trade Sell 1"));
}

TEST_F(PositionProcessing, ALateCloseOfAPositionWithoutARowChangesNoTotal)
{
    const auto kept = MakePosition(1, L"XAUUSD", 1, 0.01, 2000);
    const auto gone = MakePosition(2, L"XAUUSD", 1, 0.01, 2001); // dropped by a reload before its close
    Feed(MakeCommand(CMD_POSITION_ADD, kept));
    const double margin = store.m_dMarginTotal;
    const double profit = store.m_dFloatingProfitTotal;
    // The close names a position that was never added here, so it has no row and nothing of it was
    // counted.
    Close(gone);
    ASSERT_TRUE(store.Book().GetProductInfo("XAUUSD"));
    // Both positions are buys of 0.01 lots in the same product. Subtracting the late close would
    // bring the side to zero and drop the totals of the position that is still held.
    EXPECT_NEAR(store.Book().GetProductInfo("XAUUSD")->buyLots, 0.01, 1e-12);
    EXPECT_NEAR(store.Book().GetProductInfo("XAUUSD")->buyPriceTimesLots, 20, 1e-9);
    EXPECT_DOUBLE_EQ(store.m_dMarginTotal, margin);
    EXPECT_DOUBLE_EQ(store.m_dFloatingProfitTotal, profit);
    EXPECT_EQ(store.Book().GetPositionRows().size(), 1u);
}

TEST_F(PositionProcessing, ReplayingAStoredPositionCountsItOnce)
{
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"XAUUSD", 1, 1.0, 2000)));
    // The fill goes over the stored positions again. Position 1 already has its row, so its margin
    // stays 1000 and does not double to 2000.
    dispatcher.Positions().FillPositionsOnce();
    EXPECT_DOUBLE_EQ(store.m_dMarginTotal, 1000);
    EXPECT_DOUBLE_EQ(store.m_dFloatingProfitTotal, 1000);
    EXPECT_EQ(gold->positionRows.size(), 1u);
    EXPECT_DOUBLE_EQ(store.Book().GetProductInfo("XAUUSD")->buyLots, 1);
}

TEST_F(PositionProcessing, StopChangesProduceOneMessage)
{
    auto position = MakePosition(1, L"XAUUSD", 1, 1.0, 2000);
    position.takeprofit = 2100;
    Feed(MakeCommand(CMD_POSITION_ADD, position));
    // An update that repeats the same take profit must not produce a message.
    Feed(MakeCommand(CMD_POSITION_UPDATE, position, 0));
    position.takeprofit = 2100.0004; // equal at the symbol's digits
    Feed(MakeCommand(CMD_POSITION_UPDATE, position, 0));
    EXPECT_EQ(peers.Count("AddPositionStopsMsg"), 0);
    position.takeprofit = 2150;
    Feed(MakeCommand(CMD_POSITION_UPDATE, position, 12));
    // Of the three updates only the move from 2100 to 2150 is a visible change, hence one message.
    EXPECT_EQ(peers.Count("AddPositionStopsMsg"), 1);
    EXPECT_TRUE(peers.Has("AddPositionStopsMsg 1 1"));
    EXPECT_DOUBLE_EQ(store.Book().GetPositionRow(L"1")->row.takeprofit, 2150);
}

TEST_F(PositionProcessing, AnsweredStopRequestTellsTheDialogWhateverTheStatus)
{
    auto position = MakePosition(1, L"XAUUSD", 1, 1.0, 2000);
    position.stoploss = 1900;
    Feed(MakeCommand(CMD_POSITION_ADD, position));
    peers.stopDialogVisible = true;
    // The request number is the link: the update below carries 88 as its sequence and is thereby
    // known as the answer to a stop request.
    store.AddRequest({88, kRequestStopLevels});
    // Neither a close nor a plain open status; the dialog must be told all the same.
    position.Status = 6;
    // Going from 1900 to 0 removes the stop loss, which is reported with the cleared message
    // instead of the changed one.
    position.stoploss = 0;
    Feed(MakeCommand(CMD_POSITION_UPDATE, position, 88));
    EXPECT_TRUE(peers.Has("AddPositionStopsClearedMsg 1"));
    EXPECT_TRUE(peers.Has("OnSetSuccess position 0"));
    // The simple response that follows still finds the request, tells the trade messages and
    // forgets it.
    ASSERT_EQ(store.Requests().Find(88), kRequestStopLevels);
    qkconnect::SimpleResponseRecord response;
    response.command = CMD_POSITION_UPDATE;
    // The same number as the request; this response, not the position update before it, is what
    // ends the request.
    response.messageid = 88;
    Feed(MakeCommand(CMD_SIMPLE_RESPONSE, response));
    EXPECT_TRUE(peers.Has("AddResponseMsg 0 7"));
    EXPECT_EQ(store.Requests().Find(88), std::nullopt);
}

TEST_F(PositionProcessing, WaitingWindowsLearnTheirPosition)
{
    peers.orderDialogVisible = true;
    peers.orderWaiting = WaitingOrder{0, 1};
    peers.flashWaiting = WaitingOrder{0, 1};
    // One new position answers both waiting windows: the order dialog and the flash order each get
    // their own call.
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"XAUUSD", 1, 1.0, 2000)));
    EXPECT_TRUE(peers.Has("OnMarketOrderSuccess row 0"));
    EXPECT_TRUE(peers.Has("ShowDealResult row 0"));

    peers.closeDialogVisible = true;
    peers.closeWaiting = WaitingOrder{0, 1};
    Close(MakePosition(1, L"XAUUSD", 1, 1.0, 2000));
    EXPECT_TRUE(peers.Has("OnCloseSuccess position 0"));
}

TEST_F(PositionProcessing, QuotesRecomputeProfitsAndTheTotal)
{
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"XAUUSD", 1, 1.0, 2000)));
    const int code = KeyToId("XAU");
    DeliverDictionary({{code, u"XAU"}});
    StoreQuote(code, 2020, 2020);
    // Storing a quote leaves the products as they are; this call moves the price to the product
    // and works out the profit again: 20.00 up x 100 = 2000.
    dispatcher.Refresher().RefreshQuote(code);
    EXPECT_DOUBLE_EQ(store.Book().GetPositionRow(L"1")->row.profit, 2000);
    EXPECT_DOUBLE_EQ(store.m_dFloatingProfitTotal, 2000);
    EXPECT_DOUBLE_EQ(store.Book().GetProductInfo("XAUUSD")->buyProfit, 2000);
}

TEST_F(PositionProcessing, AStoredQuoteOfATradeCodeReachesItsProductPositionsAndWindows)
{
    Feed(MakeCommand(CMD_POSITION_ADD, MakePosition(1, L"XAUUSD", 1, 1.0, 2000)));
    const int code = KeyToId("XAU");
    DeliverDictionary({{code, u"XAU"}});
    // Different buy and sell prices show which one values a bought position: (2031 - 2000) x 100 =
    // 3100, where the buy price would give 3000.
    StoreQuote(code, 2030, 2031);
    // Opening the position recorded calls of its own; clearing them leaves only those of the
    // refresh.
    peers.calls.clear();
    dispatcher.Refresher().RefreshQuote(code);
    EXPECT_DOUBLE_EQ(gold->buyPrice, 2030);
    EXPECT_DOUBLE_EQ(gold->sellPrice, 2031);
    EXPECT_EQ(1, gold->quoteKnown);
    EXPECT_DOUBLE_EQ(store.Book().GetPositionRow(L"1")->row.profit, 3100); // 31.00 up at the sell price
    for (const std::string call : {"RefreshOrderQuote", "RefreshClosePositions", "RefreshStopQuote"})
        EXPECT_TRUE(peers.Has(call + " " + std::to_string(code))) << call;
    EXPECT_FALSE(peers.Has("RefreshChiCangList " + std::to_string(code)));
}

TEST_F(PositionProcessing, TheQuoteListQuotesOnlyProductsWithoutAQuoteAndRefreshesTheirRows)
{
    const int code = KeyToId("XAU");
    DeliverDictionary({{code, u"XAU"}});
    StoreQuote(code, 2040, 2041);
    // Marked as quoted, gold is skipped even though the store has a newer quote, so its price
    // stays 2010.
    gold->quoteKnown = 1;
    dispatcher.Refresher().QuoteUnquotedProducts();
    EXPECT_DOUBLE_EQ(gold->buyPrice, 2010);
    gold->quoteKnown = 0;
    dispatcher.Refresher().QuoteUnquotedProducts();
    EXPECT_DOUBLE_EQ(gold->buyPrice, 2040);
    // This path refreshes the position list rows, which a single quote refresh does not ask for.
    EXPECT_TRUE(peers.Has("RefreshChiCangList " + std::to_string(code)));
}

TEST_F(PositionProcessing, AQuoteOfACodeWithoutAProductOrAProductWithoutAQuoteChangesNothing)
{
    const int other = KeyToId("EUR");
    // The quote exists but no trade product uses this code, so there is nothing to update.
    StoreQuote(other, 1.1f, 1.2f);
    peers.calls.clear();
    dispatcher.Refresher().RefreshQuote(other);
    dispatcher.Refresher().RefreshQuote(KeyToId("XAU")); // no quote stored for gold
    dispatcher.Refresher().QuoteUnquotedProducts();      // the dictionary knows no code
    EXPECT_TRUE(peers.calls.empty());
    EXPECT_DOUBLE_EQ(gold->buyPrice, 2010);
}

TEST_F(PositionProcessing, OrderListKeepsActivePendingOrdersAndPages)
{
    // Only orders 1 and 2 are kept. Orders 3 and 5 drop out by their second value, 1 and 8, and
    // order 4 by its status 2; with order 6 of the next page that makes three.
    const std::vector<PXR9_DATA_ORDER> page = {MakeOrder(1, 2, 1), MakeOrder(2, 4, 3), MakeOrder(3, 1, 1),
                                               MakeOrder(4, 2, 2), MakeOrder(5, 8, 3)};
    // A page whose header starts with 0 is not the last, so the dispatcher asks for the next one
    // from 5, the number of orders received and not the number kept.
    Feed(MakeListCommand(CMD_ORDER_LIST, page, {0, 5, 6, 0}));
    Feed(MakeListCommand(CMD_ORDER_LIST, std::vector{MakeOrder(6, 4, 1)}, {1, 6, 6, 5}));
    EXPECT_EQ(store.Book().GetOrders().size(), 3u);
    EXPECT_TRUE(store.Book().GetOrder(6));
    // The full call list is compared, so the main window must be shown once, and only after the
    // last page.
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"GetOrderList 5001 5", "ShowMainWindow"}));
    EXPECT_TRUE(dispatcher.LoadState().ordersLoaded);
}

TEST_F(PositionProcessing, PositionListPagesStoreEveryPosition)
{
    Feed(MakeListCommand(CMD_POSITION_LIST, std::vector{MakePosition(1, L"XAUUSD", 1, 1, 2000)}, {0, 1, 2, 0}));
    // The header starts with 1, which ends the list: no further page is asked for and the main
    // window is shown.
    Feed(MakeListCommand(CMD_POSITION_LIST, std::vector{MakePosition(2, L"XAUUSD", 2, 1, 2000)}, {1, 2, 2, 1}));
    EXPECT_EQ(store.Book().GetPositions().size(), 2u);
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"GetPositionList 5001 1", "ShowMainWindow"}));
}

// ---------------------------------------------------------------------------------------------
// Deals

// Today's deal list keeps the broker's clock as the day-list time; before the broker told its time
// there is none to keep.
TEST_F(PositionProcessing, TodaysDealListKeepsTheBrokersTimeOfItsArrival)
{
    Feed(MakeListCommand(CMD_DEAL_TODAY_LIST, std::vector{MakeDeal(1, 10, 3)}, {1, 1, 1, 0}));
    EXPECT_EQ(store.m_nDayListTime, 0);
    Feed(MakeCommand(CMD_SERVER_GET_TIME, qkconnect::ServerTimeRecord{1'772'658'309}));
    // The time is taken when the list arrives, so the first list keeps 0 and only this one, after
    // the broker's time, gets a value.
    Feed(MakeListCommand(CMD_DEAL_TODAY_LIST, std::vector{MakeDeal(2, 10, 3)}, {1, 1, 1, 0}));
    EXPECT_EQ(store.m_nDayListTime, 1'772'658'309);
    // Ending the session resets the day-list time, so the next login does not start with an old
    // one.
    store.ClearSession();
    EXPECT_EQ(store.m_nDayListTime, 0);
}

TEST_F(PositionProcessing, DealsGoToTheirGridsAndSetTheBalance)
{
    RecordingWindow window;
    store.AddWnd(window.Handle());
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(1, 10, 3)));
    // A deal with reason 3 only produces its message: the exact list shows that no row went to the
    // day grids.
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"AddDealMsg 1"}));
    // Reason 8 is a close, so this deal goes to the grids of today's deals and of today's results
    // as well.
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(2, 10, 8)));
    EXPECT_TRUE(peers.Has("AddTodayDealRow 2"));
    EXPECT_TRUE(peers.Has("AddTodayWinRow 2"));
    EXPECT_DOUBLE_EQ(store.GetAccount().Balance, 12345.5);
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(2, 10, 8))); // known deal: no second notice
    EXPECT_EQ(peers.Count("AddDealMsg"), 2);
    Pump();
    // Two notices for three commands: the repeated deal must not announce an account change again.
    EXPECT_EQ(window.Notices(TDN_ACCOUNT_UPDATE).size(), 2u);
}

TEST_F(PositionProcessing, NoSummaryWithoutTheSwitchFile)
{
    peers.statusText = L"\u5E02\u4EF7\u5F00\u4ED3\u6210\u529F";
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(1, 10, 1)));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("output.txt")));
    // Without the switch file the status text is left standing; it is cleared only when a summary
    // has been written.
    EXPECT_FALSE(peers.statusText.IsEmpty());
}

TEST_F(PositionProcessing, MarketOpenSummaryWritesFourLinesToTheProgramFolder)
{
    // The presence of this file in the program folder switches the summary on.
    sandbox.Write("openoutput.txt", "");
    store.SetLoginAccount(L"8001");
    // The text comes first here and is held with its position id 10; the deal of that position
    // then releases it.
    dispatcher.Deals().SetLastTradeText(L"\u5E02\u4EF7\u5F00\u4ED3\u6210\u529F 1.00", 10, TradeTextKind::kMarketOpened);
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("output.txt"))) << "written before its deal";
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(1, 10, 1)));
    const std::wstring text = core::DecodeText(sandbox.Read("output.txt"), core::CodePage::Gbk);
    std::vector<std::wstring> lines;
    // A line counts only when a line break ends it, so the check for four lines also requires the
    // last one to be closed with \r\n.
    for (std::size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 4u);
    for (const std::wstring& line : lines)
        EXPECT_EQ(line.front(), L'[');
    EXPECT_NE(lines[0].find(L"\u5E02\u4EF7\u5F00\u4ED3\u6210\u529F 1.00"), std::wstring::npos);
    EXPECT_NE(lines[1].find(L"\"8001\""), std::wstring::npos);
    EXPECT_TRUE(peers.statusText.IsEmpty());
}

TEST_F(PositionProcessing, PartialCloseUpdatesTheCloseDialogWithoutASummaryLine)
{
    sandbox.Write("openoutput.txt", "");
    peers.closeDialogVisible = true;
    store.AddRequest({90, kRequestClosePosition});
    // The sequence 90 ties the deal to the close request, so the dialog shows it. Reason 128 marks
    // a partial close, which writes no summary.
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(3, 10, 128), 90));
    EXPECT_TRUE(peers.Has("ShowCloseDeal 3"));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("output.txt")));
}

// The summary has one writer, the last-trade text: a closing deal alone writes nothing, even with
// the close dialog showing its position.
TEST_F(PositionProcessing, AClosingDealWithoutTheCloseTextWritesNoSummary)
{
    sandbox.Write("openoutput.txt", "");
    peers.closeDialogVisible = true;
    // The position shown in the dialog is the one the deal closes, the case in which a second
    // writer would be most likely to act.
    peers.closePosition = MakePosition(10, L"XAUUSD", 1, 1.0, 2000);
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(3, 10, 8)));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("output.txt")));
}

// A success text belongs to its position's deal: one that comes after its deal (a close dialog
// hidden while its answer waited) is written at once, and a text waiting for its deal is never
// written by another position's deal.
TEST_F(PositionProcessing, ASuccessTextIsWrittenWithItsOwnDealOnly)
{
    sandbox.Write("openoutput.txt", "");
    const CString closed = L"\u5E73\u4ED3\u6210\u529F,10";
    // The deal arrives before its text: nothing is written yet, but the deal has to be remembered
    // so that the text can find it.
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(3, 10, 8)));
    ASSERT_FALSE(std::filesystem::exists(sandbox.Path("output.txt")));
    dispatcher.Deals().SetLastTradeText(closed, 10, TradeTextKind::kPositionClosed);
    // Reads the file anew at each call, since the test deletes it and has it written again.
    const auto summary = [&] { return CString(core::DecodeText(sandbox.Read("output.txt"), core::CodePage::Gbk)); };
    EXPECT_GE(summary().Find(closed), 0) << "the close's deal had come: written at once";
    EXPECT_TRUE(peers.statusText.IsEmpty());

    // Removed so that the next check for the file shows a new write and not the old summary.
    std::filesystem::remove(sandbox.Path("output.txt"));
    // The close text was used up by the write above, so a later deal of position 11 must find
    // nothing to write.
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(4, 11, 1)));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("output.txt"))) << "another deal wrote a stale summary";

    const CString opened = L"\u5E02\u4EF7\u5F00\u4ED3\u6210\u529F,20";
    dispatcher.Deals().SetLastTradeText(opened, 20, TradeTextKind::kMarketOpened);
    // Position 21 is not the one the text waits for; the text must survive this deal unwritten.
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(5, 21, 1)));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("output.txt"))) << "written for another position's deal";
    // The deal of position 20 releases the waiting text, which shows that the deal before it did
    // not discard it.
    Feed(MakeCommand(CMD_DEAL_ADD, MakeDeal(6, 20, 1)));
    EXPECT_GE(summary().Find(opened), 0);
}

} // namespace
} // namespace pxr9::trading::testing
