#pragma once
// The trade store end to end (the rig of the end-to-end tests and of the login benchmark): the broker's trade service
// in this process on loopback ports, a real gateway session that pushes into CTradeData, and the command dispatch wired
// to recording peers. The test thread is the UI thread: it pumps the message queue (the session posts WM_TRADE_COMMAND
// as the dialog's commands-queued callback does) and waits on conditions with a bounded deadline. The login host stands
// in for the trading dialog's after-login start and its pending-order bookkeeping, doing only their trade-store part.

#include "testsupport/TradingTestSupport.h"

#include "outside/qkconnect/QkConSession.h"
#include "testsupport/RecordingSession.h"
#include "sim/lib/TradeCatalog.h"
#include "testsupport/InProcessTradeService.h"
#include "trading/QkSessionListRequests.h"
#include "trading/TradeCommandDispatcher.h"
#include "trading/TradeData.h"
#include "trading/TradeSessionHost.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace pxr9::trading::testing {

using qkconnect::testing::RecordingSession;
using qkconnect::testing::SessionEventKind;

// Wakes a thread waiting for the message queue whenever something is posted.
class QueueWaiter;

// The after-login start and the pending-order handlers of the trading dialog, reduced to what they
// do to the trade store and the session; every call is also recorded by the peers.
class LoginHost final : public ITradeSessionHost
{
public:
    LoginHost(CTradeData& store, RecordingPeers& recorder) : m_store(store), m_recorder(recorder) {}
    void Attach(CQkConSession& session, LoginLoadState& state)
    {
        m_session = &session;
        m_state = &state;
    }

    void StartAfterLogin(int result, const PXR9_USERLOGININFO* info) override;
    void ShowMainWindow() override { m_recorder.ShowMainWindow(); }
    void OnKickOut(int code) override { m_recorder.OnKickOut(code); }
    void ReattachPanel() override { m_recorder.ReattachPanel(); }
    void OnOrderAdded(const PXR9_DATA_ORDER& order) override;
    void OnOrderChanged(const PXR9_DATA_ORDER& order) override;
    void OnOrderCancelled(std::uint32_t orderId, const PXR9_DATA_ORDER* order, bool madeHere) override;
    void RefreshQuotes() override { m_recorder.RefreshQuotes(); }
    void InitDataHub() override { m_recorder.InitDataHub(); }
    void NotifyPanesConfigChanged() override { m_recorder.NotifyPanesConfigChanged(); }
    void ReportUsageEvent(const std::string& category, const std::string& action, const std::string& value) override
    {
        m_recorder.ReportUsageEvent(category, action, value);
    }
    [[nodiscard]] CString GetStatusText() const override { return m_recorder.GetStatusText(); }
    void SetStatusText(const CString& text) override { m_recorder.SetStatusText(text); }

private:
    CTradeData& m_store;
    RecordingPeers& m_recorder;
    CQkConSession* m_session = nullptr;
    LoginLoadState* m_state = nullptr;
};

class GatewayStoreRig : private core::IMessageTarget
{
public:
    explicit GatewayStoreRig(sim::TradeServiceOptions options = sim::testing::InProcessTradeService::TestOptions(),
                             sim::SymbolCatalog symbols = {});
    virtual ~GatewayStoreRig();
    GatewayStoreRig(const GatewayStoreRig&) = delete;
    GatewayStoreRig& operator=(const GatewayStoreRig&) = delete;

    // Pumps the message queue until done() holds; false when the deadline passed first.
    [[nodiscard]] bool PumpUntil(const std::function<bool()>& done,
                                 std::chrono::milliseconds deadline = std::chrono::seconds(10));

    void ConnectTrade();
    // Connects the trade channel, logs the demo account in, asks for the login info and pumps until
    // every list of the login is in the store; false when the lists did not complete in time.
    [[nodiscard]] bool LoginAndLoad();
    [[nodiscard]] bool ListsLoaded();
    // Where the loading of the lists stands, for failure messages.
    [[nodiscard]] std::string DescribeLoad();

    // Registers the request as an order window does before it sends; the new request number.
    std::uint32_t RegisterRequest(int kind);
    // Sets the product's quote as the quote refresh would.
    void PriceProduct(const std::string& symbol, double bid, double ask);
    [[nodiscard]] TradeProductPtr Product(const std::string& symbol) const;

    TradingSandbox sandbox; // the manual clock stands before everything that reads it
    sim::testing::InProcessTradeService broker;
    const sim::TradeCatalog catalog{broker.Symbols()}; // what the broker lists, to compare with
    RecordingSession gateway;
    RecordingPeers peers;
    CTradeData& store;
    LoginHost host;
    std::shared_ptr<QueueWaiter> waiter;
    HWND dialog;
    std::unique_ptr<CQkConSession> session;
    QkSessionListRequests requests;
    TradeCommandDispatcher dispatcher;
    int dispatchRuns = 0;

private:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

} // namespace pxr9::trading::testing
