// End-to-end: the trading module against the local broker's trade service over loopback, with the
// manual clock driving every timer of the session.

#include "testsupport/SessionTestSupport.h"

#include "foundation/AesEcb.h"
#include "foundation/Config.h"
#include "foundation/DataBase.h"
#include "foundation/RunLog.h"
#include "marketdata/CodeKey.h"
#include "marketdata/DataNotifyKinds.h"
#include "outside/qkconnect/CommTools.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Profile.h"
#include "trading/MarginEstimate.h"
#include "trading/RequestTable.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/SetWebProxy.h"
#include "trading/session/TradeRequestSender.h"
#include "trading/session/TradeTexts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pxr9::trading::session::testing {
namespace {

using sim::CountedRequest;
using sim::TradeFault;

// Ports on which nothing listens: a connect there is refused at once.
constexpr int kClosedPortA = 1;
constexpr int kClosedPortB = 2;
constexpr int kClosedPortC = 3;

using SessionEndToEnd = BrokerFixture;

TEST_F(SessionEndToEnd, LogsInLoadsTheListsAndHandsOverOncePerLogin)
{
    LoginAndLoad();

    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(0));
    EXPECT_TRUE(Dialog().IsMainWindowShown());
    // The hand-over shows the trade window strip (seen once the hidden dialog shows).
    EXPECT_NE(0u, Dialog().TradeStrip().GetStyle() & WS_VISIBLE);
    const LoginLoadState& load = Dialog().Dispatcher()->LoadState();
    EXPECT_TRUE(load.symbolsLoaded && load.positionsLoaded && load.ordersLoaded);
    EXPECT_GT(CTradeData::GetInstance()->Products().GetBySymbolName().size(), 0u);
    EXPECT_EQ(80001u, Dialog().LoginAccountId());
    // The strip holds a tile for each enabled product of the login, in name order.
    std::vector<std::string> enabled;
    for (const auto& [source, product] : CTradeData::GetInstance()->Products().GetBySource()) {
        if (product->symbol && product->symbol->enable == 1)
            enabled.push_back(product->name);
    }
    std::sort(enabled.begin(), enabled.end());
    std::vector<std::string> tiles;
    for (const CBrasswickWnd::Item& item : Dialog().TradeStrip().GetItems())
        tiles.push_back(item.productName);
    EXPECT_FALSE(tiles.empty());
    EXPECT_EQ(enabled, tiles);
    // Connecting, then the hand-over's two messages in order.
    const auto states = StateMessages(loginWindow);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ((std::pair<WPARAM, LPARAM>{3, 1}), states.front());
    EXPECT_EQ((std::pair<WPARAM, LPARAM>{2, 1}), states[states.size() - 2]);
    EXPECT_EQ((std::pair<WPARAM, LPARAM>{3, 2}), states.back());

    // Later list pages, keep-alives and server-time requests never hand over again.
    Advance(65'000);
    EXPECT_EQ(1, HandOvers());
    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(0));
}

// A login by phone whose retry (real or demo) knew no account starts with the phone naming the
// user folder: the login record names the account, and the session takes its folder and store.
TEST_F(SessionEndToEnd, APhoneLoginTakesTheFolderAndStoreOfTheAccountItsRecordNames)
{
    CConfig::GetInstance()->SetLoginAccount(L"13800138000", CString(), 0);
    LoginAndLoad();
    EXPECT_EQ(CString(L"80001"), CConfig::GetInstance()->GetUserName());
    EXPECT_NE(std::wstring::npos, CStashbook::GetInstance()->GetUserDbPath().Str().find(L"80001"));
}

