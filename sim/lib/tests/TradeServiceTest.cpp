// End-to-end: the gateway session library against the broker's trade service, over loopback.

#include "sim/lib/tests/TradeServiceFixture.h"

#include "outside/qkconnect/FixedText.h"
#include "outside/qkconnect/QkConSessionHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

namespace pxr9::sim::testing {
namespace {

using namespace qkconnect;

// Far below the smallest price step used here, 0.00001, so it absorbs rounding but not a wrong
// price.
constexpr double kPriceEpsilon = 1e-9;

using TradeServiceTest = TradeServiceFixture;

TEST_F(TradeServiceTest, LoginAnswersWithTheUserAndTheAccount)
{
    // The fixture's Login connects the trade channel first and returns the newest login answer, so
    // the default account and password are used here.
    const PXR9_USERLOGININFO info = Login();

    EXPECT_EQ(0, info.result);
    EXPECT_EQ(kDemoUser, info.user.GetID());
    EXPECT_EQ(L"80001", ReadFixedText(info.user.m_szLogin, sizeof info.user.m_szLogin));
    EXPECT_EQ(static_cast<std::int32_t>(kDemoAccount), info.user.m_nLoginAccountID);
    EXPECT_EQ(kDemoAccount, info.account.GetID());
    EXPECT_EQ(1u, info.account.GetGroupID());
    EXPECT_DOUBLE_EQ(10000.0, info.account.GetBalance());
    // The token is compared by its length alone, as its content is not fixed by the test.
    EXPECT_EQ(32u, ReadFixedText(info.szToken, sizeof info.szToken).size());
}

TEST_F(TradeServiceTest, LoginIsRefusedForWrongCredentials)
{
    struct Case
    {
        const wchar_t* account;
        const wchar_t* password;
        std::uint32_t company;
        int result;
    };
    // An unknown account gets the same result as a wrong password, while a wrong company and a
    // disabled account have codes of their own.
    const Case cases[] = {
        {L"80001", L"wrong", 1, kResultBadPassword},
        {L"77777", L"123456", 1, kResultBadPassword},
        {L"80001", L"123456", 2, 17}, // another company's account
        {L"80009", L"123456", 1, 36}, // disabled account
    };
    for (const Case& c : cases) {
        // Each round connects the trade channel again on the same session. Login waits for events
        // after the count it took at its start, so an answer from an earlier round cannot be
        // mistaken for this one.
        const PXR9_USERLOGININFO info = Login(c.account, c.password, c.company);
        EXPECT_EQ(c.result, info.result) << "account " << c.account;
        // A refused login must not hand out account data, so the account id stays 0.
        EXPECT_EQ(0u, info.account.GetID());
    }
}

TEST_F(TradeServiceTest, LoginInfoBringsTheAccountGroupAndListVersions)
{
    ASSERT_EQ(0, Login().result);
    // The login answer alone does not bring these records. This call asks for them, and the waits
    // below take them one by one.
    m_session->InitLoginInfo();

    const auto info = m_recorder.WaitForCommand<CUserLoginInfoAckCmd>(CMD_USER_LOGIN_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(kDemoAccount, info->Data().account.GetID());
    const auto accounts = m_recorder.WaitForCommand<CUserAccountListAckCmd>(CMD_USER_ACCOUNT_LIST);
    ASSERT_TRUE(accounts);
    std::vector<PXR9_ACCOUNT_INFO> list;
    // GetList unpacks the records from the command's body and reports whether that worked, so its
    // result is checked before the list is used.
    ASSERT_TRUE(accounts->GetList(list));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(kDemoAccount, list[0].AccID);
    const auto group = m_recorder.WaitForCommand<CGroupGetAckCmd>(CMD_GROUP_GET);
    ASSERT_TRUE(group);
    EXPECT_EQ(L"demo-fx", group->Data().name.Get());
    EXPECT_EQ(L"USD", group->Data().currency.Get());
    const auto versions = m_recorder.WaitForCommand<CGroupListVersionAckCmd>(CMD_GROUP_LIST_VERSION);
    ASSERT_TRUE(versions);
    PXR9_GROUP_LIST_VERSION_ITEM item;
    ASSERT_TRUE(versions->GetListVersionInfo(item));
    EXPECT_EQ(1, item.symbollistid);
    // The value itself is not fixed here. The engine tests show that it changes when the broker
    // renames a symbol.
    EXPECT_NE(0u, item.symbollistversion);
    const auto levels = m_recorder.WaitForCommand<CSymbolListMarginLevelAckCmd>(CMD_SYMBOL_MARGIN_LEVEL_LIST);
    ASSERT_TRUE(levels);
    EXPECT_EQ(6u, levels->GetAll());
}

TEST_F(TradeServiceTest, GroupSymbolListArrivesInPagesThatMergeIntoThePageBuffer)
{
    LoginAndLoad();
    // The page buffer is static and shared by the whole process, so pages left by an earlier load
    // would be merged into this one. It is cleared again at the end for the same reason.
    CGroupSymbolListAckCmd::ResetBuf();
    std::uint32_t offset = 0;
    int pages = 0;
    for (;;) {
        // Each request starts at the offset the page before it returned, and the loop ends at the
        // page marked as finished.
        m_session->GetGroupSymbolList(0, 1, offset);
        auto page = m_recorder.WaitForCommand<CGroupSymbolListAckCmd>(CMD_GROUP_SYMBOL_LIST);
        ASSERT_TRUE(page);
        ++pages;
        EXPECT_EQ(offset, page->GetStart());
        // Depack adds this page to the static buffer, so it has to run once for each page, in
        // order.
        ASSERT_TRUE(page->Depack());
        offset = page->GetOffset();
        if (page->GetFinished() != 0)
            break;
    }
    const std::size_t symbols = m_broker->Symbols().All().size();
    // Pages hold five symbols and the division rounds up: 11 symbols give (11 + 4) / 5 = 3 pages,
    // the last with one symbol.
    EXPECT_EQ(static_cast<int>((symbols + 4) / 5), pages);
    // The list is complete when the number received equals the number announced.
    EXPECT_EQ(symbols, CGroupSymbolListAckCmd::m_s_uRevSize);
    EXPECT_EQ(symbols, CGroupSymbolListAckCmd::m_s_uAllSize);

    // The merged buffer has the layout of one large answer, so an empty command can decode it and
    // list every symbol at once.
    CGroupSymbolListAckCmd stored;
    ASSERT_TRUE(stored.DecodeEx(CGroupSymbolListAckCmd::m_s_pList));
    std::vector<PXR9_DATA_SYMBOL> list;
    ASSERT_TRUE(stored.GetList(list));
    ASSERT_EQ(symbols, list.size());
    EXPECT_EQ(L"XAUUSD", list[0].name.Get());
    EXPECT_EQ(L"101", list[0].source.Get());
    EXPECT_EQ(1u, list[0].groupid);
    EXPECT_EQ(100u, list[0].contractsize);
    EXPECT_EQ((std::vector<double>{0.01, 0.1, 0.5, 1.0, 5.0}), list[0].volumes.Get());
    CGroupSymbolListAckCmd::ResetBuf();
}

TEST_F(TradeServiceTest, TradeTimeListArrivesInItsOwnLargerPagesEachRecordOnce)
{
    LoginAndLoad();
    const std::size_t pageSize = InProcessTradeService::TestOptions().tradeTimePageSize;
    // If both page sizes were equal, the test could not tell which of them the trade times use.
    ASSERT_GT(pageSize, InProcessTradeService::TestOptions().pageSize);
    std::vector<std::uint32_t> ids;
    int pages = 0;
    for (std::uint32_t offset = 0;;) {
        m_session->GetGroupTradeTimeList(0, 1, offset);
        const auto page = m_recorder.WaitForCommand<CGroupTradeTimeListAckCmd>(CMD_GROUP_TRADETIME_LIST);
        ASSERT_TRUE(page);
        ++pages;
        EXPECT_EQ(offset, page->GetStart());
        for (const PXR9_TRADETIME_INFO& record : page->Records())
            ids.push_back(record.id);
        offset = page->GetOffset();
        if (page->GetFinished() != 0)
            break;
        // The last page may be shorter, so the size is checked after the finished page has left
        // the loop.
        EXPECT_EQ(pageSize, page->Records().size());
    }
    const std::size_t records = m_broker->Symbols().All().size() * 7; // a week per symbol
    // Rounds up as the symbol pages do: with 10 records a page, 21 records give (21 + 9) / 10 = 3
    // pages.
    EXPECT_EQ(static_cast<int>((records + pageSize - 1) / pageSize), pages);
    ASSERT_EQ(records, ids.size());
    // Ids that run from 1 without a gap show that no record was lost or repeated at a page
    // boundary.
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(i + 1, ids[i]) << i;
}

TEST_F(TradeServiceTest, MarketOrderFillsAtTheAskAndReportsOrderPositionDealAndAccount)
{
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    PXR9_DATA_ORDER order = Order(L"XAUUSD", 1, kOrderMarket, 1.0, 2000.35, 257);
    // The price sent equals the ask, so the order is within its range of 10 points, 0.10 at two
    // digits.
    order.range = 10;
    m_session->PendOrder(0, order);

    const auto added = m_recorder.WaitForCommand<CPendOrderAckCmd>(CMD_ORDER_ADD);
    ASSERT_TRUE(added);
    // The request number comes back three times: as the sequence of the frame, in the order and as
    // the message id of the response. A client can match any of them to its request.
    EXPECT_EQ(257u, added->GetSequence());
    EXPECT_EQ(kOrderFilled, added->Data().status);
    EXPECT_NEAR(2000.35, added->Data().price, kPriceEpsilon);
    EXPECT_EQ(257u, added->Data().requestid);
    const auto response = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
    ASSERT_TRUE(response);
    EXPECT_EQ(CMD_ORDER_ADD, response->Data().command);
    EXPECT_EQ(0, response->Data().result);
    EXPECT_EQ(257u, response->Data().messageid);
    EXPECT_EQ(added->Data().id, response->Data().id);
    const auto position = m_recorder.WaitForCommand<CPosAddAckCmd>(CMD_POSITION_ADD);
    ASSERT_TRUE(position);
    // The order, the position and the deal are tied together by the position id.
    EXPECT_EQ(added->Data().posid, position->Data().posid);
    EXPECT_EQ(kDemoAccount, position->Data().accountid);
    EXPECT_NEAR(1.0, position->Data().volume, kPriceEpsilon);
    EXPECT_NEAR(2000.35, position->Data().price, kPriceEpsilon);
    // One lot costs 10.00 in commission, kept as a negative amount on the position.
    EXPECT_DOUBLE_EQ(-10.0, position->Data().commission);
    EXPECT_EQ(L"XAUUSD", position->Data().symbol.Get());
    const auto deal = m_recorder.WaitForCommand<CDealAddAckCmd>(CMD_DEAL_ADD);
    ASSERT_TRUE(deal);
    EXPECT_EQ(position->Data().posid, deal->Data().posid);
    EXPECT_EQ(kDealOpenMarket, deal->Data().Reason);
    const auto account = m_recorder.WaitForCommand<CAccountUpdateAckCmd>(CMD_ACCOUNT_UPDATE);
    ASSERT_TRUE(account);
    // Opening does not touch the balance. The commission and the floating loss show in the equity
    // alone: 0.35 on 100 ounces is 35.00, which with the commission leaves 9955.00.
    EXPECT_DOUBLE_EQ(10000.0, account->Data().Balance);
    EXPECT_DOUBLE_EQ(1000.0, account->Data().Margin);
    // Bought at the ask, valued at the bid: the spread and the commission are lost at once.
    EXPECT_DOUBLE_EQ(10000.0 - 35.0 - 10.0, account->Data().Equity);
}

TEST_F(TradeServiceTest, AccountFiguresFollowTheQuotes)
{
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    // OpenPosition returns after the account update has arrived, so the quote set next cannot
    // affect the fill.
    OpenPosition(L"XAUUSD", 1, 1.0, 2000.35, 300);
    SetQuote("XAUUSD", 2010.35, 2010.70);

    AccountFigures figures;
    // The task fills a local variable by reference, so this relies on Run returning after the task
    // is done.
    OnService([&](TradeService& service) { figures = service.Figures(kDemoAccount); });
    EXPECT_DOUBLE_EQ(10000.0, figures.balance);
    // The bid rose 10.00 above the opening price, which is 1000.00 on 100 ounces. The equity is
    // 10990.00, less 1000.00 of margin leaves 9990.00 free, and 10990 / 1000 is a level of 1099
    // percent.
    EXPECT_DOUBLE_EQ(10000.0 + 1000.0 - 10.0, figures.equity);
    EXPECT_DOUBLE_EQ(1000.0, figures.margin);
    EXPECT_DOUBLE_EQ(9990.0, figures.freeMargin);
    EXPECT_DOUBLE_EQ(1099.0, figures.marginLevel);

    m_session->GetPositionList(0, kDemoAccount, 0);
    const auto positions = m_recorder.WaitForCommand<CPosListAckCmd>(CMD_POSITION_LIST);
    ASSERT_TRUE(positions);
    std::vector<_st_Data2_Pos> list;
    ASSERT_TRUE(positions->GetPosList(list));
    ASSERT_EQ(1u, list.size());
    EXPECT_DOUBLE_EQ(1000.0, list[0].profit);
    // A buy would close at the bid, so the bid is its current closing price.
    EXPECT_NEAR(2010.35, list[0].closeprice, kPriceEpsilon);
}

TEST_F(TradeServiceTest, MarketOrderOutsideItsSlippageIsRefusedWithItsRequestNumber)
{
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    PXR9_DATA_ORDER order = Order(L"XAUUSD", 1, kOrderMarket, 1.0, 2000.00, 258);
    order.range = 10; // 0.10 at two digits; the ask is 0.35 away
    m_session->PendOrder(0, order);

    const auto response = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
    ASSERT_TRUE(response);
    EXPECT_EQ(kResultPriceChanged, response->Data().result);
    EXPECT_EQ(258u, response->Data().messageid);
    // The list serves as a marker too: once it is answered, an order notice sent before it would
    // have arrived, so looking for one afterwards is meaningful.
    m_session->GetPositionList(0, kDemoAccount, 0);
    const auto positions = m_recorder.WaitForCommand<CPosListAckCmd>(CMD_POSITION_LIST);
    ASSERT_TRUE(positions);
    EXPECT_EQ(0u, positions->GetAll());
    const std::vector<std::uint16_t> others = m_recorder.PendingCodes();
    // A refused order gets its response and no order record.
    EXPECT_EQ(others.end(), std::find(others.begin(), others.end(), CMD_ORDER_ADD));
}

TEST_F(TradeServiceTest, PendingOrderIsPlacedModifiedAndTriggered)
{
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    // The buy limit is well below the ask of 2000.35, so it is placed and not filled.
    m_session->PendOrder(0, Order(L"XAUUSD", 1, kOrderLimit, 0.5, 1990.00, 260));
    const auto placed = m_recorder.WaitForCommand<CPendOrderAckCmd>(CMD_ORDER_ADD);
    ASSERT_TRUE(placed);
    EXPECT_EQ(kOrderPlaced, placed->Data().status);
    ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SIMPLE_RESPONSE));

