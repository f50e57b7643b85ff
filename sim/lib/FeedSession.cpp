/*
 * Serves one library connection: it answers logins, lists, subscriptions and history requests, and
 * passes on live quotes for the codes the client watches. After login, OnFrame hands each command
 * to its handler; the watched codes are the subscription plus the codes that list requests brought
 * in. History takes a longer way: a Build method checks the request and returns a job, the history
 * thread runs it, and the finished frames come back to the session's own thread to be sent. One
 * job runs at a time and later requests wait in m_waiting, which keeps the answers in order.
 */
#include "sim/lib/FeedSession.h"

#include "outside/barfetch/KDataInterface.h"
#include "outside/barfetch/Utf16Field.h"
#include "platform/core/ByteCopy.h"
#include "platform/core/Clock.h"
#include "platform/core/Utf8.h"
#include "sim/lib/BarHistory.h"
#include "sim/lib/MinuteHistory.h"
#include "sim/lib/SimLog.h"
#include "sim/lib/SymbolRecords.h"
#include "sim/lib/TickHistory.h"
#include "sim/lib/TradingDay.h"

#include <asio/post.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <vector>

namespace pxr9::sim {
namespace {

using barfetch::FeedCommand;
using barfetch::FeedErrorCode;

constexpr std::uint16_t kSortByCode = 0;
constexpr std::uint16_t kSortByPrice = 1;
constexpr std::uint16_t kSortByChange = 4;
constexpr std::uint16_t kDescending = 2;
constexpr std::uint16_t kOneQuoteReply = 255;
constexpr int kMaxDaysPerRequest = 30;
// Server kinds the login state reports for the two libraries.
constexpr std::int32_t kMarketServerKind = 1;
constexpr std::int32_t kHistoryServerKind = 2;

// The payload must hold at least a whole Record. It is copied because its bytes need not be
// aligned for one.
template <typename Record>
Record Read(const net::Frame& frame)
{
    Record record;
    std::memcpy(&record, frame.payload.data(), sizeof record);
    return record;
}

std::int64_t NowSeconds()
{
    return core::WallNowMs() / 1000;
}

// A block's payload: its header, then its items.
std::vector<std::uint8_t> BlockPayload(const void* header, std::size_t headerSize, const void* items,
                                       std::size_t itemsSize)
{
    std::vector<std::uint8_t> payload(headerSize + itemsSize);
    std::memcpy(payload.data(), header, headerSize);
    core::CopyBytes(payload.data() + headerSize, items, itemsSize);
    return payload;
}

// The product whose prices the broker adjusts (dividends of the index's members): its day bars of
// every 23rd day since 1970 are its ex-rights days.
constexpr const char* kExRightsCode = "HK50";
constexpr std::int32_t kDayKLineType = 5;
constexpr std::int64_t kExRightsDayStep = 23;

std::vector<std::int32_t> ExRightsTimes(const std::vector<FeedKLineBar>& bars)
{
    std::vector<std::int32_t> times;
    for (const FeedKLineBar& bar : bars) {
        // Whole days since 1970: a bar at 1,987,200 s is day 23 and counts, one at 2,073,600 s is
        // day 24 and does not.
        if ((bar.nTime / 86400) % kExRightsDayStep == 0)
            times.push_back(bar.nTime);
    }
    return times;
}

} // namespace

// Accepts 1 to 63 characters: ASCII letters and digits and the four signs below. "feed.user-1"
// passes; "a b" and a name of 64 characters do not.
bool IsValidFeedUser(std::wstring_view userName)
{
    if (userName.empty() || userName.size() > 63)
        return false;
    return std::all_of(userName.begin(), userName.end(), [](wchar_t ch) {
        // Compared with 0x80 first, because iswalnum depends on the locale and may accept letters
        // beyond ASCII.
        return (ch < 0x80 && std::iswalnum(static_cast<wint_t>(ch))) || ch == L'.' || ch == L'_' || ch == L'@' ||
               ch == L'-';
    });
}

FeedSession::FeedSession(std::uint64_t id, std::shared_ptr<net::FrameConnection> connection, FeedMarket& market,
                         FeedSessionsState& state, ClosedHandler onClosed, asio::any_io_executor executor,
                         asio::any_io_executor historyExecutor)
    : m_id(id), m_connection(std::move(connection)), m_address(m_connection->RemoteAddress()), m_market(market),
      m_state(state), m_onClosed(std::move(onClosed)), m_executor(executor),
      m_historyExecutor(std::move(historyExecutor)), m_paceTimer(executor)
{
}

void FeedSession::Start()
{
    Log("connected");
    // Plain references: the service owns the session and removes it in onClosed.
    m_connection->Start([this](const net::Frame& frame) { OnFrame(frame); },
                        [this](const net::CloseReason& reason) {
                            Log("closed: " + reason.text);
                            // The handler may destroy this session: call it from locals.
                            const ClosedHandler onClosed = m_onClosed;
                            onClosed(m_id);
                        });
}

// Ends the session's own work as well as the connection: the timer is cancelled and waiting
// requests are forgotten. A build still running is not stopped; OnHistoryBuilt finds the
// connection closed and discards its frames. The service's methods that call this remove the
// session from the map themselves.
void FeedSession::Close()
{
    m_paceTimer.cancel();
    m_waiting.clear();
    m_connection->Close();
}

// Closes from inside the session and has the service remove it. The session may be gone on return,
// so a caller must return at once without touching a member.
void FeedSession::Drop(const std::string& why)
{
    Log("dropped: " + why);
    Close();
    // The handler may destroy this session: call it from locals.
    const ClosedHandler onClosed = m_onClosed;
    onClosed(m_id);
}

void FeedSession::ApplyFault(FeedFault fault)
{
    switch (fault) {
    case FeedFault::DropConnections:
        Log("fault: dropping the connection");
        Close();
        return;
    case FeedFault::Stall:
        Log("fault: stalling");
        m_stalled = true;
        return;
    case FeedFault::MalformedFrame: {
        Log("fault: sending a malformed quote push");
        const std::vector<std::uint8_t> shortRecord(sizeof(MarketInfo) - 1, 0);
        m_connection->SendRaw(net::EncodeFrame(barfetch::CommandCode(FeedCommand::QuotePush), 0, shortRecord));
        return;
    }
    }
}

// The codes that get live quotes: the subscription and the codes of requests not yet cancelled,
// each once. Watches answers the same question for one code without building the set, so the two
// must keep the same conditions.
std::set<std::int32_t> FeedSession::WatchedCodes() const
{
    if (!m_loggedIn || m_stalled)
        return {};
    std::set<std::int32_t> codes = m_subscription;
    for (const auto& [requestId, requestCodes] : m_requestCodes)
        codes.insert(requestCodes.begin(), requestCodes.end());
    return codes;
}

bool FeedSession::Watches(std::int32_t codeId) const
{
    if (!m_loggedIn || m_stalled)
        return false;
    return m_subscription.contains(codeId) ||
           std::any_of(m_requestCodes.begin(), m_requestCodes.end(),
                       [codeId](const auto& request) { return request.second.contains(codeId); });
}

FeedSession::QuoteDelivery FeedSession::PushQuote(const MarketInfo& quote, std::size_t maxUnsentBytes)
{
    if (!Watches(quote.nCodeId))
        return QuoteDelivery::NotWatched;
    // Tested once before both records, so a backlog never holds back the depth of a quote already
    // sent. With exactly maxUnsentBytes queued the quote still goes out.
    if (m_connection->QueuedBytes() > maxUnsentBytes)
        return QuoteDelivery::HeldBack;
    SendRecord(FeedCommand::QuotePush, quote);
    SendRecord(FeedCommand::BuySell, m_market.Depth(quote));
    return QuoteDelivery::Sent;
}

void FeedSession::OnFrame(const net::Frame& frame)
{
    if (m_stalled)
        return;
    const auto command = static_cast<FeedCommand>(frame.command);
    if (command == FeedCommand::Login) {
        const auto request = Read<barfetch::FeedLoginRequest>(frame);
        if (m_state.historyLoginsHeld && request.nLibraryKind == barfetch::kHistoryLibraryKind) {
            Log("history login held");
            // There is room for one held login: a second one replaces the first. A new session
            // stays logged out meanwhile, so its other commands are refused until ReleaseLogin.
            m_heldLogin = request;
            return;
        }
        OnLogin(request);
        return;
    }
    if (!m_loggedIn) {
        SendError(0, FeedErrorCode::NotLoggedIn, "log in first");
        return;
    }
    switch (command) {
    case FeedCommand::MarketList:
        OnMarketList(Read<MarketListRequest>(frame));
        return;
    case FeedCommand::ZiXuan:
        OnZiXuan(frame);
        return;
    case FeedCommand::Uptrend:
    case FeedCommand::KLine:
    case FeedCommand::Tick:
        OnHistoryRequest(frame);
        return;
    case FeedCommand::Cancel:
        OnCancel(Read<CancelRequest>(frame));
        return;
    case FeedCommand::Subscribe:
        OnSubscribe(frame);
        return;
    case FeedCommand::ServerTimeRequest:
        SendServerTime();
        return;
    case FeedCommand::ClearData:
        return; // the service keeps nothing per library to forget
    default:
        return; // the schema admits no other command
    }
}

// Answers at once only when nothing waits, nothing is being built and little is unsent; otherwise
// the request joins the queue, so it cannot overtake an older one. The count rises first and so
// includes requests that wait or are refused.
void FeedSession::OnHistoryRequest(const net::Frame& frame)
{
    ++m_state.historyRequests;
    if (m_waiting.empty() && !m_building && m_connection->QueuedBytes() < kPacedQueueBytes) {
        AnswerHistory(frame);
        return;
    }
    // A client that keeps asking without reading the answers would let the queue grow without end,
    // so a full queue ends the connection.
    if (m_waiting.size() >= kMaxWaitingRequests) {
        Drop(std::to_string(m_waiting.size()) + " history requests wait unanswered: the client does not read");
        return;
    }
    m_waiting.push_back(frame);
    ScheduleWaiting();
}

// Takes one request through its build. The Build method runs on the session's thread and may send
// an error itself; it then returns nothing, and the next waiting request is scheduled instead.
void FeedSession::AnswerHistory(const net::Frame& frame)
{
    std::optional<HistoryBuild> build;
    switch (static_cast<FeedCommand>(frame.command)) {
    case FeedCommand::Uptrend:
        build = UptrendBuild(Read<UptrendRequest>(frame));
        break;
    case FeedCommand::KLine:
        build = KLineBuild(Read<KLineRequest>(frame));
        break;
    case FeedCommand::Tick:
        build = TickBuild(Read<TickRequest>(frame));
        break;
    default:
        break;
    }
    if (!build) {
        ScheduleWaiting();
        return;
    }
    m_building = true;
    // The job holds only a weak pointer, so a session closed during the build can be destroyed;
    // the result is then dropped.
    asio::post(m_historyExecutor,
               [weak = weak_from_this(), executor = m_executor, build = std::move(*build)]() mutable {
                   // build() runs on the history thread: the capture is evaluated before the inner
                   // post, so only the finished frames travel back to the session's executor.
                   asio::post(executor, [weak, frames = build()] {
                       if (const auto self = weak.lock())
                           self->OnHistoryBuilt(frames);
                   });
               });
}

void FeedSession::OnHistoryBuilt(const std::vector<HistoryFrame>& frames)
{
    m_building = false;
    if (!m_connection->IsOpen())
        return;
    for (const HistoryFrame& frame : frames)
        m_connection->Send(barfetch::CommandCode(frame.command), frame.payload);
    ScheduleWaiting();
}

// Arranges for the oldest waiting request to be answered, with at most one post or timer wait
// pending. It must be called again after each answer or refusal, or the queue would stand still.
void FeedSession::ScheduleWaiting()
{
    if (m_answerScheduled || m_building || m_waiting.empty() || !m_connection->IsOpen())
        return;
    m_answerScheduled = true;
    const std::weak_ptr<FeedSession> weak = weak_from_this();
    if (m_connection->QueuedBytes() < kPacedQueueBytes) {
        // Posted rather than called, so that a row of refused requests does not nest calls and
        // other work on the thread gets its turn.
        asio::post(m_executor, [weak] {
            if (const auto self = weak.lock())
                self->AnswerNextWaiting();
        });
        return;
    }
    // The client has not read enough yet: look again shortly, without spinning.
    m_paceTimer.expires_after(std::chrono::milliseconds(10));
    m_paceTimer.async_wait([weak](const asio::error_code& cancelled) {
        if (const auto self = weak.lock(); self && !cancelled) {
            // The flag must drop first, or the call below would return at its guard and the queue
            // would stand still.
            self->m_answerScheduled = false;
            self->ScheduleWaiting();
        }
    });
}

void FeedSession::AnswerNextWaiting()
{
    m_answerScheduled = false;
    if (m_waiting.empty() || !m_connection->IsOpen())
        return;
    const net::Frame frame = std::move(m_waiting.front());
    // Removed before AnswerHistory, which may call ScheduleWaiting at once: a refused request left
    // in the queue would be answered again.
    m_waiting.pop_front();
    AnswerHistory(frame);
}

void FeedSession::ReleaseLogin()
{
    if (!m_heldLogin || !m_connection->IsOpen())
        return;
    // Copied and cleared before OnLogin, so the login is answered once and IsHistoryLibrary then
    // goes by the login itself.
    const barfetch::FeedLoginRequest request = *m_heldLogin;
    m_heldLogin.reset();
    OnLogin(request);
}

bool FeedSession::IsHistoryLibrary() const
{
    if (m_heldLogin)
        return m_heldLogin->nLibraryKind == barfetch::kHistoryLibraryKind;
    return m_loggedIn && m_libraryKind == barfetch::kHistoryLibraryKind;
}

// A refused name gets its reply and the connection is left open. On success the login state goes
// out before the login package. A kind other than the market library's is answered as a history
// server.
void FeedSession::OnLogin(const barfetch::FeedLoginRequest& request)
{
    const std::wstring userName = barfetch::ReadUtf16Field(request.szUserName, sizeof request.szUserName);
    const bool market = request.nLibraryKind == barfetch::kMarketLibraryKind;
    LoginStateRecord state{market ? kMarketServerKind : kHistoryServerKind, 0, 0};
    if (!IsValidFeedUser(userName)) {
        Log("login refused: invalid user name");
        state.nState = barfetch::kLoginRejectedUser;
        SendRecord(FeedCommand::LoginState, state);
        return;
    }
    Log("login of " + core::WideToUtf8(userName) + (market ? " (quotes)" : " (history)"));
    m_loggedIn = true;
    m_libraryKind = request.nLibraryKind;
    SendRecord(FeedCommand::LoginState, state);
    SendLoginPackage();
}

void FeedSession::SendLoginPackage()
{
    if (m_libraryKind == barfetch::kMarketLibraryKind) {
        std::vector<DictRecord> records;
        for (const SymbolSpec& spec : m_market.Catalog().All()) {
            SendRecord(FeedCommand::TradeTime, MakeTradeTimeRecord(spec));
            records.push_back(MakeDictRecord(spec));
        }
        const DictDelivery header{static_cast<std::int32_t>(records.size())};
        SendBlock(FeedCommand::Dict, &header, sizeof header, records.data(), records.size() * sizeof(DictRecord));
    }
    SendServerTime();
    SendRecord(FeedCommand::DataSourceState, DataSourceStateRecord{1});
}

// Sorts the whole category before cutting out the page, so that the pages of one list fit
// together. The codes on the page are kept under the request id and get live quotes until
// OnCancel.
void FeedSession::OnMarketList(const MarketListRequest& request)
{
    const std::int64_t nowMs = core::WallNowMs();
    std::vector<MarketInfo> quotes;
    for (const SymbolSpec* spec : m_market.Catalog().InCategory(static_cast<std::uint32_t>(request.nListKey)))
        quotes.push_back(m_market.Quote(spec->codeId, nowMs));

    const auto key = [&](const MarketInfo& quote) -> double {
        switch (request.nSortColumn) {
        case kSortByPrice:
            return quote.fPrice;
        case kSortByChange:
            return quote.fChange;
        default:
            return quote.nCodeId;
        }
    };
    // By code, the texts are compared, not the ids. Equal keys keep the order in which InCategory
    // gave them, and the reversal below turns that around too.
    std::stable_sort(quotes.begin(), quotes.end(), [&](const MarketInfo& a, const MarketInfo& b) {
        if (request.nSortColumn == kSortByCode)
            return m_market.FindPath(a.nCodeId)->Spec().code < m_market.FindPath(b.nCodeId)->Spec().code;
        return key(a) < key(b);
    });
    if (request.nOrder == kDescending)
        std::reverse(quotes.begin(), quotes.end());

    // A position past the end gives an empty page: of 50 quotes, position 40 and count 25 give
    // first 40 and 10 items, while position 60 gives first 50 and none.
    const std::size_t first = std::min<std::size_t>(request.nPosition, quotes.size());
    const std::size_t count = std::min<std::size_t>(request.nCount, quotes.size() - first);
    std::vector<std::uint8_t> items(count * kMarketPageQuoteSize);
    std::set<std::int32_t>& pushed = m_requestCodes[request.nRequestId];
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(items.data() + i * kMarketPageQuoteSize, &quotes[first + i], kMarketPageQuoteSize);
        pushed.insert(quotes[first + i].nCodeId);
    }
    const MarketPage page{request.nListKey & 0xFFFFFF, request.nSortColumn, request.nOrder,
                          static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(count)};
    SendBlock(FeedCommand::MarketPage, &page, sizeof page, items.data(), items.size());
}

