/*
 * Serves one client's trade connection. A frame passes OnFrame, which holds it while the desk
 * stalls trading, then OnRequest, which picks the handler by command code. The handlers share
 * m_account as the login state: a successful login sets it, a log-out, forced log-out or refused
 * login clears it, and the handlers behind the login check use it unchecked. List requests pass a
 * second gate that may hold or refuse them. Answers are encoded by SendRecords or SendPage and
 * leave through Send, which applies the stall to outgoing traffic too.
 */
#include "sim/lib/TradeSession.h"

#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/FixedText.h"
#include "outside/qkconnect/GatewaySchemas.h"
#include "outside/qkconnect/PayloadReader.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "outside/qkconnect/RequestRecords.h"
#include "platform/core/Clock.h"
#include "platform/core/Utf8.h"
#include "platform/net/Frame.h"
#include "sim/lib/DeskConnection.h"
#include "platform/net/LittleEndian.h"
#include "sim/lib/SimLog.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pxr9::sim {
namespace {

using namespace pxr9::qkconnect;

constexpr std::uint8_t kPhoneLogin = 3;
constexpr std::int32_t kResultWrongCompany = 17;
constexpr std::int32_t kResultLoginRefused = 18;
constexpr std::int32_t kResultAccountDisabled = 36;

std::string CodeText(std::uint16_t code)
{
    // Four hex digits are enough for 16 bits, so the text is six characters plus the terminator
    // and fits: 26 becomes "0x001a".
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", code);
    return text;
}

} // namespace

TradeSession::TradeSession(std::uint64_t id, std::unique_ptr<net::ByteStream> stream, TradeDesk& desk)
    : m_id(id), m_desk(desk), m_connection(std::make_shared<net::FrameConnection>(
                                  std::move(stream), TradeServerBoundSchema(), kMaxGatewayFrameSize))
{
}

void TradeSession::Start()
{
    // Needs the session to be owned by a shared_ptr already, so this cannot move into the
    // constructor, where weak_from_this is still empty. The weak pointer keeps the session from
    // being owned by the connection it owns itself.
    detail::StartDeskConnection(*m_connection, weak_from_this(), &TradeSession::OnFrame, "trade", m_id, m_desk);
}

void TradeSession::Close()
{
    m_connection->Close();
}

std::uint32_t TradeSession::AccountId() const
{
    return m_account != nullptr ? m_account->accountId : 0;
}

void TradeSession::SendNotices(const TradeNotices& notices)
{
    // The record is a variant, and the visitor encodes whichever type it holds. The notice's own
    // sequence goes into the envelope, where the other answers here send 0. The login is not
    // checked, so the caller picks the right session.
    for (const TradeNotice& notice : notices)
        std::visit([&](const auto& record) { SendRecords(notice.code, notice.sequence, record); }, notice.record);
}

void TradeSession::SendSymbolUpdate(PXR9_DATA_SYMBOL record)
{
    if (m_account == nullptr)
        return;
    // The record was passed by value, so stamping the group here changes this session's copy and
    // not the caller's.
    record.groupid = m_account->groupId;
    SendRecords(pxr9::CMD_SYMBOL_UPDATE, 0, record);
}

void TradeSession::KickOut(std::uint32_t reason)
{
    if (m_account == nullptr)
        return;
    // The message and the log line both read m_account, so it is cleared last. The connection
    // stays open: the peer may log in again, and until then its other requests are refused as not
    // logged in.
    SendRecords(pxr9::CMD_USER_FORCE_LOGOUT, 0, ForceLogoutRecord{m_account->userId, reason});
    SimLog("trade: account " + m_account->login + " forced out (reason " + std::to_string(reason) + ")");
    m_account = nullptr;
}

void TradeSession::SendMalformedFrame()
{
    // A pending-order answer one byte into its record: shorter than any record, so the schema fails.
    m_connection->SendRaw(net::EncodeFrame(pxr9::CMD_ORDER_ADD, 0, std::vector<std::uint8_t>{0}));
}

void TradeSession::SendMalformedCommand()
{
    // A well-framed simple response whose comment claims 100 characters the payload does not hold.
    SimpleResponseRecord response;
    // The comment is left unset while encoding, and the 32-bit length at its start is then
    // overwritten in the finished payload. Unlike SendMalformedFrame, which writes straight to the
    // connection, this goes through Send and so is held during a stall.
    response.command = pxr9::CMD_ORDER_ADD;
    std::vector<std::uint8_t> payload = EncodePayload(CommandEnvelope{}, response);
    net::StoreLittleEndian<std::uint32_t>(
        payload.data() + sizeof(CommandEnvelope) + offsetof(SimpleResponseRecord, comment), 100);
    Send(pxr9::CMD_SIMPLE_RESPONSE, payload);
}