    // The copy keeps the broker's order id, which names the order to change. The new request
    // number separates this answer from the first.
    PXR9_DATA_ORDER modify = placed->Data();
    modify.price = 1995.00;
    modify.requestid = 261;
    m_session->UpdateOrder(modify);
    const auto changed = m_recorder.WaitForCommand<COrdersUpdateAckCmd>(CMD_ORDER_UPDATE);
    ASSERT_TRUE(changed);
    EXPECT_EQ(kOrderChanged, changed->Data().status);
    EXPECT_NEAR(1995.00, changed->Data().price, kPriceEpsilon);
    const auto modified = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
    ASSERT_TRUE(modified);
    EXPECT_EQ(CMD_ORDER_UPDATE, modified->Data().command);
    EXPECT_EQ(261u, modified->Data().messageid);

    // The ask of 1996.35 is still above the limit of 1995.00. A fill at this quote would be caught
    // by the price check below.
    SetQuote("XAUUSD", 1996.00, 1996.35); // not yet
    // The ask is now 1994.95 and reaches the limit. The fill takes the ask, which is better for
    // the buyer than the limit price.
    SetQuote("XAUUSD", 1994.60, 1994.95);
    const auto filled = m_recorder.WaitForCommand<COrdersUpdateAckCmd>(CMD_ORDER_UPDATE);
    ASSERT_TRUE(filled);
    EXPECT_EQ(kOrderFilled, filled->Data().status);
    // The fill is an update of the order already placed, not a new order.
    EXPECT_EQ(placed->Data().id, filled->Data().id);
    const auto position = m_recorder.WaitForCommand<CPosAddAckCmd>(CMD_POSITION_ADD);
    ASSERT_TRUE(position);
    EXPECT_EQ(filled->Data().posid, position->Data().posid);
    EXPECT_NEAR(1994.95, position->Data().price, kPriceEpsilon);
    const auto deal = m_recorder.WaitForCommand<CDealAddAckCmd>(CMD_DEAL_ADD);
    ASSERT_TRUE(deal);
    // The reason tells a position opened by a pending order from one opened at the market.
    EXPECT_EQ(kDealOpenPending, deal->Data().Reason);
    m_session->GetOrderList(0, kDemoAccount, 0);
    const auto orders = m_recorder.WaitForCommand<COrderListAckCmd>(CMD_ORDER_LIST);
    ASSERT_TRUE(orders);
    EXPECT_EQ(0u, orders->GetAll());
}

TEST_F(TradeServiceTest, PendingOrderIsCancelled)
{
    LoginAndLoad();
    SetQuote("EURUSD", 1.09000, 1.09012);
    // A sell stop waits below the bid. At 1.09000 against 1.08500 it is not triggered.
    m_session->PendOrder(0, Order(L"EURUSD", 2, kOrderStop, 0.1, 1.08500, 270));
    const auto placed = m_recorder.WaitForCommand<CPendOrderAckCmd>(CMD_ORDER_ADD);
    ASSERT_TRUE(placed);
    ASSERT_EQ(kOrderPlaced, placed->Data().status);

    // The request number 271 is new, and the response carries it back in its message id.
    m_session->CancelOrder(placed->Data().id, kDemoAccount, 271, 1);
    const auto cancelled = m_recorder.WaitForCommand<COrderCancelAckCmd>(CMD_ORDER_CANCEL);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(0u, cancelled->Data().code);
    PXR9_DATA_ORDER detail;
    ASSERT_TRUE(cancelled->GetOrderInfo(detail));
    EXPECT_EQ(kOrderCancelled, detail.status);
    const auto response = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
    ASSERT_TRUE(response);
    EXPECT_EQ(CMD_ORDER_CANCEL, response->Data().command);
    EXPECT_EQ(271u, response->Data().messageid);

    // The order is gone, so cancelling it again is refused with a response that names the missing
    // order.
    m_session->CancelOrder(placed->Data().id, kDemoAccount, 272, 1);
    const auto again = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
    ASSERT_TRUE(again);
    EXPECT_EQ(kResultNoSuchOrder, again->Data().result);
}

TEST_F(TradeServiceTest, StopLossAndTakeProfitAreSetAndTriggered)
{
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    const _st_Data2_Pos first = OpenPosition(L"XAUUSD", 1, 1.0, 2000.35, 280);
    // The sell opens a position of its own beside the buy and does not reduce it.
    const _st_Data2_Pos second = OpenPosition(L"XAUUSD", 2, 1.0, 2000.00, 281);

    // Starting from the broker's record keeps the position id and all other fields, so the update
    // changes the stops alone.
    _st_Data2_Pos stops = first;
    stops.stoploss = 1990.00;
    stops.takeprofit = 2010.00;
    m_session->UpdatePosition(stops, 282);
    const auto updated = m_recorder.WaitForCommand<CPosUpdateAckCmd>(CMD_POSITION_UPDATE);
    ASSERT_TRUE(updated);
    EXPECT_EQ(282u, updated->GetSequence());
    EXPECT_NEAR(1990.00, updated->Data().stoploss, kPriceEpsilon);
    const auto response = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
    ASSERT_TRUE(response);
    EXPECT_EQ(CMD_POSITION_UPDATE, response->Data().command);
    EXPECT_EQ(282u, response->Data().messageid);

    stops = second;
    stops.stoploss = 2010.00;
    m_session->UpdatePosition(stops, 283);
    // Takes this update out of the way, so the position updates read after the quote change belong
    // to the closes.
    ASSERT_TRUE(m_recorder.WaitForCommand(CMD_POSITION_UPDATE));

    // The buy closes at its take-profit (bid 2010.05), the sell at its stop-loss (ask 2010.40).
    SetQuote("XAUUSD", 2010.05, 2010.40);
    // The two closes are read as pairs of a deal and a position update, the buy's first because it
    // was opened first.
    const auto firstDeal = m_recorder.WaitForCommand<CDealAddAckCmd>(CMD_DEAL_ADD);
    const auto firstClosed = m_recorder.WaitForCommand<CPosUpdateAckCmd>(CMD_POSITION_UPDATE);
    const auto secondDeal = m_recorder.WaitForCommand<CDealAddAckCmd>(CMD_DEAL_ADD);
    const auto secondClosed = m_recorder.WaitForCommand<CPosUpdateAckCmd>(CMD_POSITION_UPDATE);
    ASSERT_TRUE(firstDeal && firstClosed && secondDeal && secondClosed);
    EXPECT_EQ(kDealCloseByTakeProfit, firstDeal->Data().Reason);
    // (2010.05 - 2000.35) * 100 ounces is 970.00, while the sell loses (2010.40 - 2000.00) * 100 =
    // 1040.00. Each side closes at the quote that triggered it, not at the stop or take-profit
    // level.
    EXPECT_DOUBLE_EQ(970.0, firstDeal->Data().Profit);
    EXPECT_EQ(kPositionClosed, firstClosed->Data().Status);
    EXPECT_EQ(kDealCloseByStopLoss, secondDeal->Data().Reason);
    EXPECT_DOUBLE_EQ(-1040.0, secondDeal->Data().Profit);
    EXPECT_EQ(kPositionClosed, secondClosed->Data().Status);
    const auto account = m_recorder.WaitForCommand<CAccountUpdateAckCmd>(CMD_ACCOUNT_UPDATE);
    ASSERT_TRUE(account);
    // The account update holds both closes. Each position paid 10.00 in commission, which reaches
    // the balance when it closes, so 9910.00 remains.
    EXPECT_DOUBLE_EQ(10000.0 + 970.0 - 1040.0 - 20.0, account->Data().Balance);
    EXPECT_DOUBLE_EQ(0.0, account->Data().Margin);
}

TEST_F(TradeServiceTest, PartialCloseLeavesTheRestOpen)
{
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    const _st_Data2_Pos position = OpenPosition(L"XAUUSD", 1, 1.0, 2000.35, 290);
    SetQuote("XAUUSD", 2005.35, 2005.70);

    // A close is sent as an order in the opposite direction that names the position. The 0.4 is
    // less than the one lot held, so the position survives with the rest.
    PXR9_DATA_ORDER close = Order(L"XAUUSD", 2, kOrderClose, 0.4, 2005.35, 291);
    close.id = position.posid;
    close.refid = position.posid;
    close.posid = position.posid;
    close.range = 10;
    m_session->PendOrder(0, close);

    const auto order = m_recorder.WaitForCommand<CPendOrderAckCmd>(CMD_ORDER_ADD);
    ASSERT_TRUE(order);
    EXPECT_EQ(kOrderClose, order->Data().type);
    EXPECT_EQ(position.posid, order->Data().posid);
    const auto deal = m_recorder.WaitForCommand<CDealAddAckCmd>(CMD_DEAL_ADD);
    ASSERT_TRUE(deal);
    EXPECT_EQ(291u, deal->GetSequence());
    EXPECT_EQ(kDealCloseByClient, deal->Data().Reason) << "a client's partial close is a client's close";
    EXPECT_NEAR(0.4, deal->Data().volume, kPriceEpsilon);
    // The price rose by 5.00, which on 0.4 of 100 ounces is 200.00.
    EXPECT_DOUBLE_EQ(200.0, deal->Data().Profit);
    // The commission is split with the volume: 4.00 goes with the closed part and 6.00 stays on
    // the rest.
    EXPECT_DOUBLE_EQ(-4.0, deal->Data().Commission);
    // The deal also carries the balance after it, 10196.00, the same figure the account update
    // reports.
    EXPECT_DOUBLE_EQ(10000.0 + 200.0 - 4.0, deal->Data().ADst);
    const auto rest = m_recorder.WaitForCommand<CPosUpdateAckCmd>(CMD_POSITION_UPDATE);
    ASSERT_TRUE(rest);
    EXPECT_EQ(kPositionOpen, rest->Data().Status);
    EXPECT_NEAR(0.6, rest->Data().volume, kPriceEpsilon);
    EXPECT_DOUBLE_EQ(-6.0, rest->Data().commission);
    const auto account = m_recorder.WaitForCommand<CAccountUpdateAckCmd>(CMD_ACCOUNT_UPDATE);
    ASSERT_TRUE(account);
    EXPECT_DOUBLE_EQ(10196.0, account->Data().Balance);
    // The margin shrinks with the volume, from 1000.00 for the full lot to 600.00.
    EXPECT_DOUBLE_EQ(600.0, account->Data().Margin);
}

TEST_F(TradeServiceTest, SeededBookIsListedAtTheLogin)
{
    // The book is filled before the login, with seven positions and six pending orders, so
    // everything in it has to come from the lists and not from notices.
    OnService([](TradeService& service) { service.SeedBook(kDemoAccount, 7, 6); });
    LoginAndLoad();
    std::vector<_st_Data2_Pos> positions;
    for (std::uint32_t offset = 0;;) {
        m_session->GetPositionList(0, kDemoAccount, offset);
        const auto page = m_recorder.WaitForCommand<CPosListAckCmd>(CMD_POSITION_LIST);
        ASSERT_TRUE(page);
        std::vector<_st_Data2_Pos> records;
        ASSERT_TRUE(page->GetPosList(records));
        positions.insert(positions.end(), records.begin(), records.end());
        // The offset is taken from the page while more is to come, so the next request continues
        // where this one ended.
        if (page->GetFinished() != 0)
            break;
        offset = page->GetOffset();
    }
    EXPECT_EQ(7u, positions.size());
    m_session->GetOrderList(0, kDemoAccount, 0);
    const auto orders = m_recorder.WaitForCommand<COrderListAckCmd>(CMD_ORDER_LIST);
    ASSERT_TRUE(orders);
    // This is the total the answer announces, so the one request is enough to count the orders.
    EXPECT_EQ(6u, orders->GetAll());
    AccountFigures figures;
    OnService([&](TradeService& service) { figures = service.Figures(kDemoAccount); });
    EXPECT_GT(figures.margin, 0.0);
}

TEST_F(TradeServiceTest, DelayedOrderAnswerArrivesAfterTheClientsTimeOut)
{
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    // The delay runs on the clock the test drives, so the 61 seconds cost no real time.
    OnService([](TradeService& service) { service.SetOrderAnswerDelay(std::chrono::seconds(61)); });
    PXR9_DATA_ORDER order = Order(L"XAUUSD", 1, kOrderMarket, 1.0, 0, 300);
    m_session->PendOrder(0, order);
    // A request sent after the order is answered first: the order's answer is held back.
    m_session->GetServerTime(0);
    ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_GET_TIME));
    // The time request was sent after the order. With its answer here and no order record pending,
    // the order's answer is shown to be held back and not just slow.
    const std::vector<std::uint16_t> early = m_recorder.PendingCodes();
    EXPECT_EQ(early.end(), std::find(early.begin(), early.end(), CMD_ORDER_ADD));

    // In milliseconds: this moves the clock by exactly the delay, which makes the answer due.
    m_clock.Advance(61'000);
    const auto added = m_recorder.WaitForCommand<CPendOrderAckCmd>(CMD_ORDER_ADD);
    ASSERT_TRUE(added);
    EXPECT_EQ(300u, added->GetSequence());
    const auto response = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
    ASSERT_TRUE(response);
    EXPECT_EQ(300u, response->Data().messageid);
}