void FeedSession::OnZiXuan(const net::Frame& frame)
{
    const auto header = Read<ZiXuanRequest>(frame);
    std::vector<ZiXuanCodePair> pairs(header.nCount);
    core::CopyBytes(pairs.data(), frame.payload.data() + sizeof header, pairs.size() * sizeof(ZiXuanCodePair));

    const std::int64_t nowMs = core::WallNowMs();
    for (const ZiXuanCodePair& pair : pairs) {
        // An unknown code costs the client one error reply; the other codes of the list are still
        // answered.
        if (KnownPath(header.nRequestId, pair.nCodeId) == nullptr)
            continue;
        SendFullQuote(pair.nCodeId, pair.nTypeId, nowMs);
        m_requestCodes[header.nRequestId].insert(pair.nCodeId);
    }
}

// The job holds copies of the request and the time and a pointer to the path, which the market
// keeps for its whole life, so it needs nothing of the session on the history thread. The time is
// taken now, not when the job gets its turn. KLineBuild and TickBuild work the same way.
std::optional<FeedSession::HistoryBuild> FeedSession::UptrendBuild(const UptrendRequest& request)
{
    const PricePath* path = KnownPath(request.nRequestId, request.nCodeId);
    if (path == nullptr)
        return std::nullopt;
    return [path, request, now = NowSeconds()] {
        const std::int64_t today = TradingDayOf(now);
        const std::int64_t firstDay = request.nStartDay == 0 ? today : TradingDayOf(request.nStartDay);
        // The size of nCount is the number of days and its sign the direction: 3 from day D gives
        // D, D+1, D+2, and -3 gives D, D-1, D-2. 0 gives one day and 45 gives 30.
        const int days = std::clamp(std::abs(static_cast<int>(request.nCount)), 1, kMaxDaysPerRequest);
        const std::int64_t step = request.nCount > 0 ? kSecondsPerDay : -kSecondsPerDay;
        std::vector<HistoryFrame> frames;
        for (int i = 0; i < days; ++i) {
            const std::int64_t day = firstDay + step * i;
            // A forward request ends after today's frame, even if it asked for more days.
            if (day > today)
                break;
            const MinuteDay minutes = MakeMinuteDay(*path, day, now);
            frames.push_back(
                {FeedCommand::UptrendData, BlockPayload(&minutes.header, sizeof minutes.header, minutes.items.data(),
                                                        minutes.items.size() * sizeof(FeedUptrendItem))});
        }
        return frames;
    };
}