void TradeSession::Resume()
{
    // Old answers go out before held requests are answered, which keeps the client's view in
    // order. The desk must have ended the stall before this call, or Send would simply hold the
    // payloads again.
    for (HeldTraffic::Outgoing& held : m_held.TakeSends())
        Send(held.code, held.payload);
    // Goes to OnRequest directly, past the stall check in OnFrame. One of these requests may fail
    // to decode and close the connection, hence the test before each; the rest are then dropped.
    for (const net::Frame& frame : m_held.TakeRequests()) {
        if (!m_connection->IsOpen())
            return;
        OnRequest(frame);
    }
}

void TradeSession::OnFrame(const net::Frame& frame)
{
    if (m_desk.IsTradeStalled()) {
        // Nothing is decoded or counted yet, not even a keep-alive; that happens when Resume
        // replays the frame.
        m_held.HoldRequest(frame);
        return;
    }
    OnRequest(frame);
}

void TradeSession::OnRequest(const net::Frame& frame)
{
    const std::uint16_t code = frame.command;
    if (code == pxr9::CMD_CLIENT_DATA)
        return;
    // Counted on arrival, before the login check and before the list may be held or refused.
    // ResumeLists enters at OnListRequest, so a held position list is not counted a second time.
    if (code == pxr9::CMD_POSITION_LIST)
        m_desk.CountRequest(CountedRequest::PositionList);
    if (code == pxr9::CMD_USER_LOGIN2) {
        m_desk.CountRequest(CountedRequest::TradeLogin);
        OnLogin(frame.payload);
        return;
    }
    // Answered without a login, so a client may keep the connection alive before logging in or
    // after logging out. The answer is a bare envelope with no record.
    if (code == pxr9::CMD_SERVER_HEARTBEAT) {
        KeepAliveRequest keepAlive;
        std::string error;
        if (!DecodePayload(frame.payload, error, keepAlive)) {
            Reject(code, error);
            return;
        }
        m_desk.CountRequest(CountedRequest::TradeKeepAlive);
        SendRecords(pxr9::CMD_SERVER_HEARTBEAT, 0);
        return;
    }
    // The gate for everything below: the handlers called from here on dereference m_account
    // without a test of their own.
    if (m_account == nullptr) {
        SendRefusal(code, kResultNotLoggedIn, L"not logged in");
        return;
    }
    switch (code) {
    case pxr9::CMD_USER_LOGIN_INFO:
        OnLoginInfo();
        return;
    case pxr9::CMD_SERVER_GET_TIME:
        SendRecords(pxr9::CMD_SERVER_GET_TIME, 0, ServerTimeRecord{core::WallNow()});
        return;
    case pxr9::CMD_USER_LOGOUT2:
        OnLogout(frame.payload);
        return;
    case pxr9::CMD_ORDER_ADD:
    case pxr9::CMD_ORDER_UPDATE:
    case pxr9::CMD_ORDER_CANCEL:
    case pxr9::CMD_POSITION_UPDATE:
        m_desk.CountRequest(CountedRequest::OrderRequest);
        OnOrderRequest(code, frame.payload);
        return;
    // Unknown commands land here as well. They are held or refused like lists, and when lists are
    // answered OnList turns them down as invalid requests.
    default:
        OnListRequest(frame);
        return;
    }
}

void TradeSession::OnListRequest(const net::Frame& frame)
{
    switch (m_desk.ListAnswering()) {
    case ListAnswers::Hold:
        m_heldLists.push_back(frame);
        return;
    case ListAnswers::Refuse:
        SendRefusal(frame.command, m_desk.ListRefusal(), L"list refused");
        return;
    case ListAnswers::Answer:
        AnswerList(frame);
        return;
    }
}

void TradeSession::AnswerList(const net::Frame& frame)
{
    if (frame.command == pxr9::CMD_DEAL_TODAY_LIST)
        OnDealList(frame.payload);
    else
        OnList(frame.command, frame.payload);
}