TEST_F(TradeServiceTest, BrokenFramesAreReportedAndCloseTheChannel)
{
    struct Case
    {
        TradeFault fault;
        int channel;
        int error;
    };
    const Case cases[] = {
        {TradeFault::MalformedTradeFrame, 0, kErrorBadFrame},
        {TradeFault::MalformedTradeCommand, 0, kErrorBadCommand},
        {TradeFault::MalformedMarketFrame, 1, kErrorBadFrame},
    };
    for (const Case& c : cases) {
        // Remembers where this round's events start, since the recorder keeps those of the earlier
        // rounds.
        const std::size_t before = m_recorder.EventCount();
        // The market channel is logged in first. On the trade channel a connection is enough, and
        // the answered heartbeat shows that frames get through before the fault is set.
        if (c.channel == 1) {
            ASSERT_EQ(0, LoginMarket());
        } else {
            Connect(0);
            ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Connected, 0, before));
            m_session->KeepLive(kDemoUser);
            ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_HEARTBEAT));
        }
        OnService([&](TradeService& service) { service.InjectFault(c.fault); });
        // The error is looked for after the disconnect has been seen, so it has to be recorded by
        // then.
        ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Disconnected, c.channel, before));
        const std::vector<SessionEvent> events = m_recorder.Events();
        // The search skips the events before this round, or the error of an earlier fault would be
        // found.
        const auto error =
            std::find_if(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(),
                         [](const SessionEvent& event) { return event.kind == SessionEventKind::Error; });
        ASSERT_NE(events.end(), error) << "fault " << static_cast<int>(c.fault);
        EXPECT_EQ(c.error, error->code);
        EXPECT_NE(std::string::npos, error->text.find("channel " + std::to_string(c.channel)));
    }
}