std::optional<FeedSession::HistoryBuild> FeedSession::KLineBuild(const KLineRequest& request)
{
    const PricePath* path = KnownPath(request.nRequestId, request.nCodeId);
    if (path == nullptr)
        return std::nullopt;
    const auto rule = FindPeriodRule(request.nKLineType);
    if (!rule) {
        SendError(request.nRequestId, FeedErrorCode::UnsupportedKLineType,
                  "K-line type " + std::to_string(request.nKLineType) + " is not served");
        return std::nullopt;
    }
    const bool withExRights = request.nKLineType == kDayKLineType && path->Spec().code == kExRightsCode;
    return [path, rule = *rule, request, now = NowSeconds(), withExRights] {
        const std::vector<FeedKLineBar> bars = MakeBars(*path, rule, request.nStartTime, request.nCount, now);
        const KLineDelivery header{request.nCodeId, request.nKLineType, 0, static_cast<std::int32_t>(bars.size())};
        std::vector<HistoryFrame> frames{{FeedCommand::KLineData, BlockPayload(&header, sizeof header, bars.data(),
                                                                               bars.size() * sizeof(FeedKLineBar))}};
        // This second frame follows the bars even when none of them falls on an ex-rights day; its
        // count is then 0.
        if (withExRights) {
            const std::vector<std::int32_t> times = ExRightsTimes(bars);
            const ExRightsDelivery exRights{request.nCodeId, static_cast<std::int32_t>(times.size())};
            frames.push_back({FeedCommand::ExRights, BlockPayload(&exRights, sizeof exRights, times.data(),
                                                                  times.size() * sizeof(std::int32_t))});
        }
        return frames;
    };
}