// The same phone login keeps the default servers of the account its record names: they are read
// from the account's folder, and the exit saves them back unchanged, never the phone folder's over
// them.
TEST_F(SessionEndToEnd, APhoneLoginTakesTheDefaultServersOfTheAccountItsRecordNames)
{
    const auto writeServers = [this](const std::string& user, const std::string& market, const std::string& trade) {
        std::filesystem::create_directories(sandbox.Path("UserData/" + user));
        sandbox.Write("UserData/" + user + "/UserDataInfo.ini",
                      "[DefaultMarket]\nIp=" + market + "\nPort=7001\n[DefaultTrade]\nIp=" + trade + "\nPort=7002\n");
    };
    writeServers("13800138000", "10.9.9.1", "10.9.9.2");
    writeServers("80001", "10.1.1.1", "10.1.1.2");
    CConfig* config = CConfig::GetInstance();
    // As the login window starts a login by phone: the phone names the folder whose servers it reads.
    config->SetLoginAccount(L"13800138000", CString(), 0);
    config->LoadDefaultMarket();

    LoginAndLoad();
    EXPECT_EQ(CString(L"10.1.1.1"), config->m_strDefMarketHost);
    EXPECT_EQ(CString(L"10.1.1.2"), config->m_strDefTradeHost);

    config->m_bySaveAccount = 1;
    config->SaveSession();
    const CString stored(sandbox.Path("UserData/80001/UserDataInfo.ini").string().c_str());
    EXPECT_EQ(CString(L"10.1.1.1"), core::ReadProfileString(stored, L"DefaultMarket", L"Ip", L"<none>"));
    EXPECT_EQ(CString(L"10.1.1.2"), core::ReadProfileString(stored, L"DefaultTrade", L"Ip", L"<none>"));
}

TEST_F(SessionEndToEnd, ADictionaryChangeLooksForTheGroupProfitProductAndRefreshesTheTradeSide)
{
    LoginAndLoad();
    CTradeData* store = CTradeData::GetInstance();
    const TradeProductPtr usdJpy = store->GetProductByCurrencyPair(L"USDJPY");
    ASSERT_TRUE(usdJpy);
    RecordingWindow panel;
    web.panelWindow = panel.Handle();
    neighbours.calls.clear();
    EXPECT_FALSE(store->IsDictArrived());

    // The broker's groups keep their money in USD: no group profit product is looked for.
    pxr9::trading::testing::DeliverDictionary({{KeyToId(usdJpy->source), u"USDJPY"}});
    ASSERT_TRUE(PumpUntil([&] { return store->IsDictArrived(); }));
    EXPECT_FALSE(store->GetGroupProfitProduct());
    EXPECT_EQ(1, neighbours.Count("NotifyMiniMode 13"));
    EXPECT_EQ(1, web.Count("RefreshAllProductNames"));

    const auto dictionaryChanged = [&](const wchar_t* currency) {
        PXR9_GROUP_INFO group = store->GetGroup();
        group.currency.Set(currency);
        store->SetGroup(group);
        store->SetGroupProfitProduct(nullptr);
        ::SendMessage(Dialog().GetSafeHwnd(), WM_DATA_NOTIFY, DN_DICT_CHANGED, 0);
    };
    dictionaryChanged(L"JPY");
    EXPECT_EQ(usdJpy, store->GetGroupProfitProduct());
    dictionaryChanged(L"XYZ"); // neither a product nor a quote code of USDXYZ
    EXPECT_FALSE(store->GetGroupProfitProduct());
}

// An account of a group whose margins follow the symbols' margin levels, kept in a currency other
// than USD (Hong Kong dollars, which the broker quotes no USD rate of: a rate of 1): the margin a
// further order adds is the levels' margin of the lots after it less that of the lots open, each
// weighted with the rate its position was taken at. Silver's levels charge 100 a lot up to 10 lots
// and 200 beyond: 5 lots beside 10 open add 1000.
TEST_F(SessionEndToEnd, AFurtherOrderInATieredGroupOfAnotherCurrencyAddsTheNextTiersMargin)
{
    StartModule(L"80004", L"123456");
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 1; })) << "the trade side was never handed over";
    CTradeData* store = CTradeData::GetInstance();
    ASSERT_EQ(1, store->GetGroup().levelmargin);
    ASSERT_EQ(CString(L"HKD"), CString(store->GetGroup().currency.Get()));
    const TradeProductPtr silver = store->GetProductBySymbolName(L"XAGUSD");
    ASSERT_TRUE(silver && silver->symbol);
    pxr9::trading::testing::DeliverDictionary({{KeyToId(silver->source), u"XAGUSD"}});
    ASSERT_TRUE(PumpUntil([&] { return store->IsDictArrived(); }));
    OnService([](sim::TradeService& service) { service.SetQuote("XAGUSD", {23.450, 23.480}); });

    PXR9_DATA_ORDER order = NewOrderRequest(*store, OrderRequestKind::kMarket);
    order.dir = 1;
    order.type = qkconnect::kOrderMarket;
    order.symbol.Set(L"XAGUSD");
    order.volume = 10;
    order.price = 23.480;
    order.range = 100;
    TradeRequestSender(*Dialog().Link(), *store).SendMarketOrder(order);
    ASSERT_TRUE(PumpUntil([&] { return silver->positionRows.size() == 1; })) << "no position row";

    const MarginEstimate estimate(*store);
    EXPECT_NEAR(1000.0, estimate.CalcMargin(KeyToId(silver->source), 1, 5), 1e-6);
    EXPECT_NEAR(1000.0, estimate.CalcMargin(KeyToId(silver->source), 0, 10), 1e-6) << "no sell lots are open";
}

