// End-to-end: the account switch of the running session against the broker program (pxr9-sim as a
// process), with this library's trade windows and the quote feed over loopback, its quotes flowing
// throughout. After every switch the positions panel (positions, pending orders, deals, summary,
// account strip) and the account pane show exactly the broker's book of the account switched to,
// the listed products' quotes keep coming from the feed that the switch made anew, and the book of
// the account left is unchanged. From the moment a switch starts nothing of the old account shows,
// also when the new login is refused, and dialogs being filled in for it are closed.

#include "tradelists/DlgIndent.h"
#include "quotes/DlgMiniMode.h"
#include "tradelists/ListFormat.h"
#include "tradelists/TradeListWindows.h"
#include "tradelists/tests/PanelTestSupport.h"

#include "testsupport/CStringPrinter.h"
#include "testsupport/MarketTestSupport.h"

#include "foundation/Config.h"
#include "marketdata/DataInterface.h"
#include "marketdata/PriceText.h"
#include "outside/barfetch/KDataClient.h"
#include "trading/SymbolQueries.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeRequestSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <set>
#include <string>

namespace pxr9::tradelists::testing {
namespace {

using namespace std::chrono_literals;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;
using trading::session::testing::BrokerBook;

struct Account
{
    std::uint32_t id;
    const wchar_t* login;
    const wchar_t* password;
    bool real;
};
constexpr Account kDemo{80001, L"80001", L"123456", false};
constexpr Account kReal{90001, L"90001", L"888888", true};

// An order as the order dialog sends it (market orders at the broker's price, with slippage).
struct Order
{
    const wchar_t* symbol;
    std::uint8_t direction; // 1 buy, 2 sell
    std::uint8_t type;
    double volume;
    double price = 0;
};

std::set<std::string> PositionIds(const BrokerBook& book)
{
    std::set<std::string> ids;
    for (const auto& position : book.positions)
        ids.insert(std::to_string(position.id));
    return ids;
}

std::set<std::string> OrderIds(const BrokerBook& book)
{
    std::set<std::string> ids;
    for (const std::uint32_t id : book.orderIds)
        ids.insert(std::to_string(id));
    return ids;
}

class PanelAccountSwitch : public PanelSessionFixture
{
protected:
    void SetUp() override
    {
        PanelSessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        RestartTradeSideOnRequest();
        CState::GetInstance()->SetAccept(true); // as the program does from its start
        // The login window keeps the account it logged in with; the feed logs in under it.
        CConfig::GetInstance()->SetLoginAccount(kDemo.login, CString(), 0);
        StartFeed();
    }
    void TearDown() override
    {
        // The feed's clients exit before they go.
        CDataInterface::DestroyInstance();
        CState::GetInstance()->SetAccept(false);
        PanelSessionFixture::TearDown();
    }

    // Delivers messages and the quote store's notices until `done`.
    static bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
    {
        return PumpUntil(
            [&] {
                CData::GetInstance()->GetMarketData().FlushNotify();
                return done();
            },
            limit);
    }

    // The feed libraries log in to the broker's feed with the adapter in use, as the login window
    // starts them at every login, and send the subscription once the feed is up.
    void StartFeed()
    {
        CState::GetInstance()->SetQuoteServerState(0); // up once the feed has logged in
        CDataInterface& feed = *CDataInterface::GetInstance();
        feed.SetInterfaces(&m_history, &m_market);
        FeedServerList servers;
        servers.AddServer(1, L"127.0.0.1", FeedPort());
        servers.AddServer(2, L"127.0.0.1", FeedPort());
        feed.InitInterfaces(servers);
        ASSERT_TRUE(Pump([] { return CState::GetInstance()->GetQuoteServerState() == CState::kStateLoggedIn; }))
            << "the feed did not log in";
        feed.SendSubscription(false);
    }

    // Starts the switch; the login window restarts the trade side at once.
    void StartSwitch(const Account& account, const wchar_t* password)
    {
        Dialog().SwitchLoginEx(account.real, account.login, password);
    }

    // The switch to the account completes: the new login is handed over, the feed comes back and
    // its dictionary names the products.
    void FinishSwitch(const Account& account)
    {
        ++m_handOvers;
        ASSERT_TRUE(Pump([&] { return HandOvers() == m_handOvers; })) << "no hand-over for " << account.id;
        ASSERT_EQ(account.id, CTradeData::GetInstance()->GetAccount().AccID);
        StartFeed();
        ASSERT_TRUE(Pump([] { return CTradeData::GetInstance()->IsDictArrived(); })) << "no dictionary";
    }

    void SwitchTo(const Account& account)
    {
        StartSwitch(account, account.password);
        FinishSwitch(account);
    }

