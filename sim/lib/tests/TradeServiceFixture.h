#pragma once
// The broker's trade service in this process on loopback ports it picks, a gateway session
// connected to it, and a clock the test drives. Helpers log in and build requests.

#include "outside/qkconnect/CommTools.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/GatewayCommands.h"
#include "outside/qkconnect/QkConSession.h"
#include "outside/qkconnect/tests/RecordingSession.h"
#include "platform/core/Clock.h"
#include "platform/net/IoThread.h"
#include "sim/lib/SymbolCatalog.h"
#include "sim/lib/TradeService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace pxr9::sim::testing {

using qkconnect::testing::RecordingSession;
using qkconnect::testing::SessionEvent;
using qkconnect::testing::SessionEventKind;

inline constexpr std::uint32_t kDemoAccount = 80001;
inline constexpr std::uint32_t kDemoUser = 10001;
inline constexpr std::string_view kMarketLoginLine = "{\"login\":\"80001\",\"company_id\":\"1\",\"terminal\":\"pxtc\"}\n";

class TradeServiceFixture : public ::testing::Test
{
protected:
    void SetUp() override { StartService(DefaultOptions()); }
    void TearDown() override
    {
        m_session.reset();
        m_io.RunAndWait([this] {
            if (m_service)
                m_service->Stop();
        });
        m_io.Stop();
    }

    static TradeServiceOptions DefaultOptions()
    {
        TradeServiceOptions options;
        options.tradePort = 0;
        options.marketPort = 0;
        options.seed = 7;
        options.pageSize = 5;
        options.tickInterval = std::chrono::milliseconds(10);
        return options;
    }

    void StartService(TradeServiceOptions options)
    {
        m_io.RunAndWait([&] {
            if (m_service)
                m_service->Stop();
            m_service = std::make_unique<TradeService>(m_io.Context(), m_symbols, std::move(options));
            std::string error;
            ASSERT_TRUE(m_service->Start(error)) << error;
        });
        m_session = CQkConSession::Open(&m_recorder);
        m_session->SetTradeData(&m_recorder);
    }

    void OnService(const std::function<void(TradeService&)>& task)
    {
        m_io.RunAndWait([&] { task(*m_service); });
    }
    void SetQuote(const std::string& symbol, double bid, double ask)
    {
        OnService([&](TradeService& service) { service.SetQuote(symbol, {bid, ask}); });
    }

    void Connect(int channel, const wchar_t* host = L"127.0.0.1")
    {
        std::uint16_t port = 0;
        OnService([&](TradeService& service) {
            port = channel == 0 ? service.TradePort() : service.MarketPort();
        });
        m_session->Connect(channel, host, port, PROXY_TYPE_NONE, L"", 0, L"", L"");
    }

    static PXR9_USERLOGIN LoginRecord(const wchar_t* account, const wchar_t* password, std::uint32_t company = 1)
    {
        PXR9_USERLOGIN login;
        login.account.Set(account);
        login.password.Set(password);
        login.mac.Set(L"00-11-22-33-44-55");
        login.companyid = company;
        login.time = core::WallNow();
        return login;
    }

    // Connects the trade channel and logs in; the login answer.
    PXR9_USERLOGININFO Login(const wchar_t* account = L"80001", const wchar_t* password = L"123456",
                             std::uint32_t company = 1)
    {
        const std::size_t before = m_recorder.EventCount();
        Connect(0);
        EXPECT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Connected, 0, before));
        m_session->Login2(LoginRecord(account, password, company));
        EXPECT_TRUE(m_recorder.WaitForEvent(SessionEventKind::LoginInfo, 0, before));
        return m_recorder.LoginInfos().back();
    }

    void SendLine(std::string_view line)
    {
        m_session->SendData(1, line.data(), static_cast<int>(line.size()));
    }

    // Connects the market/message channel and sends the login line; the login result.
    int LoginMarket(std::string_view line = kMarketLoginLine)
    {
        const std::size_t before = m_recorder.EventCount();
        Connect(1);
        EXPECT_TRUE(m_recorder.WaitForEvent(SessionEventKind::Connected, 1, before));
        SendLine(line);
        EXPECT_TRUE(m_recorder.WaitForEvent(SessionEventKind::LoginResult, 1, before));
        return m_recorder.Events().back().code;
    }

    // Logs in and takes the login info with what follows it.
    void LoginAndLoad()
    {
        ASSERT_EQ(0, Login().result);
        m_session->InitLoginInfo();
        ASSERT_TRUE(m_recorder.WaitForCommand(CMD_SERVER_GET_TIME));
    }

    static PXR9_DATA_ORDER Order(const wchar_t* symbol, std::uint8_t dir, std::uint8_t type, double volume, double price,
                                 std::uint32_t requestId)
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

    // Sends a market order and takes its answers up to the account update; the new position.
    _st_Data2_Pos OpenPosition(const wchar_t* symbol, std::uint8_t dir, double volume, double price, std::uint32_t requestId)
    {
        PXR9_DATA_ORDER order = Order(symbol, dir, qkconnect::kOrderMarket, volume, price, requestId);
        order.range = 10;
        m_session->PendOrder(0, order);
        auto position = m_recorder.WaitForCommand<CPosAddAckCmd>(CMD_POSITION_ADD);
        EXPECT_TRUE(position);
        EXPECT_TRUE(m_recorder.WaitForCommand(CMD_ACCOUNT_UPDATE));
        return position ? position->Data() : _st_Data2_Pos{};
    }

    // The ManualClock stands before everything that reads the clock.
    core::ManualClock m_clock;
    SymbolCatalog m_symbols;
    net::IoThread m_io{"trade-service-test"};
    std::unique_ptr<TradeService> m_service;
    RecordingSession m_recorder;
    std::unique_ptr<CQkConSession> m_session;
};

} // namespace pxr9::sim::testing