std::optional<FeedSession::HistoryBuild> FeedSession::TickBuild(const TickRequest& request)
{
    const PricePath* path = KnownPath(request.nRequestId, request.nCodeId);
    if (path == nullptr)
        return std::nullopt;
    return [path, request, now = NowSeconds()] {
        const std::vector<TickItem> ticks = MakeTicks(*path, request.nIndex, request.nCount, now);
        const TickDelivery header{request.nCodeId, static_cast<std::int32_t>(ticks.size()), NewestTickIndex(now)};
        return std::vector<HistoryFrame>{{FeedCommand::TickData, BlockPayload(&header, sizeof header, ticks.data(),
                                                                              ticks.size() * sizeof(TickItem))}};
    };
}

// Code 0 cancels the whole request, another code only itself. With request 7 watching codes 1 and
// 2, cancelling 1 leaves 2, and cancelling 2 then removes the entry. A code that is also
// subscribed stays watched.
void FeedSession::OnCancel(const CancelRequest& request)
{
    const auto found = m_requestCodes.find(request.nRequestId);
    if (found == m_requestCodes.end())
        return;
    if (request.nCodeId != 0)
        found->second.erase(request.nCodeId);
    if (request.nCodeId == 0 || found->second.empty())
        m_requestCodes.erase(found);
}

