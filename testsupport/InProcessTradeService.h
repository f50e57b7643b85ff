#pragma once
// The broker's trade service running in this process on a thread of its own, on loopback ports it
// picks, for end-to-end tests and benchmarks of the gateway side; and builders of the requests a
// terminal sends. The caller keeps a ManualClock alive for as long as the service runs when it
// wants to drive the service's time.

#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/CommTools.h"
#include "outside/qkconnect/OrderRecords.h"
#include "platform/core/Clock.h"
#include "platform/net/IoThread.h"
#include "sim/lib/SymbolCatalog.h"
#include "sim/lib/TradeService.h"

#include <asio/post.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace pxr9::sim::testing {

inline constexpr std::uint32_t kDemoAccount = 80001;
inline constexpr std::uint32_t kDemoUser = 10001;

class InProcessTradeService final
{
public:
    // Small pages and a fast tick, so paging and triggering show in short tests.
    [[nodiscard]] static TradeServiceOptions TestOptions()
    {
        TradeServiceOptions options;
        options.tradePort = 0;
        options.marketPort = 0;
        options.seed = 7;
        options.pageSize = 5;
        options.tradeTimePageSize = 35;
        options.tickInterval = std::chrono::milliseconds(10);
        options.appKey = "TestAppKey123456";
        return options;
    }

    explicit InProcessTradeService(TradeServiceOptions options = TestOptions(), SymbolCatalog symbols = {})
        : m_symbols(std::move(symbols))
    {
        Restart(std::move(options));
    }
    ~InProcessTradeService()
    {
        m_io.RunAndWait([this] {
            if (m_service)
                m_service->Stop();
        });
        // The handlers the stop cancelled still point at the service: they go with the thread, and
        // the service after them.
        m_io.Stop();
    }
    InProcessTradeService(const InProcessTradeService&) = delete;
    InProcessTradeService& operator=(const InProcessTradeService&) = delete;

    // Stops the running service (its connections close) and starts a new one with the options.
    void Restart(TradeServiceOptions options)
    {
        std::string error;
        m_io.RunAndWait([&] {
            if (m_service) {
                m_service->Stop();
                // The handlers the stop cancelled are queued and still reach the old service: it is
                // destroyed after them.
                asio::post(m_io.Context(), [retired = std::move(m_service)] {});
            }
            m_service = std::make_unique<TradeService>(m_io.Context(), m_symbols, std::move(options));
            if (!m_service->Start(error))
                m_service.reset();
        });
        if (!error.empty())
            throw std::runtime_error("the trade service did not start: " + error);
    }

    // Runs the task on the service's thread and waits for it.
    void Run(const std::function<void(TradeService&)>& task)
    {
        m_io.RunAndWait([&] { task(*m_service); });
    }
    void SetQuote(const std::string& symbol, double bid, double ask)
    {
        Run([&](TradeService& service) { service.SetQuote(symbol, {bid, ask}); });
    }
    [[nodiscard]] std::uint16_t Port(int channel)
    {
        std::uint16_t port = 0;
        Run([&](TradeService& service) { port = channel == 0 ? service.TradePort() : service.MarketPort(); });
        return port;
    }
    [[nodiscard]] AccountFigures Figures(std::uint32_t accountId = kDemoAccount)
    {
        AccountFigures figures;
        Run([&](TradeService& service) { figures = service.Figures(accountId); });
        return figures;
    }
    [[nodiscard]] const SymbolCatalog& Symbols() const { return m_symbols; }

private:
    const SymbolCatalog m_symbols;
    net::IoThread m_io{"trade-service"};
    std::unique_ptr<TradeService> m_service;
};

[[nodiscard]] inline PXR9_USERLOGIN MakeLogin(const wchar_t* account, const wchar_t* password,
                                              std::uint32_t company = 1)
{
    PXR9_USERLOGIN login;
    login.account.Set(account);
    login.password.Set(password);
    login.mac.Set(L"00-11-22-33-44-55");
    login.companyid = company;
    login.time = core::WallNow();
    return login;
}

// An order request of the demo account.
[[nodiscard]] inline PXR9_DATA_ORDER MakeOrder(const wchar_t* symbol, std::uint8_t dir, std::uint8_t type,
                                               double volume, double price, std::uint32_t requestId)
{
    PXR9_DATA_ORDER order;
    CCommTools::ZeroStruct(&order);
    order.accountid = kDemoAccount;
    order.userid = kDemoUser;
    order.groupid = 1;
    order.dir = dir;
    order.type = type;
    order.status = 1;
    order.symbol.Set(symbol);
    order.volume = volume;
    order.price = price;
    order.Type = 1;
    order.requestid = requestId;
    return order;
}

} // namespace pxr9::sim::testing