void TradeSession::ResumeLists()
{
    // The exchange empties m_heldLists before the loop, because OnListRequest appends to it again
    // if the desk is still holding lists. Looping over the member itself would then invalidate the
    // iteration.
    for (const net::Frame& frame : std::exchange(m_heldLists, {})) {
        // A list request that decodes badly closes the connection; a closed session answers no more.
        if (!m_connection->IsOpen())
            return;
        // The account may have logged out or been forced out while its lists waited.
        if (m_account == nullptr)
            SendRefusal(frame.command, kResultNotLoggedIn, L"not logged in");
        else
            OnListRequest(frame);
    }
}

void TradeSession::OnLogin(std::span<const std::uint8_t> payload)
{
    PXR9_USERLOGIN login;
    std::string error;
    if (!DecodePayload(payload, error, login)) {
        Reject(pxr9::CMD_USER_LOGIN2, error);
        return;
    }
    const std::string name = core::WideToUtf8(login.account.Get());
    const TradeAccount* account = m_desk.Accounts().FindByLogin(name);
    // Kept in a byte, as LoginRecord takes it, so a new result code above 255 would be cut off
    // here.
    std::uint8_t result = kResultOk;
    // The first failing check decides the answer. The null test has to come before the password
    // comparison that reads the account. An unknown login, a phone login and a wrong password
    // share one result, and a wrong company or a disabled account is reported only once the
    // password matched.
    if (m_desk.RefusesLogins())
        result = kResultLoginRefused;
    else if (account == nullptr || login.kind == kPhoneLogin ||
             account->password != core::WideToUtf8(login.password.Get()))
        result = kResultBadPassword;
    else if (static_cast<std::int32_t>(login.companyid) != account->companyId)
        result = kResultWrongCompany;
    else if (!account->enabled)
        result = kResultAccountDisabled;
    SimLog("trade: login of " + name + " on connection " + std::to_string(m_id) + ": result " + std::to_string(result));
    if (result != kResultOk) {
        // A refused login also ends an earlier login on the same connection.
        m_account = nullptr;
        SendRecords(pxr9::CMD_USER_LOGIN2, 0, LoginRecord(result));
        return;
    }
    // Account and token must both be set before the answer, since LoginRecord copies them. The
    // desk is told first, so it already sees the new AccountId, and whatever it sends on this
    // session during that call precedes the login answer.
    m_account = account;
    m_token = m_desk.NewSessionToken(account->accountId);
    m_desk.OnLoggedIn(*this);
    SendRecords(pxr9::CMD_USER_LOGIN2, 0, LoginRecord(kResultOk));
}

void TradeSession::OnLoginInfo()
{
    const TradeCatalog& catalog = m_desk.Catalog();
    // One timestamp serves both account records below, so they describe the same moment. The
    // single request is answered by eight messages, with lists cut to their first page.
    const std::int64_t nowMs = core::WallNowMs();
    TradeEngine& engine = m_desk.Engine();
    SendRecords(pxr9::CMD_USER_LOGIN_INFO, 0, LoginRecord(kResultOk));
    SendPage(pxr9::CMD_USER_ACCOUNT_LIST,
             PageOf(std::vector<PXR9_ACCOUNT_INFO>{engine.AccountInfo(m_account->accountId, nowMs)}, PageAt(0)),
             m_account->userId);
    SendRecords(pxr9::CMD_GROUP_GET, 0, catalog.GroupRecord(m_account->groupId));
    SendRecords(pxr9::CMD_ACCOUNT_GET, 0, engine.AccountInfo(m_account->accountId, nowMs));
    SendPage(pxr9::CMD_HOLIDAY_LIST, PageOf(catalog.Holidays(), PageAt(0)), 0);
    SendRecords(pxr9::CMD_GROUP_LIST_VERSION, 0, catalog.ListVersions());
    SendPage(pxr9::CMD_SYMBOL_MARGIN_LEVEL_LIST, PageOf(catalog.MarginLevels(), PageAt(0)), m_account->groupId);
    SendRecords(pxr9::CMD_SERVER_GET_TIME, 0, ServerTimeRecord{core::WallNow()});
}

