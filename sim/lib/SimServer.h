#pragma once
// The local broker in one object: the symbol catalog, the thread that runs the network, and the
// services on it. The program's main and the end-to-end tests both start the broker through it.
// Each service is a class of its own on the shared io_context (FeedService, TradeService, and the
// web services on their own HTTPS server), with Start(error) and Stop(); their ports and options
// come from SimOptions.

#include "sim/lib/ControlChannel.h"
#include "sim/lib/FaultControl.h"
#include "sim/lib/FeedFault.h"
#include "sim/lib/FeedService.h"
#include "sim/lib/SimOptions.h"
#include "sim/lib/SymbolCatalog.h"
#include "sim/lib/TradeService.h"
#include "sim/lib/WebServices.h"
#include "platform/net/IoThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pxr9::sim {

class SimServer final
{
public:
    explicit SimServer(const SimOptions& options);
    // Stops every service and joins the thread.
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Adds routes of another module to the web services (when they are enabled); only before Start.
    // The routes must outlive the server.
    void MountWebRoutes(IWebRoutes& routes);
    // Starts every service, runs the start faults and opens the control channel when asked; false
    // with the reason when one cannot start or a start fault is wrong.
    [[nodiscard]] bool Start(std::string& error);

    [[nodiscard]] std::uint16_t FeedPort() const { return m_feed.Port(); }
    [[nodiscard]] std::uint16_t TradePort() const { return m_trade.TradePort(); }
    [[nodiscard]] std::uint16_t MarketPort() const { return m_trade.MarketPort(); }
    // The real environment's own market/message port; 0 when it shares MarketPort.
    [[nodiscard]] std::uint16_t RealMarketPort() const { return m_trade.RealMarketPort(); }
    [[nodiscard]] const std::string& BindAddress() const { return m_feed.BindAddress(); }
    // 0 without a control channel.
    [[nodiscard]] std::uint16_t ControlPort() const { return m_control.Port(); }
    [[nodiscard]] const SymbolCatalog& Catalog() const { return m_catalog; }
    // The web services; null when they are not enabled.
    [[nodiscard]] WebServices* Web() { return m_web.get(); }

    // Makes the feed show a fault; returns once it has been applied. Any thread.
    void InjectFeedFault(FeedFault fault);
    // Runs a task on the trade service (faults, quotes, settlement, kick-out); returns once it has
    // run. Any thread.
    void WithTradeService(const std::function<void(TradeService&)>& task);
    // Runs a control command as the control channel would; its reply line. Any thread.
    [[nodiscard]] std::string RunControl(const std::string& line);

private:
    [[nodiscard]] bool StartWeb(std::string& error);

    const SimOptions m_options;
    const SymbolCatalog m_catalog;
    net::IoThread m_io;
    FeedService m_feed;
    TradeService m_trade;
    FaultControl m_faults;
    ControlChannel m_control;
    std::unique_ptr<WebServices> m_web;
};

} // namespace pxr9::sim
