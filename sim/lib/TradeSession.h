#pragma once
// One trade connection of the broker: the login, the login info and the lists that follow it (the
// paged ones a page per request), keep-alives, server time, log-out, and the order requests, which
// go to the trade engine. Every request frame has been checked by the schema; its records are
// decoded completely before anything is done, and a request that does not decode closes the
// connection. Runs on the service's thread.

#include "outside/qkconnect/AccountRecords.h"
#include "sim/lib/HeldTraffic.h"
#include "sim/lib/ListPage.h"
#include "sim/lib/TradeDesk.h"
#include "sim/lib/TradeNotice.h"
#include "platform/net/FrameConnection.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pxr9::sim {

class TradeSession final : public std::enable_shared_from_this<TradeSession>
{
public:
    TradeSession(std::uint64_t id, std::unique_ptr<net::ByteStream> stream, TradeDesk& desk);
    TradeSession(const TradeSession&) = delete;
    TradeSession& operator=(const TradeSession&) = delete;

    void Start();
    // Closes the connection; the desk is not told.
    void Close();

    [[nodiscard]] std::uint64_t Id() const { return m_id; }
    // How long the peer has sent nothing.
    [[nodiscard]] std::chrono::steady_clock::duration SilentFor() const { return m_connection->SilentFor(); }
    // The account logged in on this session; 0 before the login and after the log-out.
    [[nodiscard]] std::uint32_t AccountId() const;

    void SendNotices(const TradeNotices& notices);
    // A symbol changed at the broker (CMD_SYMBOL_UPDATE), as listed to the account's group; nothing
    // before the login.
    void SendSymbolUpdate(PXR9_DATA_SYMBOL record);
    // Tells the terminal it was logged out by the server (CMD_USER_FORCE_LOGOUT) and ends the login.
    void KickOut(std::uint32_t reason);
    void SendMalformedFrame();
    void SendMalformedCommand();
    // The requests the stall holds unanswered.
    [[nodiscard]] std::size_t HeldRequests() const { return m_held.RequestCount(); }
    // The stall ended: sends what it held back, then answers the requests that came meanwhile.
    void Resume();
    // The broker answers (or refuses) lists again: the held list requests get that, in order.
    void ResumeLists();

private:
    void OnFrame(const net::Frame& frame);
    void OnRequest(const net::Frame& frame);
    void OnLogin(std::span<const std::uint8_t> payload);
    void OnLoginInfo();
    // A list request: answered, held or refused as the broker answers lists now.
    void OnListRequest(const net::Frame& frame);
    void AnswerList(const net::Frame& frame);
    void OnList(std::uint16_t code, std::span<const std::uint8_t> payload);
    void OnDealList(std::span<const std::uint8_t> payload);
    void OnOrderRequest(std::uint16_t code, std::span<const std::uint8_t> payload);
    void OnLogout(std::span<const std::uint8_t> payload);

    [[nodiscard]] PXR9_USERLOGININFO LoginRecord(std::uint8_t result) const;
    void SendRefusal(std::uint16_t code, std::int32_t result, const std::wstring& comment);
    void Send(std::uint16_t code, const std::vector<std::uint8_t>& payload);
    // Closes a connection that sent an undecodable request.
    void Reject(std::uint16_t code, const std::string& why);

    template <typename... Records>
    void SendRecords(std::uint16_t code, std::uint32_t sequence, const Records&... records);
    // The range of the page of a list that starts at offset.
    [[nodiscard]] ListRange PageAt(std::uint32_t offset) const { return ListRange{offset, m_desk.PageSize()}; }
    template <typename Record>
    void SendPage(std::uint16_t code, const ListPage<Record>& page, std::uint32_t key);

    const std::uint64_t m_id;
    TradeDesk& m_desk;
    std::shared_ptr<net::FrameConnection> m_connection;
    const TradeAccount* m_account = nullptr;
    std::string m_token;
    HeldTraffic m_held;                  // while the trade channel is stalled
    std::vector<net::Frame> m_heldLists; // list requests while the broker holds lists
};

} // namespace pxr9::sim