void TradeSession::OnList(std::uint16_t code, std::span<const std::uint8_t> payload)
{
    ListRequest request;
    std::string error;
    if (!DecodePayload(payload, error, request)) {
        Reject(code, error);
        return;
    }
    const TradeCatalog& catalog = m_desk.Catalog();
    // What the key means depends on the command: an account, a group or a symbol. Account and
    // group lists are answered just for the logged-in account's own; another key breaks out of the
    // switch to the refusal at the end.
    const bool ownAccount = request.key == m_account->accountId;
    const bool ownGroup = request.key == m_account->groupId;
    switch (code) {
    case pxr9::CMD_ORDER_LIST:
        if (ownAccount)
            return SendPage(code, m_desk.Engine().OrderPage(m_account->accountId, PageAt(request.offset)), request.key);
        break;
    case pxr9::CMD_POSITION_LIST:
        if (ownAccount)
            return SendPage(
                code, m_desk.Engine().PositionPage(m_account->accountId, core::WallNowMs(), PageAt(request.offset)),
                request.key);
        break;
    case pxr9::CMD_GROUP_SYMBOL_LIST:
        if (ownGroup)
            return SendPage(code, catalog.GroupSymbolPage(request.key, PageAt(request.offset)), request.key);
        break;
    case pxr9::CMD_GROUP_TRADETIME_LIST:
        // Trade times have a page size of their own, so PageAt is not used here.
        if (ownGroup)
            return SendPage(code, PageOf(catalog.TradeTimes(), ListRange{request.offset, m_desk.TradeTimePageSize()}),
                            request.key);
        break;
    case pxr9::CMD_SYMBOL_MARGIN_LEVEL_LIST:
        if (ownGroup)
            return SendPage(code, PageOf(catalog.MarginLevels(), PageAt(request.offset)), request.key);
        break;
    case pxr9::CMD_SYMBOL_MARGIN_LEVEL_BATCH_UPDATE: {
        std::vector<PXR9_SYMBOL_MARGIN_LEVEL> levels;
        // Here the key is a symbol id. The matching levels are collected first and paged
        // afterwards, so the offset counts matches and not catalog entries. A symbol without
        // levels gets an empty, finished page.
        for (const PXR9_SYMBOL_MARGIN_LEVEL& level : catalog.MarginLevels()) {
            if (level.symbolid == request.key)
                levels.push_back(level);
        }
        return SendPage(code, PageOf(levels, PageAt(request.offset)), request.key);
    }
    default:
        break;
    }
    SendRefusal(code, kResultInvalidRequest, L"invalid list request");
}

void TradeSession::OnDealList(std::span<const std::uint8_t> payload)
{
    DealListRequest request;
    std::string error;
    if (!DecodePayload(payload, error, request)) {
        Reject(pxr9::CMD_DEAL_TODAY_LIST, error);
        return;
    }
    if (request.accountid != m_account->accountId) {
        SendRefusal(pxr9::CMD_DEAL_TODAY_LIST, kResultInvalidRequest, L"deals of another account");
        return;
    }
    SendPage(pxr9::CMD_DEAL_TODAY_LIST, m_desk.Engine().DealPage(request.accountid, PageAt(request.offset)),
             request.accountid);
}

void TradeSession::OnOrderRequest(std::uint16_t code, std::span<const std::uint8_t> payload)
{
    TradeEngine& engine = m_desk.Engine();
    const std::uint32_t accountId = m_account->accountId;
    const std::int64_t nowMs = core::WallNowMs();
    std::string error;
    TradeNotices notices;
    if (code == pxr9::CMD_ORDER_ADD || code == pxr9::CMD_ORDER_UPDATE) {
        PXR9_DATA_ORDER order;
        if (!DecodePayload(payload, error, order)) {
            Reject(code, error);
            return;
        }
        notices = code == pxr9::CMD_ORDER_ADD ? engine.PendOrder(accountId, order, nowMs)
                                              : engine.UpdateOrder(accountId, order, nowMs);
    } else if (code == pxr9::CMD_ORDER_CANCEL) {
        CancelOrderRequest request;
        if (!DecodePayload(payload, error, request)) {
            Reject(code, error);
            return;
        }
        // Decoding fills the request completely before the engine is called, so a bad payload
        // changes no orders.
        notices = engine.CancelOrder(accountId, request, nowMs);
    } else {
        // Reached for CMD_POSITION_UPDATE, the one code left of those OnRequest passes in. A
        // further order command needs its own branch, or its payload would be decoded as a
        // position update.
        PositionUpdateRequest request;
        if (!DecodePayload(payload, error, request)) {
            Reject(code, error);
            return;
        }
        notices = engine.UpdatePosition(accountId, request, nowMs);
    }
    // The results are handed over by account and not sent on this session directly, so the desk
    // decides where they go.
    m_desk.DeliverAnswers(accountId, std::move(notices));
}

