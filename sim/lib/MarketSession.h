#pragma once
// One market/message connection of the broker. The terminal sends one JSON line (its login,
// encrypted under the application key, its company id and its terminal kind) right after connecting and the same line
// as its keep-alive; the first good line logs the connection in (CMD_MARKET_LOGIN), later lines are answered with a
// heartbeat. Logged-in connections receive the push notices. Runs on the service's thread.

#include "sim/lib/HeldTraffic.h"
#include "sim/lib/TradeDesk.h"
#include "platform/net/FrameConnection.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pxr9::sim {

class MarketSession final : public std::enable_shared_from_this<MarketSession>
{
public:
    MarketSession(std::uint64_t id, std::unique_ptr<net::ByteStream> stream, TradeDesk& desk);
    MarketSession(const MarketSession&) = delete;
    MarketSession& operator=(const MarketSession&) = delete;

    void Start();
    // Closes the connection; the desk is not told.
    void Close();

    [[nodiscard]] std::uint64_t Id() const { return m_id; }
    // How long the peer has sent nothing.
    [[nodiscard]] std::chrono::steady_clock::duration SilentFor() const { return m_connection->SilentFor(); }
    [[nodiscard]] bool IsLoggedIn() const { return m_loggedIn; }
    void Push(std::int32_t kind, const std::string& json);
    void SendMalformedFrame();
    // The stall ended: sends what it held back, then answers the lines that came meanwhile.
    void Resume();

private:
    void OnFrame(const net::Frame& frame);
    void OnLine(std::string_view line);
    void Send(std::uint16_t code, const std::vector<std::uint8_t>& payload);
    void Drop(const std::string& why);

    const std::uint64_t m_id;
    TradeDesk& m_desk;
    std::shared_ptr<net::FrameConnection> m_connection;
    std::string m_pending; // bytes of a line not yet complete
    HeldTraffic m_held;    // while the market/message channel is stalled
    bool m_loggedIn = false;
};

} // namespace pxr9::sim