    // Sends the order as the order dialog does and waits for the broker's book to hold it.
    void Place(const Account& account, const Order& request)
    {
        CTradeData& store = *CTradeData::GetInstance();
        const bool market = request.type == kOrderMarket;
        PXR9_DATA_ORDER order = trading::session::NewOrderRequest(
            store, market ? trading::session::OrderRequestKind::kMarket : trading::session::OrderRequestKind::kPending);
        order.dir = request.direction;
        order.type = request.type;
        order.symbol.Set(request.symbol);
        order.volume = request.volume;
        order.price = request.price;
        order.range = 1000;
        const BrokerBook before = Book(account.id);
        trading::session::TradeRequestSender sender(*Dialog().Link(), store);
        if (market)
            sender.SendMarketOrder(order);
        else
            sender.SendPendingOrder(order);
        ASSERT_TRUE(Pump([&] {
            const BrokerBook now = Book(account.id);
            return now.positions.size() + now.orderIds.size() == before.positions.size() + before.orderIds.size() + 1;
        })) << "the broker did not take the order";
    }

    // Every row and figure of the panel and the account pane is the broker's own of the account.
    void ExpectWindowsShowTheBookOf(const Account& account, const std::set<std::string>& deals)
    {
        const BrokerBook book = Book(account.id);
        CDlgIndent& panel = Panel();
        EXPECT_TRUE(Pump([&] {
            return Column(panel.PositionsGrid(), PositionsList::kIdColumn) == PositionIds(book) &&
                   Column(panel.OrdersGrid(), OrdersList::kIdColumn) == OrderIds(book) &&
                   Column(panel.DealsGrid(), DealsLists::kDealIdColumn) == deals;
        })) << "the lists of "
            << account.id;
        EXPECT_EQ(panel.PositionsGrid().GetRowCount(), static_cast<int>(book.positions.size()) + 1);
        EXPECT_EQ(panel.OrdersGrid().GetRowCount(), static_cast<int>(book.orderIds.size()) + 1);

        // The summary's totals line holds the broker's lots; without positions there is no line.
        const double lots = std::accumulate(book.positions.begin(), book.positions.end(), 0.0,
                                            [](double sum, const auto& position) { return sum + position.volume; });
        const auto& summary = panel.PositionSummaryGrid();
        if (book.positions.empty())
            EXPECT_LE(summary.GetRowCount(), 1);
        else
            EXPECT_EQ(FormatLots(lots), summary.GetItemText(summary.GetRowCount() - 1, 2));

        // The strip and the pane: the account's name and the broker's balance and margin.
        const std::wstring login(account.login);
        EXPECT_TRUE(Pump([&] { return panel.Account().Value(AccountValue::Balance) == FormatMoney(book.balance); }));
        EXPECT_EQ(FormatMoney(book.margin), panel.Account().Value(AccountValue::Margin));
        EXPECT_NE(std::wstring::npos, panel.Account().AccountName().Str().find(login));
        windows.UpdateAccount();
        EXPECT_EQ(CString(account.login), windows.Account().CellText(0, 1));
        EXPECT_EQ(FormatPrice(2, book.balance), windows.Account().CellText(1, 3));
        EXPECT_EQ(FormatPrice(2, book.margin), windows.Account().CellText(2, 3));
    }

    // The products of the listed positions are subscribed with the feed in use, and their quotes
    // keep moving the closing prices of the rows.
    void ExpectQuotesFlowToTheRows()
    {
        CTradeData& store = *CTradeData::GetInstance();
        auto& grid = Panel().PositionsGrid();
        ASSERT_GT(grid.GetRowCount(), 1);
        for (int row = 1; row < grid.GetRowCount(); ++row) {
            const CString id = grid.GetItemText(row, PositionsList::kIdColumn);
            const TradePositionRowPtr position = store.Book().GetPositionRow(id);
            ASSERT_TRUE(position) << id.ToUtf8();
            const TradeProductPtr product = store.GetProductBySymbolName(CString(position->row.code.Get()));
            ASSERT_TRUE(product);
            EXPECT_GE(CDataInterface::GetInstance()->GetSubscribeSet().GetCount(product->codeId), 1)
                << "the row's product is subscribed with the feed in use";
            const double first = product->sellPrice;
            const int digits = trading::SymbolQueries(store).GetDigits(product->codeId);
            const auto closePrice = [&] {
                const double price = position->row.dir == 1 ? product->sellPrice : product->buyPrice;
                return FormatPrice(digits, price);
            };
            EXPECT_TRUE(Pump([&] {
                return product->sellPrice != first && product->sellPrice > 0 &&
                       grid.GetItemText(RowOf(id), PositionsList::kClosePriceColumn) == closePrice();
            })) << "no live quote reached row "
                << id.ToUtf8();
        }
    }