void TradeSession::OnLogout(std::span<const std::uint8_t> payload)
{
    LogoutRequest request;
    std::string error;
    if (!DecodePayload(payload, error, request)) {
        Reject(pxr9::CMD_USER_LOGOUT2, error);
        return;
    }
    // Answer and log line come before the account is cleared. The connection stays open for
    // another login.
    UserLogoutRecord answer;
    answer.comment.Set(L"logged out");
    SendRecords(pxr9::CMD_USER_LOGOUT2, 0, answer);
    SimLog("trade: account " + m_account->login + " logged out");
    m_account = nullptr;
}

PXR9_USERLOGININFO TradeSession::LoginRecord(std::uint8_t result) const
{
    PXR9_USERLOGININFO info;
    info.result = result;
    // The second test guards the dereference below. A failed record carries just the result and
    // the comment, with no token or user data.
    if (result != kResultOk || m_account == nullptr) {
        WriteFixedText(L"login failed", info.szComment, sizeof info.szComment);
        return info;
    }
    const TradeAccount& account = *m_account;
    const std::int64_t nowMs = core::WallNowMs();
    info.id = account.userId;
    WriteFixedText(core::Utf8ToWide(m_token), info.szToken, sizeof info.szToken);
    WriteFixedText(L"ok", info.szComment, sizeof info.szComment);
    CItemUser& user = info.user;
    user.SetID(account.userId);
    user.SetUUID(account.userId);
    // Milliseconds become whole seconds: 5500 gives 5.
    user.SetUUTime(nowMs / 1000);
    WriteFixedText(core::Utf8ToWide(account.login), user.m_szLogin, sizeof user.m_szLogin);
    WriteFixedText(core::Utf8ToWide(account.name), user.m_szName, sizeof user.m_szName);
    user.m_nLoginNumber = static_cast<std::int32_t>(account.accountId);
    user.m_nLoginAccountID = static_cast<std::int32_t>(account.accountId);
    user.m_nCompanyID = account.companyId;
    user.m_nLeverage = 100;
    user.m_byEnable = account.enabled ? 1 : 0;
    user.m_byKind = account.demo ? 1 : 0;
    info.account = m_desk.Engine().AccountItem(account.accountId, nowMs);
    return info;
}

void TradeSession::SendRefusal(std::uint16_t code, std::int32_t result, const std::wstring& comment)
{
    SimpleResponseRecord response;
    response.command = code;
    response.result = result;
    response.comment.Set(comment);
    SendRecords(pxr9::CMD_SIMPLE_RESPONSE, 0, response);
}

void TradeSession::Send(std::uint16_t code, const std::vector<std::uint8_t>& payload)
{
    // Payloads are held already encoded, so they keep the figures of the moment they were made.
    // Resume sends them through here again, and the piece size in force at that time applies.
    if (m_desk.IsTradeStalled())
        m_held.HoldSend(code, payload);
    else if (const std::size_t pieceBytes = m_desk.TradeFramePieceBytes(); pieceBytes > 0)
        m_connection->SendInPieces(code, payload, pieceBytes);
    else
        m_connection->Send(code, payload);
}

void TradeSession::Reject(std::uint16_t code, const std::string& why)
{
    SimLog("trade: connection " + std::to_string(m_id) + " sent a bad request " + CodeText(code) + ": " + why);
    // Unlike Close, this tells the desk, after the connection is shut. Callers return at once, and
    // the resume loops notice through IsOpen.
    m_connection->Close();
    m_desk.OnClosed(*this);
}

template <typename... Records>
void TradeSession::SendRecords(std::uint16_t code, std::uint32_t sequence, const Records&... records)
{
    Send(code, EncodePayload(CommandEnvelope{sequence}, records...));
}

template <typename Record>
void TradeSession::SendPage(std::uint16_t code, const ListPage<Record>& page, std::uint32_t key)
{
    // The index just past this page, which is where the next request should start. With 120
    // records and pages of 50, the page from 50 sends offset 100 and finished 0; the page from 100
    // holds 20, reaches 120 and sends finished 1.
    const std::size_t end = page.first + page.records.size();
    ListPageRecord header;
    header.start = static_cast<std::uint32_t>(page.first);
    header.count = static_cast<std::uint32_t>(page.records.size());
    header.offset = static_cast<std::uint32_t>(end);
    header.all = static_cast<std::uint32_t>(page.total);
    header.finished = end >= page.total ? 1 : 0;
    header.key = key;
    PayloadWriter writer;
    writer.Head(CommandEnvelope{});
    writer.Head(header);
    for (const Record& record : page.records)
        writer.Tail(record);
    Send(code, writer.Finish());
}

} // namespace pxr9::sim