TEST_F(TradeServiceTest, DroppedChannelsAreReported)
{
    ASSERT_EQ(0, Login().result);
    ASSERT_EQ(0, LoginMarket());

    // The faults hit one channel at a time, so each disconnect can be tied to its own channel.
    OnService([](TradeService& service) { service.InjectFault(TradeFault::DropTradeConnections); });
    EXPECT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Disconnected, 0));
    OnService([](TradeService& service) { service.InjectFault(TradeFault::DropMarketConnections); });
    EXPECT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Disconnected, 1));
}

TEST_F(TradeServiceTest, RefusedLoginsCarryTheRefusalCode)
{
    OnService([](TradeService& service) { service.InjectFault(TradeFault::RefuseLogins); });
    EXPECT_EQ(18, Login().result);
    // The same credentials work again once the fault is cleared, so the refusal came from the
    // fault and left nothing behind.
    OnService([](TradeService& service) { service.ClearFaults(); });
    EXPECT_EQ(0, Login().result);
}

TEST_F(TradeServiceTest, StalledChannelHoldsItsTrafficUntilTheStallEnds)
{
    LoginAndLoad();
    OnService([](TradeService& service) {
        // The stall and the settlement are set in one task, so the settlement notice is already
        // held when it is made.
        service.InjectFault(TradeFault::StallTrade);
        service.RunSettlement(); // settlement 1, held
    });
    // A request during the stall waits too, and is answered after what was held.
    m_session->GetServerTime(0);
    std::size_t held = 0;
    // A held request produces no frame to wait for, so the broker is asked up to 500 times, 10 ms
    // apart, about five seconds at most.
    for (int tries = 0; tries < 500 && held == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        OnService([&](TradeService& service) { held = service.HeldTradeRequests(); });
    }
    ASSERT_EQ(1u, held) << "the request did not reach the stalled broker";
    EXPECT_TRUE(m_recorder.PendingCodes().empty());
    OnService([](TradeService& service) {
        // Clearing the fault and settling again in one task puts the second settlement behind
        // everything that was held.
        service.ClearFaults();
        service.RunSettlement(); // settlement 2
    });
    const auto first = m_recorder.WaitForCommand<CServerNotifySettlementCmd>(CMD_SERVER_NOTIFY_SETTLEMENT);
    ASSERT_TRUE(first);
    EXPECT_EQ(1u, first->Data().id);
    ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_GET_TIME));
    const auto second = m_recorder.WaitForCommand<CServerNotifySettlementCmd>(CMD_SERVER_NOTIFY_SETTLEMENT);
    ASSERT_TRUE(second);
    EXPECT_EQ(2u, second->Data().id);
}