void FeedSession::OnSubscribe(const net::Frame& frame)
{
    const auto header = Read<barfetch::FeedSubscriptionHeader>(frame);
    // Taken before the subscription is cleared, so a code carried over is not sent whole again:
    // going from codes 1 and 2 to codes 2 and 3, only 3 gets a full quote.
    std::set<std::int32_t> watched = WatchedCodes();
    // A list may span several frames: without the flag a frame starts a new list, with it the
    // codes are added. A frame with neither flag nor codes empties the subscription.
    if ((header.nFlags & barfetch::kSubscriptionContinues) == 0)
        m_subscription.clear();
    std::vector<std::int32_t> codes(static_cast<std::size_t>(header.nCount));
    core::CopyBytes(codes.data(), frame.payload.data() + sizeof header, codes.size() * sizeof(std::int32_t));
    // A code newly subscribed gets its full quote first: the terminal keeps no live push of a code
    // whose quote it has not received whole.
    const std::int64_t nowMs = core::WallNowMs();
    for (const std::int32_t code : codes) {
        if (m_market.FindPath(code) == nullptr)
            continue;
        m_subscription.insert(code);
        if (watched.insert(code).second)
            SendFullQuote(code, static_cast<std::int32_t>(m_market.FindPath(code)->Spec().categoryKey), nowMs);
    }
}