TEST_F(SessionEndToEnd, KeepAlivesGoEvery23SecondsOnTheTradeChannelAnd20OnTheMarketChannel)
{
    LoginAndLoad();
    const std::size_t trade = Count(CountedRequest::TradeKeepAlive);
    const std::size_t market = Count(CountedRequest::MarketKeepAlive);

    Advance(19'500);
    EXPECT_EQ(trade, Count(CountedRequest::TradeKeepAlive));
    EXPECT_EQ(market, Count(CountedRequest::MarketKeepAlive));
    Advance(500);
    EXPECT_TRUE(PumpUntil([&] { return Count(CountedRequest::MarketKeepAlive) == market + 1; }));
    EXPECT_EQ(trade, Count(CountedRequest::TradeKeepAlive));
    Advance(3'000); // 23 s
    EXPECT_TRUE(PumpUntil([&] { return Count(CountedRequest::TradeKeepAlive) == trade + 1; }));
    Advance(17'000); // 40 s
    EXPECT_TRUE(PumpUntil([&] { return Count(CountedRequest::MarketKeepAlive) == market + 2; }));
    EXPECT_EQ(trade + 1, Count(CountedRequest::TradeKeepAlive));
    Advance(6'000); // 46 s
    EXPECT_TRUE(PumpUntil([&] { return Count(CountedRequest::TradeKeepAlive) == trade + 2; }));
    EXPECT_EQ(market + 2, Count(CountedRequest::MarketKeepAlive));
}

TEST_F(SessionEndToEnd, ASilentTradeChannelIsDroppedAfter60SecondsAndReconnectedOnTheCountdown)
{
    LoginAndLoad();
    const std::size_t logins = Count(CountedRequest::TradeLogin);
    OnService([](sim::TradeService& service) { service.InjectFault(TradeFault::StallTrade); });

    Advance(46'000); // keep-alives at 23 and 46 s find the channel quiet for less than 60 s
    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(0));
    Advance(23'000); // the keep-alive at 69 s finds 69 s of silence
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(0) != kChannelLoggedIn; }));
    EXPECT_TRUE(Dialog().IsReconnectButtonShown());
    EXPECT_EQ(8260u, Dialog().ReconnectButtonText());
    const int countdown = Dialog().Channels().Countdown(0);
    EXPECT_GE(countdown, 5);
    EXPECT_LE(countdown, 12);

    OnService([](sim::TradeService& service) { service.ClearFaults(); });
    Advance(static_cast<std::int64_t>(countdown) * 1000);
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 2; }));
    EXPECT_EQ(logins + 1, Count(CountedRequest::TradeLogin));
}

TEST_F(SessionEndToEnd, ASilentMarketChannelIsDroppedAndReconnectedAfter30Seconds)
{
    LoginAndLoad();
    OnService([](sim::TradeService& service) { service.InjectFault(TradeFault::StallMarket); });
    Advance(60'000);
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(1) == kChannelIdle; }));
    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(0)); // channel 1 never touches channel 0
    OnService([](sim::TradeService& service) { service.ClearFaults(); });
    Advance(30'000, 1'000);
    EXPECT_TRUE(PumpUntil([&] { return Dialog().Channels().State(1) == kChannelLoggedIn; }));
}