// Tells whether the recorder has seen a disconnect on either channel since it was made.
bool HasDisconnected(const RecordingSession& recorder)
{
    const std::vector<SessionEvent> events = recorder.Events();
    return std::any_of(events.begin(), events.end(),
                       [](const SessionEvent& event) { return event.kind == SessionEventKind::Disconnected; });
}

// Held list requests get nothing while other requests are answered; when the hold ends they are
// answered, or refused with the given result, in the order they came, and later ones likewise
// until the faults are cleared.
TEST_F(TradeServiceTest, HeldListRequestsWaitAndAreThenAnsweredOrRefusedInOrder)
{
    LoginAndLoad();
    struct Case
    {
        const char* name;
        std::function<void(TradeService&)> endHold;
        std::int32_t refusal; // 0: the lists are answered
    };
    // Both ways of ending a hold run through the same steps. The refusal code 7 is just a value
    // the test can recognise in the answers.
    const Case cases[] = {
        {"released", [](TradeService& service) { service.ReleaseLists(); }, 0},
        {"refused", [](TradeService& service) { service.RefuseLists(7); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnService([](TradeService& service) { service.HoldLists(); });
        const int framesBefore = m_recorder.FramesReceived(0);
        m_session->GetOrderList(0, kDemoAccount, 0);
        m_session->GetPositionList(0, kDemoAccount, 0);
        m_session->GetServerTime(0);
        ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_GET_TIME));
        // One new frame is the time answer. Counting frames catches any kind of early answer, not
        // just a list.
        EXPECT_EQ(framesBefore + 1, m_recorder.FramesReceived(0)) << "a held list was answered";

        OnService(c.endHold);
        // A list asked for after the hold ended is treated alike, behind the held ones.
        m_session->GetOrderList(0, kDemoAccount, 0);
        // The two held requests come first in the order they were sent, followed by the later one.
        for (const std::uint16_t list : {CMD_ORDER_LIST, CMD_POSITION_LIST, CMD_ORDER_LIST}) {
            if (c.refusal == 0) {
                EXPECT_TRUE(m_recorder.WaitForCommand(list)) << "list " << list;
                continue;
            }
            const auto response = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
            ASSERT_TRUE(response) << "list " << list;
            // A refusal is a simple response that names the command it refuses, which shows the
            // order of the refusals.
            EXPECT_EQ(list, response->Data().command);
            EXPECT_EQ(c.refusal, response->Data().result);
        }
        // Without this the hold's outcome would still apply to later lists, and to the next case.
        OnService([](TradeService& service) { service.ClearFaults(); });
        m_session->GetOrderList(0, kDemoAccount, 0);
        EXPECT_TRUE(m_recorder.WaitForCommand(CMD_ORDER_LIST)) << "a list after the faults were cleared";
    }
    EXPECT_FALSE(HasDisconnected(m_recorder));
}

