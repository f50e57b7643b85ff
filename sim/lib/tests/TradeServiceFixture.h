#pragma once
// The broker's trade service in this process on loopback ports it picks, a gateway session
// connected to it, and a clock the test drives. Helpers log in and build requests.

#include "outside/qkconnect/CommTools.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/GatewayCommands.h"
#include "outside/qkconnect/QkConSession.h"
#include "testsupport/RecordingSession.h"
#include "foundation/PushLoginLine.h"
#include "platform/core/Clock.h"
#include "testsupport/InProcessTradeService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pxr9::sim::testing {

using qkconnect::testing::RecordingSession;
using qkconnect::testing::SessionEvent;
using qkconnect::testing::SessionEventKind;

// The application key the service under test shares with the terminal.
inline constexpr const char* kTestAppKey = "TestAppKey123456";

// The market/message channel's login line of an account, its login encrypted under a key.
inline std::string MarketLoginLine(const std::string& login = "80001", int companyId = 1,
                                   const std::string& key = kTestAppKey)
{
    return foundation::PushLoginLine(login, companyId, key);
}

class TradeServiceFixture : public ::testing::Test
{
protected:
    void SetUp() override { StartService(DefaultOptions()); }
    void TearDown() override { m_session.reset(); }

    static TradeServiceOptions DefaultOptions() { return InProcessTradeService::TestOptions(); }

    // (Re)starts the service with the options and opens a fresh session to report to the recorder.
    void StartService(TradeServiceOptions options)
    {
        m_session.reset();
        if (m_broker)
            m_broker->Restart(std::move(options));
        else
            m_broker.emplace(std::move(options));
        m_session = CQkConSession::Open(&m_recorder);
        m_session->SetTradeData(&m_recorder);
    }

    void OnService(const std::function<void(TradeService&)>& task) { m_broker->Run(task); }
    void SetQuote(const std::string& symbol, double bid, double ask) { m_broker->SetQuote(symbol, bid, ask); }

    void Connect(int channel, const wchar_t* host = L"127.0.0.1")
    {
        m_session->Connect(channel, host, m_broker->Port(channel), PROXY_TYPE_NONE, L"", 0, L"", L"");
    }

    static PXR9_USERLOGIN LoginRecord(const wchar_t* account, const wchar_t* password, std::uint32_t company = 1)
    {
        return MakeLogin(account, password, company);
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

    void SendLine(std::string_view line) { m_session->SendData(1, line.data(), static_cast<int>(line.size())); }

    // Connects the market/message channel and sends the login line; the login result.
    int LoginMarket(std::string_view line = MarketLoginLine())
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

    static PXR9_DATA_ORDER Order(const wchar_t* symbol, std::uint8_t dir, std::uint8_t type, double volume,
                                 double price, std::uint32_t requestId)
    {
        return MakeOrder(symbol, dir, type, volume, price, requestId);
    }

    // Sends a market order and takes its answers up to the account update; the new position.
    _st_Data2_Pos OpenPosition(const wchar_t* symbol, std::uint8_t dir, double volume, double price,
                               std::uint32_t requestId)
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
    std::optional<InProcessTradeService> m_broker;
    RecordingSession m_recorder;
    std::unique_ptr<CQkConSession> m_session;
};

} // namespace pxr9::sim::testing