TEST_F(SessionEndToEnd, TheMarketChannelLogsInOnlyWithTheLoginEncryptedUnderTheSharedKey)
{
    LoginAndLoad(); // the broker read the login under the shared key

    // The terminal's key no longer matches: the broker cannot read the login and refuses the line.
    sandbox.Write("config/keys.ini", "[keys]\napp-key=AnotherAppKey789\n");
    OnService([](sim::TradeService& service) { service.InjectFault(TradeFault::DropMarketConnections); });
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(1) != kChannelLoggedIn; }));
    Advance(65'000, 1'000); // two 30-second countdowns, each ending in a refused line
    Settle();
    EXPECT_NE(kChannelLoggedIn, Dialog().Channels().State(1));
    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(0)); // the trade side is not touched

    // Without any key no line goes out: the channel closes and counts down again, so with the shared
    // key back a later attempt logs in.
    sandbox.Write("config/keys.ini", "[keys]\n");
    Advance(32'000, 1'000);
    Settle();
    EXPECT_NE(kChannelLoggedIn, Dialog().Channels().State(1));
    sandbox.Write("config/keys.ini", "[keys]\napp-key=" + ShippedAppKey() + "\n");
    for (int second = 0; second < 70 && Dialog().Channels().State(1) != kChannelLoggedIn; ++second)
        Advance(1'000, 1'000);
    EXPECT_TRUE(PumpUntil([&] { return Dialog().Channels().State(1) == kChannelLoggedIn; }));
}

TEST_F(SessionEndToEnd, ARefusedLoginRetriesAfterExactlyTenSecondsWhileAutoReconnectIsOn)
{
    LoginAndLoad();
    OnService([](sim::TradeService& service) {
        service.InjectFault(TradeFault::RefuseLogins);
        service.InjectFault(TradeFault::DropTradeConnections);
    });
    // The drop arms the 5 to 12 s countdown; its connect is refused at the login.
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().State(0) == kChannelIdle; }));
    const std::size_t before = Count(CountedRequest::TradeLogin);
    for (int second = 0; second < 13 && Count(CountedRequest::TradeLogin) == before; ++second)
        Advance(1'000, 1'000);
    ASSERT_EQ(before + 1, Count(CountedRequest::TradeLogin));
    ASSERT_TRUE(PumpUntil([&] { return Dialog().ReconnectButtonText() == 8256u; }));
    EXPECT_EQ(10, Dialog().Channels().Countdown(0));
    EXPECT_EQ(GetErrorText(18).ToUtf8(), Popup().GetStatusText().ToUtf8());

    const std::size_t refused = Count(CountedRequest::TradeLogin);
    OnService([](sim::TradeService& service) { service.ClearFaults(); });
    Advance(9'000, 1'000);
    Settle();
    EXPECT_EQ(refused, Count(CountedRequest::TradeLogin));
    Advance(1'000, 1'000);
    ASSERT_TRUE(PumpUntil([&] { return Count(CountedRequest::TradeLogin) == refused + 1; }));
    EXPECT_TRUE(PumpUntil([&] { return HandOvers() == 2; }));
}

TEST_F(SessionEndToEnd, AFailedConnectRotatesThroughTheListFromTheRememberedHost)
{
    WriteServerLists({{"127.0.0.1", kClosedPortA}, {"127.0.0.1", kClosedPortB}, {"127.0.0.1", 0}});
    RememberTradeServer(L"127.0.0.1", kClosedPortB);
    StartModule();
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 1; }));
    EXPECT_EQ(3u, Dialog().Channels().HostIndex(0));
}

TEST_F(SessionEndToEnd, ARoundOfThreeFailedHostsStartingAtTheSecondEndsAfterTheFirst)
{
    WriteServerLists({{"127.0.0.1", kClosedPortA}, {"127.0.0.1", kClosedPortB}, {"127.0.0.1", kClosedPortC}});
    RememberTradeServer(L"127.0.0.1", kClosedPortB);
    StartModule();
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().TradeConnectionFailed(); }));
    EXPECT_EQ(kChannelIdle, Dialog().Channels().State(0));
    // 2, 3, 1 were tried; the index stands after the last one tried.
    EXPECT_EQ(2u, Dialog().Channels().HostIndex(0));
    EXPECT_EQ(LangText(7016).ToUtf8(), Popup().GetStatusText().ToUtf8());
    EXPECT_EQ(0, Count(CountedRequest::TradeLogin));
    // Nothing else to try: the login window hears of it once, so it may look for other servers.
    EXPECT_EQ(1, neighbours.Count("TradeServersUnreachable"));
}