TEST_F(TradeServiceTest, ALostAnswerLeavesTheConnectionOpenAndADoubledOneComesTwice)
{
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    OnService([](TradeService& service) { service.DropNextAnswers(1); });
    const int framesBefore = m_recorder.FramesReceived(0);
    m_session->PendOrder(0, Order(L"XAUUSD", 1, kOrderMarket, 1.0, 0, 401));
    m_session->GetServerTime(0);
    ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_GET_TIME));
    // Everything the order would have sent is lost together: the order record, the position and
    // the response. The time request sent after it is answered, so the connection still works.
    EXPECT_EQ(framesBefore + 1, m_recorder.FramesReceived(0)); // the time only

    OnService([](TradeService& service) { service.DuplicateNextAnswers(1); });
    m_session->PendOrder(0, Order(L"XAUUSD", 1, kOrderMarket, 1.0, 0, 402));
    // Both copies carry the same request number, so a client can recognise the second as a repeat.
    for (int copy = 0; copy < 2; ++copy) {
        const auto response = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
        ASSERT_TRUE(response) << "copy " << copy;
        EXPECT_EQ(402u, response->Data().messageid);
    }
    EXPECT_FALSE(HasDisconnected(m_recorder));
    // Both orders were carried out: the broker keeps two positions though one answer was lost.
    std::size_t positions = 0;
    // The broker is asked directly, since the client never heard of the first position.
    OnService([&](TradeService& service) { positions = service.Positions(kDemoAccount).size(); });
    EXPECT_EQ(2u, positions);
}

