/*
 * Turns the frames of one market connection into lines of text, takes the first good line as the
 * login and answers later ones with a heartbeat. Received bytes go from OnFrame through m_pending
 * to OnLine, and answers and pushes leave through Send. While the desk reports the market channel
 * stalled, OnFrame and Send put their traffic into m_held instead, and Resume plays it back
 * afterwards. Start needs a session already owned by a shared_ptr, since it passes on a weak
 * pointer to it.
 */
#include "sim/lib/MarketSession.h"

#include "foundation/JsonParse.h"
#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/GatewaySchemas.h"
#include "outside/qkconnect/PayloadReader.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "platform/net/Frame.h"
#include "sim/lib/AesEcbHex.h"
#include "sim/lib/DeskConnection.h"
#include "sim/lib/SimLog.h"

#include <json/json.h>

#include <memory>
#include <optional>

namespace pxr9::sim {
namespace {

using namespace pxr9::qkconnect;

constexpr std::size_t kMaxLineBytes = 4096;
constexpr std::int32_t kResultLoginRefused = 18;

// A login line: {"login":"<hex>","company_id":"<digits>","terminal":"pxtc"}; the login, decrypted
// with the application key, must name an account of the broker in that company.
bool IsValidLoginLine(std::string_view line, const TradeAccounts& accounts, const std::string& appKey)
{
    Json::Value root;
    // Members can be looked up by name only in an object, so a list or a bare number is turned
    // away first. A missing member then reads as null and fails its isString check.
    if (!ParseJson(line, root) || !root.isObject())
        return false;
    const Json::Value& login = root["login"];
    const Json::Value& company = root["company_id"];
    const Json::Value& terminal = root["terminal"];
    if (!login.isString() || !company.isString() || !terminal.isString() || terminal.asString() != "pxtc")
        return false;
    const std::string companyText = company.asString();
    if (companyText.empty() || companyText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const std::optional<std::string> name = AesEcbDecryptHex(appKey, login.asString());
    if (!name)
        return false;
    const TradeAccount* account = accounts.FindByLogin(*name);
    // Compared as text, so a long run of digits cannot overflow and leading zeros count: "007"
    // does not match company 7.
    return account != nullptr && std::to_string(account->companyId) == companyText;
}

} // namespace

MarketSession::MarketSession(std::uint64_t id, std::unique_ptr<net::ByteStream> stream, TradeDesk& desk)
    : m_id(id), m_desk(desk), m_connection(std::make_shared<net::FrameConnection>(
                                  std::move(stream), MarketServerBoundSchema(), kMaxGatewayFrameSize))
{
}

void MarketSession::Start()
{
    detail::StartDeskConnection(*m_connection, weak_from_this(), &MarketSession::OnFrame, "market", m_id, m_desk);
}

void MarketSession::Close()
{
    m_connection->Close();
}

void MarketSession::Push(std::int32_t kind, const std::string& json)
{
    PayloadWriter writer;
    writer.Head(PushMessageHead{kind});
    writer.TailBytes(json);
    Send(pxr9::CMD_PUSH_MESSAGE, writer.Finish());
}

// Goes straight to the connection, past Send, so a stall does not hold it back.
void MarketSession::SendMalformedFrame()
{
    m_connection->SendRaw(net::EncodeFrame(pxr9::CMD_MARKET_LOGIN, 0, std::vector<std::uint8_t>{0}));
}

// The stall must be over before this runs, or Send and OnFrame would hold everything again. Held
// sends go first because they are older than the answers to the held requests.
void MarketSession::Resume()
{
    for (HeldTraffic::Outgoing& held : m_held.TakeSends())
        Send(held.code, held.payload);
    for (const net::Frame& frame : m_held.TakeRequests()) {
        if (!m_connection->IsOpen())
            return;
        OnFrame(frame);
    }
}

void MarketSession::OnFrame(const net::Frame& frame)
{
    if (m_desk.IsMarketStalled()) {
        m_held.HoldRequest(frame);
        return;
    }
    PayloadReader reader(frame.payload, 0);
    std::string bytes;
    if (!reader.TailBytes(reader.TailRemaining(), bytes) || !reader.Finish()) {
        Drop("bad data frame: " + reader.Error());
        return;
    }
    // A line may span frames and a frame may end several lines, so bytes are gathered here and cut
    // at each newline; what follows the last newline waits for the next frame.
    m_pending += bytes;
    for (std::size_t end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
        const std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        OnLine(line);
    }
    // Measures only the unfinished rest: 4096 bytes still pass, 4097 drop the connection.
    if (m_pending.size() > kMaxLineBytes)
        Drop("line too long");
}

void MarketSession::OnLine(std::string_view line)
{
    // Once logged in, the text is not read again: whatever the line holds counts as a keep-alive.
    if (m_loggedIn) {
        m_desk.CountRequest(CountedRequest::MarketKeepAlive);
        Send(pxr9::CMD_SERVER_HEARTBEAT, EncodePayload(CommandEnvelope{}));
        return;
    }
    std::int32_t result = kResultOk;
    if (m_desk.RefusesLogins())
        result = kResultLoginRefused;
    else if (!IsValidLoginLine(line, m_desk.Accounts(), m_desk.AppKey()))
        result = kResultInvalidRequest;
    // A refused login leaves the connection open, so the next line is tried as a login again.
    m_loggedIn = result == kResultOk;
    SimLog("market: login on connection " + std::to_string(m_id) + ": result " + std::to_string(result));
    Send(pxr9::CMD_MARKET_LOGIN, EncodePayload(MarketLoginResult{result}));
}

void MarketSession::Send(std::uint16_t code, const std::vector<std::uint8_t>& payload)
{
    if (m_desk.IsMarketStalled())
        m_held.HoldSend(code, payload);
    else
        m_connection->Send(code, payload);
}

void MarketSession::Drop(const std::string& why)
{
    SimLog("market: connection " + std::to_string(m_id) + " dropped: " + why);
    m_connection->Close();
    m_desk.OnClosed(*this);
}

} // namespace pxr9::sim