TEST_F(SessionEndToEnd, ACorruptServerCountEndsTheRoundAtTheEntriesTheFileHolds)
{
    // Two billion listed servers would keep the round going for hours.
    WriteServerLists({{"127.0.0.1", kClosedPortA}}, 2'000'000'000);
    StartModule();
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().TradeConnectionFailed(); }));
    EXPECT_EQ(kChannelIdle, Dialog().Channels().State(0));
    EXPECT_EQ(0, Count(CountedRequest::TradeLogin));
}

TEST_F(SessionEndToEnd, AnExhaustedRoundTakesTheOfferedBackupListAndRestartsTheLogin)
{
    WriteServerLists({{"127.0.0.1", kClosedPortA}});
    sandbox.Write("config/qksvrback.ini", "[QKGAMESVR]\ncount=1\n");
    StartModule();
    ASSERT_TRUE(PumpUntil([&] { return neighbours.Count("StartTradeLogin") == 1; }));
    EXPECT_TRUE(IsBackupListInUse());
    // An offered backup list is the next thing to try: the login window is not asked for others.
    EXPECT_EQ(0, neighbours.Count("TradeServersUnreachable"));
}

// A proxy that answers the tunnel request with no tunnel fails every connect with an error: the
// box is shown once per run of failures, and every attempt the trader starts is a new run.
TEST_F(SessionEndToEnd, EveryAttemptTheTraderStartsTellsItsFirstErrorAgain)
{
    WriteServerLists({{"127.0.0.1", 0}});
    SetWebFields viaBroker;
    viaBroker.kind = PROXY_TYPE_HTTP;
    viaBroker.address = L"127.0.0.1";
    viaBroker.port.Format(L"%d", TradePort());
    ASSERT_TRUE(SetWebProxySettings::Save(viaBroker));
    const auto boxes = [this] {
        Settle();
        return neighbours.Count("ShowMessageDlg " + LangText(12057).ToUtf8() + " ");
    };
    StartModule();
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().TradeConnectionFailed(); }));
    ASSERT_EQ(1, boxes());

    ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_RECONNECT, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return boxes() == 2; })) << "a reconnect press failed silently";

    // A login from the login window reopens the session and connects.
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().TradeConnectionFailed(); }));
    Dialog().OpenSession();
    ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_CONNECT, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return boxes() == 3; })) << "a new login failed silently";
}

TEST_F(SessionEndToEnd, AnUnsetHostIsSkippedInsteadOfLeavingTheChannelConnecting)
{
    WriteServerLists({{"0.0.0.0", 0}, {"127.0.0.1", 0}});
    RememberTradeServer(L"0.0.0.0", 0);
    StartModule();
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 1; }));
    EXPECT_EQ(2u, Dialog().Channels().HostIndex(0));
}