// Sends one quote as a page of one item, then its depth, both from the same MarketInfo so that
// they agree.
void FeedSession::SendFullQuote(std::int32_t codeId, std::int32_t listKey, std::int64_t nowMs)
{
    const MarketInfo quote = m_market.Quote(codeId, nowMs);
    const MarketPage page{listKey & 0xFFFFFF, kOneQuoteReply, 0, 0, 1};
    SendBlock(FeedCommand::MarketPage, &page, sizeof page, &quote, kMarketPageQuoteSize);
    SendRecord(FeedCommand::BuySell, m_market.Depth(quote));
}

void FeedSession::SendServerTime()
{
    SendRecord(FeedCommand::ServerTime, barfetch::FeedServerTimeRecord{static_cast<std::int32_t>(NowSeconds())});
}

void FeedSession::SendError(std::int32_t requestId, FeedErrorCode code, std::string_view text)
{
    SendRecord(FeedCommand::Error, barfetch::MakeErrorRecord(requestId, code, text));
}

template <typename Record>
void FeedSession::SendRecord(FeedCommand command, const Record& record)
{
    m_connection->Send(barfetch::CommandCode(command), barfetch::RecordBytes(record));
}

void FeedSession::SendBlock(FeedCommand command, const void* header, std::size_t headerSize, const void* items,
                            std::size_t itemsSize)
{
    m_connection->Send(barfetch::CommandCode(command), BlockPayload(header, headerSize, items, itemsSize));
}

// Looks up a code and, when it is unknown, sends the error itself; a caller that gets null only
// has to skip that code.
const PricePath* FeedSession::KnownPath(std::int32_t requestId, std::int32_t codeId)
{
    const PricePath* path = m_market.FindPath(codeId);
    if (path == nullptr)
        SendError(requestId, FeedErrorCode::UnknownCode, "unknown code id " + std::to_string(codeId));
    return path;
}

void FeedSession::Log(const std::string& text) const
{
    SimLog("feed session " + std::to_string(m_id) + " (" + m_address + "): " + text);
}

} // namespace pxr9::sim