TEST_F(TradeServiceTest, NoticesWaitBehindHeldAnswersInTheBrokersOrder)
{
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    OnService([](TradeService& service) { service.HoldAnswers(); });
    m_session->PendOrder(0, Order(L"XAUUSD", 1, kOrderLimit, 1.0, 1990.00, 501));
    std::size_t requests = 0;
    // The order must have reached the broker before the quote moves, or it would meet the new
    // price on arrival. Its answer is held, so the broker's request count is the sign to wait for.
    for (int tries = 0; tries < 500 && requests == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        OnService([&](TradeService& service) { requests = service.Count(CountedRequest::OrderRequest); });
    }
    ASSERT_EQ(1u, requests);
    // The quote reaches the limit while its answer is held: the fill waits behind the answer.
    SetQuote("XAUUSD", 1989.00, 1989.35);
    m_session->GetServerTime(0);
    ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_GET_TIME));
    // The time request was answered while the order's answer and the fill were not, so the hold
    // does not stop other requests.
    EXPECT_TRUE(m_recorder.PendingCodes().empty());

    // Counted before the release: the released answers may all have arrived by the time the wait
    // starts, so counting afterwards could wait for a frame that never comes.
    const auto framesBefore = m_recorder.FramesReceived(0);
    OnService([](TradeService& service) { service.ReleaseAnswers(); });
    // The time answer marks the end: it is asked for after the release, so the released answers
    // should stand before it.
    m_session->GetServerTime(0);
    ASSERT_TRUE(m_recorder.WaitForFrames(0, framesBefore + 1));
    std::vector<std::uint16_t> codes;
    // PendingCodes looks without taking, so the codes keep the order they arrived in until the
    // time answer is among them.
    for (int tries = 0; tries < 500; ++tries) {
        codes = m_recorder.PendingCodes();
        if (std::find(codes.begin(), codes.end(), CMD_SERVER_GET_TIME) != codes.end())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Gives the position of a code, or the number of codes when it is missing. A missing code
    // therefore fails the comparisons below instead of passing by accident.
    const auto at = [&](std::uint16_t code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
    std::string received;
    for (const std::uint16_t code : codes)
        received += " " + std::to_string(code);
    SCOPED_TRACE("received" + received);
    ASSERT_LT(at(CMD_SERVER_GET_TIME), static_cast<std::ptrdiff_t>(codes.size()));
    EXPECT_LT(at(CMD_ORDER_ADD), at(CMD_POSITION_ADD));
    EXPECT_LT(at(CMD_SIMPLE_RESPONSE), at(CMD_POSITION_ADD));
    // Together the checks demand the order's answer, then the fill, then the time.
    EXPECT_LT(at(CMD_POSITION_ADD), at(CMD_SERVER_GET_TIME));
}

TEST_F(TradeServiceTest, FramesSentInPiecesArriveWhole)
{
    // Set before the login, so the login and the lists also arrive three bytes at a time and have
    // to be put together from many reads.
    OnService([](TradeService& service) { service.SetTradeFramePieceBytes(3); });
    LoginAndLoad();
    SetQuote("XAUUSD", 2000.00, 2000.35);
    const _st_Data2_Pos position = OpenPosition(L"XAUUSD", 1, 1.0, 2000.35, 601);
    EXPECT_NEAR(1.0, position.volume, kPriceEpsilon);
    EXPECT_FALSE(HasDisconnected(m_recorder));
}

TEST_F(TradeServiceTest, SecondLoginOfTheAccountForcesTheFirstOut)
{
    LoginAndLoad();
    // Declared outside the block so that it outlives the session, which reports to it.
    RecordingSession secondRecorder;
    {
        auto second = CQkConSession::Open(&secondRecorder);
        second->SetTradeData(&secondRecorder);
        std::uint16_t port = 0;
        OnService([&](TradeService& service) { port = service.TradePort(); });
        second->Connect(0, L"127.0.0.1", port, PROXY_TYPE_NONE, L"", 0, L"", L"");
        ASSERT_TRUE(secondRecorder.WaitForEvent(SessionEventKind::Connected, 0));
        second->Login2(LoginRecord(L"80001", L"123456"));
        ASSERT_TRUE(secondRecorder.WaitForEvent(SessionEventKind::LoginInfo, 0));

        // The notice goes to the first session, which is still connected.
        const auto kicked = m_recorder.WaitForCommand<CUserForceLogoutCmd>(CMD_USER_FORCE_LOGOUT);
        ASSERT_TRUE(kicked);
        EXPECT_EQ(kDemoUser, kicked->Data().userid);
        EXPECT_EQ(1u, kicked->Data().reason);
    }
    m_session->GetOrderList(0, kDemoAccount, 0);
    const auto refused = m_recorder.WaitForCommand<CSimpleResponseCmd>(CMD_SIMPLE_RESPONSE);
    ASSERT_TRUE(refused);
    // The first session keeps its connection but has lost its login, so its request is answered
    // with a refusal rather than silence.
    EXPECT_EQ(kResultNotLoggedIn, refused->Data().result);
}

TEST_F(TradeServiceTest, SettlementChargesSwapAndTellsTheAccount)
{
    LoginAndLoad();
    SetQuote("EURUSD", 1.10000, 1.10012);
    // One lot is 100,000 euros, worth 110,000 dollars at the bid of 1.10000.
    OpenPosition(L"EURUSD", 1, 1.0, 1.10012, 310);
    OnService([](TradeService& service) { service.RunSettlement(); });

    const auto swapped = m_recorder.WaitForCommand<CPosUpdateAckCmd>(CMD_POSITION_UPDATE);
    ASSERT_TRUE(swapped);
    // One day of -2.5 % a year on 110,000 USD (2024-01-02 is a Tuesday, not the triple day).
    EXPECT_DOUBLE_EQ(std::round(-110000.0 * 0.025 / 360.0 * 100) / 100, swapped->Data().swap);
    const auto settled = m_recorder.WaitForCommand<CServerNotifySettlementCmd>(CMD_SERVER_NOTIFY_SETTLEMENT);
    ASSERT_TRUE(settled);
    EXPECT_EQ(0u, settled->Data().weekend);
    // An exact match is possible because the clock moves when the test moves it, and this test
    // does not.
    EXPECT_EQ(core::WallNow(), settled->Data().time);
}

TEST_F(TradeServiceTest, MarketChannelLogsInWithItsJsonLineAndCarriesPushes)
{
    ASSERT_EQ(0, LoginMarket());

    // The same line again is the keep-alive, answered with a heartbeat.
    const int framesBefore = m_recorder.FramesReceived(1);
    SendLine(MarketLoginLine());
    // Waits for the heartbeat before the notice is pushed, so the frame count below can be exact:
    // one heartbeat and one push.
    ASSERT_TRUE(m_recorder.WaitForFrames(1, framesBefore + 1));
    const std::string notice = R"({"pop_set":{"pxtc":"lower_pop"},"title":"Notice","detail_id":7})";
    OnService([&](TradeService& service) { service.PushNotice(2, notice); });
    ASSERT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Push, 1));
    EXPECT_EQ(framesBefore + 2, m_recorder.FramesReceived(1));
    const std::vector<SessionEvent> events = m_recorder.Events();
    // The repeated line must not count as a second login, so there is still a single login result.
    EXPECT_EQ(1, std::count_if(events.begin(), events.end(),
                               [](const SessionEvent& event) { return event.kind == SessionEventKind::LoginResult; }));
    const SessionEvent push = m_recorder.Events().back();
    // The number given to PushNotice comes back as the event's code, and the text arrives
    // unchanged.
    EXPECT_EQ(2, push.code);
    EXPECT_EQ(notice, push.text);
}