TEST_F(SessionEndToEnd, AKickOutReportsItsTextAndNeverReconnectsByItself)
{
    LoginAndLoad();
    const std::size_t logins = Count(CountedRequest::TradeLogin);
    OnService([](sim::TradeService& service) { service.KickOut(80001, 3); });
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().IsKickedOut(); }));
    EXPECT_EQ(2, Dialog().Channels().KickKind());
    EXPECT_FALSE(Dialog().Channels().IsAutoReconnect());
    EXPECT_EQ(8264u, Dialog().ReconnectButtonText());
    EXPECT_EQ(1, neighbours.Count("RequestReLogin " + LangText(13054).ToUtf8()));

    Advance(120'000, 1'000);
    Settle();
    EXPECT_EQ(logins, Count(CountedRequest::TradeLogin));
    EXPECT_EQ(kChannelIdle, Dialog().Channels().State(0));

    // The reconnect button under the status line logs in again when the user clicks it.
    const CSkinButton& button = Dialog().ReconnectButton();
    ASSERT_TRUE(Dialog().IsReconnectButtonShown());
    CString caption;
    button.GetWindowText(caption);
    EXPECT_EQ(LangText(8264), caption);
    CRect placed;
    button.GetWindowRect(&placed);
    Dialog().ScreenToClient(&placed);
    EXPECT_EQ(Dialog().Surface().ReconnectRect(), placed);
    ::SendMessage(button.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ::SendMessage(button.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(PumpUntil([&] { return Count(CountedRequest::TradeLogin) == logins + 1; }));
    EXPECT_FALSE(Dialog().IsReconnectButtonShown());
}

TEST_F(SessionEndToEnd, AnOrderAnsweredAfterItsTimeOutIsMatchedAppliedAndNeverSentTwice)
{
    LoginAndLoad();
    OnService([](sim::TradeService& service) {
        service.SetQuote("XAUUSD", {2000.0, 2000.5});
        service.SetOrderAnswerDelay(std::chrono::milliseconds(70'000));
    });
    CTradeData* store = CTradeData::GetInstance();
    const std::size_t positions = store->Book().GetPositions().size();

    // What an order window does: number, registration, request.
    const std::int32_t number = NextTradeRequestNumber();
    store->AddRequest({static_cast<std::uint32_t>(number), kRequestMarketOrder});
    PXR9_DATA_ORDER order;
    CCommTools::ZeroStruct(&order);
    order.accountid = 80001;
    order.userid = 10001;
    order.groupid = 1;
    order.dir = 1;
    order.type = 1;
    order.status = 1;
    order.symbol.Set(L"XAUUSD");
    order.volume = 0.1;
    order.price = 2000.5;
    order.range = 10;
    order.Type = 1;
    order.requestid = static_cast<std::uint32_t>(number);
    Dialog().Link()->PendOrder(order);
    ASSERT_TRUE(PumpUntil([&] { return Count(CountedRequest::OrderRequest) == 1; }));

    Advance(61'000); // past the order window's 60 s time-out: the session stays up, the request waits
    EXPECT_TRUE(store->Requests().Find(static_cast<std::uint32_t>(number)).has_value());
    Advance(10'000);
    ASSERT_TRUE(PumpUntil([&] { return !store->Requests().Find(static_cast<std::uint32_t>(number)).has_value(); }));
    EXPECT_EQ(positions + 1, store->Book().GetPositions().size());
    EXPECT_EQ(1u, Count(CountedRequest::OrderRequest));
    EXPECT_EQ(kChannelLoggedIn, Dialog().Channels().State(0));
}

TEST_F(SessionEndToEnd, TheBindingPictureGetsTheCredentialsOnlyEncryptedWithTheLoginKey)
{
    LoginAndLoad();
    ASSERT_EQ(1u, bindingPicture.starts.size());
    const CAesEcb cipher(logic.fixedKey);
    const auto& [account, password] = bindingPicture.starts.front();
    EXPECT_EQ(CString(cipher.EncryptToHex("80001", false).c_str()), account);
    EXPECT_EQ(CString(cipher.EncryptToHex("123456", false).c_str()), password);
    EXPECT_EQ(32, password.GetLength());
    CString lower = password;
    EXPECT_EQ(lower.MakeLower(), password);

    // Without the login logic's key nothing is sent.
    logic.fixedKey.clear();
    Dialog().StartAfterLogin(0, nullptr);
    PXR9_USERLOGININFO info{};
    Dialog().StartAfterLogin(1, &info);
    EXPECT_EQ(1u, bindingPicture.starts.size());
}

TEST_F(SessionEndToEnd, TheSessionTokenAndThePasswordNeverReachTheRunLog)
{
    sandbox.Write("log/.keep", "");
    OpenRunLog(L"session.txt");
    SetRunLogLevel(5);
    LoginAndLoad();
    OnService([](sim::TradeService& service) { service.KickOut(80001, 1); });
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Channels().IsKickedOut(); }));

    const CString token = CTradeData::GetInstance()->GetSessionToken();
    ASSERT_FALSE(token.IsEmpty());
    std::ifstream file(foundation::GetRunLogPath().ToUtf8());
    std::stringstream log;
    log << file.rdbuf();
    ASSERT_FALSE(log.str().empty());
    EXPECT_EQ(std::string::npos, log.str().find(token.ToUtf8()));
    EXPECT_EQ(std::string::npos, log.str().find("123456"));
}

} // namespace
} // namespace pxr9::trading::session::testing
