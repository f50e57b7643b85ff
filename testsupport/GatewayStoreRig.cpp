/*
 * Runs a login against the in-process broker and carries its results into the trade store. The
 * session queues commands and posts WM_TRADE_COMMAND to the rig's window; pumping that message
 * runs the dispatcher, which calls LoginHost, and the host updates the store and asks for the
 * order and position lists. PumpUntil drives all this from the test thread and sleeps on
 * QueueWaiter between posts. Teardown ends the session before the window it posts to.
 */
#include "testsupport/GatewayStoreRig.h"

#include "foundation/TextConvert.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeMessages.h"
#include "trading/TradeProductParams.h"

#include <condition_variable>
#include <mutex>
#include <sstream>

namespace pxr9::trading::testing {

// The flag keeps a wake-up that arrives between pumping and waiting, so the next wait returns at
// once instead of sleeping until its deadline.
class QueueWaiter final
{
public:
    void Wake()
    {
        {
            std::lock_guard lock(m_mutex);
            m_woken = true;
        }
        m_changed.notify_all();
    }
    // Waits until woken or until the time; clears the wake-up.
    void WaitUntil(std::chrono::steady_clock::time_point until)
    {
        std::unique_lock lock(m_mutex);
        // The predicate sends spurious wake-ups back to sleep and lets an earlier Wake through
        // without waiting.
        m_changed.wait_until(lock, until, [this] { return m_woken; });
        m_woken = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_woken = false;
};

namespace {

constexpr std::uint8_t kOrderPendingLimit = 2;
constexpr std::uint8_t kOrderPendingStop = 4;

bool IsPendingType(std::uint8_t type)
{
    return type == kOrderPendingLimit || type == kOrderPendingStop;
}

bool IsActiveStatus(std::uint8_t status)
{
    return status == 1 || status == 3;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// LoginHost

void LoginHost::StartAfterLogin(int result, const PXR9_USERLOGININFO* info)
{
    m_recorder.StartAfterLogin(result, info);
    // A failed login is recorded but leaves the store and the load flags as they were, and
    // requests no lists.
    if (result != 0 || info == nullptr)
        return;
    m_store.SetAccountFromItem(info->account);
    m_store.SetUserFromItem(info->user);
    TradeProductParams::Instance().Clear();
    CInterfaceSymbol::GetInstance()->Clear();
    m_store.ClearSession();
    m_store.Reset();
    CInterfaceLockSymbol::GetInstance()->Clear();
    // Cleared before the two requests below, so that flags left by an earlier login cannot satisfy
    // ListsLoaded for this one.
    m_state->ResetLoadFlags();
    m_session->GetOrderList(0, info->account.GetID(), 0);
    m_session->GetPositionList(0, info->account.GetID(), 0);
}

void LoginHost::OnOrderAdded(const PXR9_DATA_ORDER& order)
{
    m_recorder.OnOrderAdded(order);
    // Orders of other types are only recorded; the book takes types 2 and 4, and those only in
    // status 1 or 3.
    if (IsPendingType(order.type) && IsActiveStatus(order.status))
        m_store.Book().AddOrUpdateOrder(order);
}

void LoginHost::OnOrderChanged(const PXR9_DATA_ORDER& order)
{
    m_recorder.OnOrderChanged(order);
    if (!IsPendingType(order.type))
        return;
    // A pending order stays in the book while its status is 1 or 3; a change to any other status,
    // say from 1 to 2, removes it.
    if (IsActiveStatus(order.status))
        m_store.Book().AddOrUpdateOrder(order);
    else
        m_store.Book().RemoveOrder(order.id);
}

void LoginHost::OnOrderCancelled(std::uint32_t orderId, const PXR9_DATA_ORDER* order, bool madeHere)
{
    m_recorder.OnOrderCancelled(orderId, order, madeHere);
    // A cancellation without order data is recorded and leaves the book alone.
    if (order != nullptr && m_store.Book().GetOrder(orderId))
        m_store.Book().RemoveOrder(orderId);
}

// ---------------------------------------------------------------------------------------------
// GatewayStoreRig

GatewayStoreRig::GatewayStoreRig(sim::TradeServiceOptions options, sim::SymbolCatalog symbols)
    : broker(std::move(options), std::move(symbols)), store(*CTradeData::GetInstance()), host(store, peers),
      waiter(std::make_shared<QueueWaiter>()), dialog(core::RegisterWindow(this)),
      session(CQkConSession::Open(&gateway)), requests(*session),
      dispatcher(store, TradeDispatchPeers{requests, host, peers, peers, peers, peers, dialog}, sandbox.Folder())
{
    // The dispatcher is built with a reference to the host, so the host can receive the session
    // and load state only now, when both exist.
    host.Attach(*session, dispatcher.LoadState());
    // The handler owns a share of the waiter, so a wake-up never reaches a destroyed one.
    core::SetWakeHandler([waiter = waiter] { waiter->Wake(); });
    const HWND target = dialog;
    // Posting moves the work to the thread that pumps the queue; the handler itself does not touch
    // the store.
    gateway.SetCommandsQueuedHandler([target] { PostMessage(target, WM_TRADE_COMMAND, 0, 0); });
    session->SetTradeData(&store);
    // The quote dictionary of the broker's symbols, so the store links products to quote codes.
    std::vector<std::pair<int, std::u16string>> codes;
    for (const sim::SymbolSpec& spec : broker.Symbols().All())
        codes.emplace_back(spec.codeId, std::u16string(spec.code.begin(), spec.code.end()));
    DeliverDictionary(codes);
}

GatewayStoreRig::~GatewayStoreRig()
{
    // The session's thread stops before the store, the recorder and the window it reaches.
    session.reset();
    core::SetWakeHandler(nullptr);
    core::UnregisterWindow(dialog);
}

// Each handled command message counts as one dispatch run, which DescribeLoad reports when a load
// stalls.
LRESULT GatewayStoreRig::HandleMessage(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_TRADE_COMMAND) {
        ++dispatchRuns;
        return dispatcher.OnPXR9Cmd();
    }
    return 0;
}

bool GatewayStoreRig::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline)
{
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // Pumping and testing come before the clock, so even a zero deadline gets one full try,
        // and work finished during the last wait still counts.
        Pump();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        waiter->WaitUntil(until);
    }
}

void GatewayStoreRig::ConnectTrade()
{
    session->Connect(0, L"127.0.0.1", broker.Port(0), PROXY_TYPE_NONE, L"", 0, L"", L"");
}

bool GatewayStoreRig::LoginAndLoad()
{
    // Taken before connecting, so that an event arriving at once is still seen and those of an
    // earlier login are passed over.
    const std::size_t before = gateway.EventCount();
    ConnectTrade();
    if (!gateway.WaitForEvent(SessionEventKind::Connected, 0, before))
        return false;
    session->Login2(sim::testing::MakeLogin(L"80001", L"123456"));
    if (!gateway.WaitForEvent(SessionEventKind::LoginInfo, 0, before))
        return false;
    // A rig may log in more than once: if one start is already recorded, the wait below needs a
    // second before it looks at the lists, which may still be full from the first login.
    const int started = peers.Count("StartAfterLogin 0");
    session->InitLoginInfo();
    return PumpUntil([&] { return peers.Count("StartAfterLogin 0") > started && ListsLoaded(); });
}

bool GatewayStoreRig::ListsLoaded()
{
    // Four lists are judged by their flags; trade times, margin levels and holidays by having as
    // many entries as the broker's catalog.
    const LoginLoadState& state = dispatcher.LoadState();
    // The symbol and trade-time lists may come from the copies a previous login stored.
    return state.symbolsLoaded && state.positionsLoaded && state.ordersLoaded && state.dealsLoaded &&
           store.TradeTimes().GetList().size() == catalog.TradeTimes().size() &&
           store.MarginLevels().GetCount() == catalog.MarginLevels().size() &&
           store.Holidays().GetList().size() == catalog.Holidays().size();
}

std::string GatewayStoreRig::DescribeLoad()
{
    const LoginLoadState& state = dispatcher.LoadState();
    std::ostringstream out;
    // Flags print as 1 or 0 and sizes as loaded/expected, so "symbols 0 (3/5)" means three of five
    // products are there and the flag is not set.
    out << "logins started " << peers.Count("StartAfterLogin 0") << ", symbols " << state.symbolsLoaded << " ("
        << store.Products().GetBySource().size() << "/" << catalog.Symbols().size() << "), positions "
        << state.positionsLoaded << ", orders " << state.ordersLoaded << ", deals " << state.dealsLoaded
        << ", trade times " << store.TradeTimes().GetList().size() << "/" << catalog.TradeTimes().size()
        << ", margin levels " << store.MarginLevels().GetCount() << "/" << catalog.MarginLevels().size()
        << ", holidays " << store.Holidays().GetList().size() << "/" << catalog.Holidays().size() << ", dispatch runs "
        << dispatchRuns;
    return out.str();
}

std::uint32_t GatewayStoreRig::RegisterRequest(int kind)
{
    const auto number = static_cast<std::uint32_t>(NextTradeRequestNumber());
    store.AddRequest({number, static_cast<TradeRequestKind>(kind)});
    return number;
}

TradeProductPtr GatewayStoreRig::Product(const std::string& symbol) const
{
    return store.GetProductBySymbolName(CString(symbol));
}

void GatewayStoreRig::PriceProduct(const std::string& symbol, double bid, double ask)
{
    // The broker's quote and the stored product are both set here, so a test can trade at the new
    // price without waiting for a push.
    broker.SetQuote(symbol, bid, ask);
    const TradeProductPtr product = Product(symbol);
    // A failed assertion leaves only this function; the caller runs on, with the broker's quote
    // already changed.
    ASSERT_TRUE(product) << symbol;
    // The terminal's buy price is the one a buyer pays (the ask); a buy position closes at the sell
    // price (the bid).
    product->buyPrice = ask;
    product->sellPrice = bid;
    product->lastPrice = bid;
    product->quoteKnown = 1;
}

} // namespace pxr9::trading::testing