    // The grid row of a position (0: none).
    int RowOf(const CString& positionId)
    {
        auto& grid = Panel().PositionsGrid();
        for (int row = 1; row < grid.GetRowCount(); ++row)
            if (grid.GetItemText(row, PositionsList::kIdColumn) == positionId)
                return row;
        return 0;
    }

    // Nothing of an account shows: no row, no figure, no name.
    void ExpectNothingOf(const Account& old)
    {
        CDlgIndent& panel = Panel();
        EXPECT_EQ(1, panel.PositionsGrid().GetRowCount());
        EXPECT_EQ(1, panel.OrdersGrid().GetRowCount());
        EXPECT_EQ(1, panel.DealsGrid().GetRowCount());
        EXPECT_EQ(1, panel.ResultsGrid().GetRowCount());
        EXPECT_LE(panel.PositionSummaryGrid().GetRowCount(), 1);
        const std::wstring login(old.login);
        for (const CString& value : panel.Account().Values())
            EXPECT_EQ(std::wstring::npos, value.Str().find(login)) << value.ToUtf8();
        for (const AccountValue value : {AccountValue::Balance, AccountValue::Equity, AccountValue::Margin})
            EXPECT_EQ(CString(L"---"), panel.Account().Value(value));
        EXPECT_NE(CString(old.login), windows.Account().CellText(0, 1));
        EXPECT_EQ(CString(L"---"), windows.Account().CellText(1, 3)) << "the pane's balance";
        EXPECT_GE(neighbours.Count("ClearStatusTradeTexts"), 1) << "the status bar's trade texts";
    }

    int m_handOvers = 1;

private:
    barfetch::KDataClient m_history{marketdata::testing::FastFeedOptions(barfetch::LibraryRole::History)};
    barfetch::KDataClient m_market{marketdata::testing::FastFeedOptions(barfetch::LibraryRole::Market)};
};

// Back and forth twice between the demo and the real account while the quotes flow: each switch
// shows the book of the account switched to, and the demo book the broker keeps is untouched.
TEST_F(PanelAccountSwitch, EverySwitchShowsTheBrokersBookOfTheAccountSwitchedTo)
{
    Place(kDemo, {L"XAUUSD", 1, kOrderMarket, 0.01});
    Place(kDemo, {L"EURUSD", 2, kOrderMarket, 0.02});
    Place(kDemo, {L"XAUUSD", 1, kOrderLimit, 0.02, 1990.0});
    const std::set<std::string> demoDeals = StoreDealIds();
    ASSERT_EQ(2u, demoDeals.size());
    ExpectWindowsShowTheBookOf(kDemo, demoDeals);
    ExpectQuotesFlowToTheRows();
    const BrokerBook demoBook = Book(kDemo.id);

    // To the real account, which trades a book of its own.
    SwitchTo(kReal);
    Place(kReal, {L"XAUUSD", 2, kOrderMarket, 0.03});
    Place(kReal, {L"EURUSD", 2, kOrderLimit, 0.01, 1.2});
    const std::set<std::string> realDeals = StoreDealIds();
    ASSERT_EQ(1u, realDeals.size());
    ExpectWindowsShowTheBookOf(kReal, realDeals);
    ExpectQuotesFlowToTheRows();
    const BrokerBook realBook = Book(kReal.id);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SwitchTo(kDemo);
        ExpectWindowsShowTheBookOf(kDemo, demoDeals);
        ExpectQuotesFlowToTheRows();
        EXPECT_EQ(PositionIds(demoBook), PositionIds(Book(kDemo.id))) << "the demo book is unchanged";
        EXPECT_EQ(OrderIds(demoBook), OrderIds(Book(kDemo.id)));
        SwitchTo(kReal);
        ExpectWindowsShowTheBookOf(kReal, realDeals);
        ExpectQuotesFlowToTheRows();
        EXPECT_EQ(PositionIds(realBook), PositionIds(Book(kReal.id)));
    }
}

// From the moment the switch starts, the panel, the strip, the status bar and the account pane show
// nothing of the old account and the pane names the account switched to; a dialog being filled in
// for the old account is closed, so nothing typed for it can go out on the new one.
TEST_F(PanelAccountSwitch, TheSwitchClearsTheOldAccountAndItsUnsentDialogsAsItStarts)
{
    Place(kDemo, {L"XAUUSD", 1, kOrderMarket, 0.01});
    Place(kDemo, {L"XAUUSD", 1, kOrderLimit, 0.02, 1990.0});
    ExpectWindowsShowTheBookOf(kDemo, StoreDealIds());
    CTradeData& store = *CTradeData::GetInstance();
    const TradeProductPtr gold = store.GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(gold);
    windows.OpenCloseForPosition(store.Book().GetPositionRows().begin()->second->row);
    ASSERT_TRUE(windows.CloseDialog().IsWindowVisible());
    windows.OpenOrder({gold->codeId, L"XAUUSD", 0.1, 0, qkconnect::TradeDirection::kBuy});
    ASSERT_TRUE(windows.OrderDialog().IsWindowVisible());

    StartSwitch(kReal, kReal.password);
    ExpectNothingOf(kDemo);
    EXPECT_EQ(CString(L"90001"), windows.Account().CellText(0, 1)) << "the pane names the account switched to";
    EXPECT_FALSE(windows.OrderDialog().IsWindowVisible());
    EXPECT_FALSE(windows.CloseDialog().IsWindowVisible());

    FinishSwitch(kReal);
    ExpectWindowsShowTheBookOf(kReal, StoreDealIds());
}

// The same switch with the mini window made at the trade side's start, as the program makes it.
class PanelAccountSwitchWithMiniMode : public PanelAccountSwitch
{
protected:
    void SetUp() override
    {
        SetMiniModeMaker([](CWnd* host) -> std::unique_ptr<trading::session::IMiniModeWindow> {
            auto window = std::make_unique<CDlgMiniMode>();
            window->CreateHidden(host);
            return window;
        });
        PanelAccountSwitch::SetUp();
    }
    void TearDown() override
    {
        PanelAccountSwitch::TearDown();
        SetMiniModeMaker(nullptr);
    }