TEST_F(TradeServiceTest, MarketChannelRefusesBadLoginLines)
{
    // A correctly encrypted login, so that the lines built from it are wrong in one field and
    // nothing else.
    const std::string login = foundation::EncryptPushLogin("80001", kTestAppKey);
    // Builds the line by hand, because PushLoginLine offers no way to put a wrong value in the
    // terminal or a login that is not encrypted.
    const auto lineWith = [](const std::string& loginValue, const std::string& company, const std::string& terminal) {
        return "{\"login\":\"" + loginValue + "\",\"company_id\":\"" + company + "\",\"terminal\":\"" + terminal +
               "\"}\n";
    };
    struct Case
    {
        const char* name;
        std::string line;
    } const cases[] = {
        // About 1.5 KB of nesting, unauthenticated: refused like any other bad line, never an abort.
        {"deeply nested", std::string(1500, '[') + "\n"},
        {"not json", "not json\n"},
        {"company not a number", lineWith(login, "one", "pxtc")},
        {"other terminal", lineWith(login, "1", "web")},
        {"login in the clear", lineWith("80001", "1", "pxtc")},
        {"login under another key", MarketLoginLine("80001", 1, "AnotherAppKey789")},
        {"login not hex", lineWith("zz" + login.substr(2), "1", "pxtc")},
        {"unknown account", MarketLoginLine("12345")},
        {"account of another company", MarketLoginLine("80001", 2)},
    };
    // Each line goes out on a fresh connection and gets the same result, so the answer does not
    // tell which field was wrong.
    for (const Case& c : cases)
        EXPECT_EQ(kResultInvalidRequest, LoginMarket(c.line)) << c.name;
    // A correct line is still accepted after all the refusals.
    EXPECT_EQ(0, LoginMarket());
}

} // namespace
} // namespace pxr9::sim::testing