    static CDlgMiniMode* Mini() { return dynamic_cast<CDlgMiniMode*>(GetMiniModeWindow()); }
};

// The account pane is cleared as the switch starts, and the mini window with it: neither keeps the
// old account's name or figures.
TEST_F(PanelAccountSwitchWithMiniMode, TheMiniWindowKeepsNothingOfTheOldAccountOnceTheSwitchStarts)
{
    Place(kDemo, {L"XAUUSD", 1, kOrderMarket, 0.01});
    ASSERT_NE(Mini(), nullptr) << "the trade side makes the mini window when it starts";
    const PXR9_ACCOUNT_INFO& account = CTradeData::GetInstance()->GetAccount();
    ASSERT_TRUE(Pump([&] { return account.Margin > 0; })) << "the position's margin reaches the store";
    CState::GetInstance()->SetTradeReconnectState(2); // both servers up: the mini window shows amounts
    Mini()->RefreshAccount();
    const quotes::MiniAccountFigures before = Mini()->GetFigures();
    CString balance;
    balance.Format(L"%.2f", RoundHalfUp(2, account.Balance));
    ASSERT_EQ(balance, before.values[1]) << "the mini window shows the demo account's balance";
    ASSERT_NE(-1, before.values[0].Find(kDemo.login)) << before.values[0].ToUtf8();

    StartSwitch(kReal, kReal.password);
    const quotes::MiniAccountFigures& after = Mini()->GetFigures();
    EXPECT_EQ(-1, after.values[0].Find(kDemo.login)) << after.values[0].ToUtf8();
    for (std::size_t row = 1; row < quotes::kMiniAccountRows; ++row) {
        EXPECT_TRUE(after.values[row] == CString(L"---") || after.values[row] == CString(L"0.00"))
            << "row " << row << ": " << after.values[row].ToUtf8();
    }
}

// The new account's login is refused: the switch goes back to the account left without sending the
// refused password again (no retry countdown), the panel, the strip and the pane keep nothing of the
// account left's book from before the switch nor of the refused account, and the broker's book of the
// account left is unchanged.
TEST_F(PanelAccountSwitch, ARefusedSwitchLeavesNothingOfTheOldAccount)
{
    Place(kDemo, {L"XAUUSD", 1, kOrderMarket, 0.01});
    Place(kDemo, {L"EURUSD", 2, kOrderLimit, 0.01, 1.2});
    ExpectWindowsShowTheBookOf(kDemo, StoreDealIds());
    const BrokerBook before = Book(kDemo.id);

    StartSwitch(kReal, L"wrong");
    ExpectNothingOf(kDemo);
    ASSERT_TRUE(Pump([&] { return Dialog().ReconnectButtonText() == 8264u; })) << "the login was not refused";
    Settle();
    EXPECT_EQ(1, Panel().PositionsGrid().GetRowCount()) << "the lists stay empty after the refusal";
    EXPECT_EQ(1, Panel().OrdersGrid().GetRowCount());
    windows.UpdateAccount();
    EXPECT_EQ(CString(L"80001"), windows.Account().CellText(0, 1)) << "the pane names the account gone back to";
    EXPECT_EQ(PositionIds(before), PositionIds(Book(kDemo.id)));
    EXPECT_EQ(OrderIds(before), OrderIds(Book(kDemo.id)));
}

} // namespace
} // namespace pxr9::tradelists::testing
