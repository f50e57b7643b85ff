/*
 * Runs the broker side of the trade and market connections. An accepted socket, after its TLS
 * handshake if one is configured, becomes a session kept in a map by id, and the session calls
 * back through TradeDesk. Order answers arrive in DeliverAnswers, where the answer faults apply,
 * while fills and settlements arrive in Deliver; both end in DeliverInOrder, which sends at once
 * or queues in m_delayed. The tick empties that queue, re-evaluates the engine and settles. The
 * engine is given wall time, whereas due times are on core::NowMs, so the two must not be
 * compared.
 */
#include "sim/lib/TradeService.h"

#include "outside/qkconnect/CommTools.h"
#include "outside/qkconnect/TlsByteStream.h"
#include "outside/qkconnect/TlsContexts.h"
#include "platform/core/Clock.h"
#include "platform/net/TcpByteStream.h"
#include "sim/lib/SimLog.h"
#include "sim/lib/TradingDay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pxr9::sim {
namespace {

// Folds the eight bytes of value into hash by FNV-1a: xor a byte in, then multiply by the prime,
// with unsigned wrap-around intended.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i) {
        // Shifting takes the lowest byte first whatever the machine's byte order, so the same
        // input gives the same hash on every platform.
        hash ^= (value >> (8 * i)) & 0xFF;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The due time of answers held until released.
constexpr std::int64_t kHeldUntilReleased = std::numeric_limits<std::int64_t>::max();

// Counts whole UTC days since the epoch: 86,399,999 ms is second 86,399 and still day 0, while
// 86,400,000 ms is day 1.
std::int64_t UtcDayOf(std::int64_t nowMs)
{
    return FloorDiv(nowMs / 1000, kSecondsPerDay);
}

} // namespace

// Members are built in the order the header declares them, and several depend on it: the quotes
// need the catalog, the engine needs catalog, quotes and accounts, and each GuardedAcceptor needs
// its acceptor. They read m_options because options has been moved from. All three acceptors ask
// the same OpenConnections, so the connection limits see one total rather than one per port.
TradeService::TradeService(asio::io_context& context, const SymbolCatalog& symbols, TradeServiceOptions options)
    : m_context(context), m_options(std::move(options)), m_catalog(symbols, m_options.symbolNames),
      m_accounts(m_options.accounts), m_quotes(m_catalog, m_options.seed), m_engine(m_catalog, m_quotes, m_accounts),
      m_tradeAcceptor(context), m_marketAcceptor(context), m_realMarketAcceptor(context),
      m_tradeAccepting(
          m_tradeAcceptor, "trade", m_options.limits, [this] { return OpenConnections(); },
          [this](asio::ip::tcp::socket socket) { OnAccepted(Channel::Trade, std::move(socket)); }),
      m_marketAccepting(
          m_marketAcceptor, "market", m_options.limits, [this] { return OpenConnections(); },
          [this](asio::ip::tcp::socket socket) { OnAccepted(Channel::Market, std::move(socket)); }),
      m_realMarketAccepting(
          m_realMarketAcceptor, "real market", m_options.limits, [this] { return OpenConnections(); },
          [this](asio::ip::tcp::socket socket) { OnAccepted(Channel::Market, std::move(socket)); }),
      m_tickTimer(context)
{
}

// On failure error holds the reason and nothing is left listening. The bound ports are known only
// after this returns true.
bool TradeService::Start(std::string& error)
{
    // Either path alone goes to the TLS loader, so a half-filled setting is not quietly served as
    // plain connections.
    if (!m_options.tlsCertificateFile.empty() || !m_options.tlsKeyFile.empty()) {
        m_tls = qkconnect::MakeTlsServerContext(m_options.tlsCertificateFile, m_options.tlsKeyFile, error);
        if (!m_tls)
            return false;
    }
    // The real market port is tested for presence, not value, because 0 is a valid setting that
    // asks for a free port.
    if (!Listen(m_tradeAcceptor, m_options.tradePort, m_tradePort, error) ||
        !Listen(m_marketAcceptor, m_options.marketPort, m_marketPort, error) ||
        (m_options.realMarketPort &&
         !Listen(m_realMarketAcceptor, *m_options.realMarketPort, m_realMarketPort, error))) {
        // An earlier acceptor may already be open when a later one fails, so everything is closed
        // again.
        Stop();
        return false;
    }
    m_running = true;
    // Today counts as settled at the start, so the first automatic settlement comes when the UTC
    // day moves past the starting day.
    m_settledDay = UtcDayOf(core::WallNowMs());
    m_tradeAccepting.Start();
    m_marketAccepting.Start();
    if (m_options.realMarketPort)
        m_realMarketAccepting.Start();
    ArmTick();
    SimLog(
        "trade: listening on " + m_options.bindAddress + ":" + std::to_string(m_tradePort) + ", market on port " +
        std::to_string(m_marketPort) +
        (m_realMarketPort != 0 ? ", the real environment's market on port " + std::to_string(m_realMarketPort) : "") +
        (m_tls ? " (TLS)" : ""));
    return true;
}

void TradeService::Stop()
{
    // Cleared first, because a tick or TLS handshake handler may still run after this and checks
    // the flag before it goes on.
    m_running = false;
    m_tradeAccepting.Stop();
    m_marketAccepting.Stop();
    m_realMarketAccepting.Stop();
    asio::error_code ignored;
    m_tradeAcceptor.close(ignored);
    m_marketAcceptor.close(ignored);
    m_realMarketAcceptor.close(ignored);
    m_tickTimer.cancel();
    for (auto& [id, session] : m_tradeSessions)
        session->Close();
    for (auto& [id, session] : m_marketSessions)
        session->Close();
    m_tradeSessions.clear();
    m_marketSessions.clear();
    // Answers still waiting are dropped, not sent.
    m_delayed.clear();
}

// Each step runs only if the ones before it succeeded, so failure keeps the first error and the
// message names the real cause.
bool TradeService::Listen(asio::ip::tcp::acceptor& acceptor, std::uint16_t port, std::uint16_t& bound,
                          std::string& error)
{
    asio::error_code failure;
    const asio::ip::address address = asio::ip::make_address(m_options.bindAddress, failure);
    const asio::ip::tcp::endpoint endpoint(address, port);
    if (!failure)
        acceptor.open(endpoint.protocol(), failure);
    // The option has to be set before bind to have an effect on it.
    if (!failure)
        acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), failure);
    if (!failure)
        acceptor.bind(endpoint, failure);
    if (!failure)
        acceptor.listen(asio::socket_base::max_listen_connections, failure);
    if (failure) {
        error = "cannot listen on " + m_options.bindAddress + ":" + std::to_string(port) + ": " + failure.message();
        return false;
    }
    // Read back from the socket because a requested port of 0 lets the system choose one.
    bound = acceptor.local_endpoint().port();
    return true;
}

// A plain socket becomes a session at once; a TLS socket does so only after its handshake. Both
// handlers below share ownership of the Handshake, which lives until the last of them is gone.
void TradeService::OnAccepted(Channel channel, asio::ip::tcp::socket socket)
{
    asio::error_code ignored;
    // Must be read before the socket is moved into a stream.
    const std::uint16_t port = socket.local_endpoint(ignored).port();
    if (!m_tls) {
        StartSession(channel, std::make_unique<net::TcpByteStream>(std::move(socket)), port);
        return;
    }
    // The handshake and its deadline share the stream: a peer that never finishes the handshake
    // is dropped when the deadline passes, and a finished handshake cancels the deadline.
    struct Handshake
    {
        Handshake(std::unique_ptr<qkconnect::TlsByteStream> tls, asio::io_context& context)
            : stream(std::move(tls)), deadline(context)
        {
        }
        std::unique_ptr<qkconnect::TlsByteStream> stream;
        asio::steady_timer deadline;
    };
    auto handshake =
        std::make_shared<Handshake>(std::make_unique<qkconnect::TlsByteStream>(m_tls, std::move(socket)), m_context);
    // Counted in OpenConnections, so connections that have not finished their handshake use up the
    // limit too.
    ++m_handshakes;
    handshake->deadline.expires_after(m_options.limits.handshakeTimeout);
    handshake->deadline.async_wait([handshake](const asio::error_code& cancelled) {
        // The stream is null once the session has taken it. That check covers a deadline that had
        // already expired, with its handler queued, when the handshake finished and cancel came
        // too late.
        if (!cancelled && handshake->stream) {
            SimLog("trade: TLS handshake timed out");
            handshake->stream->Close();
        }
    });
    handshake->stream->AsyncHandshake(asio::ssl::stream_base::server,
                                      [this, channel, port, handshake](const asio::error_code& error) {
                                          // Comes before every return, since each handshake was
                                          // counted once; a path that skipped it would hold a
                                          // place in the connection limit for good.
                                          --m_handshakes;
                                          handshake->deadline.cancel();
                                          // A handshake can end after Stop, and a session started
                                          // then would be closed by nobody.
                                          if (!m_running)
                                              return;
                                          if (error) {
                                              SimLog("trade: TLS handshake failed: " + error.message());
                                              return;
                                          }
                                          StartSession(channel, std::move(handshake->stream), port);
                                      });
}

std::size_t TradeService::OpenConnections() const
{
    return m_tradeSessions.size() + m_marketSessions.size() + m_handshakes;
}

// Runs from the tick, so a silent connection may last up to about one tick longer than the
// timeout. A timeout of 0 turns the check off.
void TradeService::CloseIdleSessions()
{
    const auto idleTimeout = m_options.limits.idleTimeout;
    if (idleTimeout.count() == 0)
        return;
    const auto closeIdle = [idleTimeout](auto& sessions, const char* channel) {
        for (auto it = sessions.begin(); it != sessions.end();) {
            // Silence equal to the timeout already closes: with 30,000 ms, a session silent for
            // 29,999 ms stays and one silent for 30,000 ms goes.
            if (it->second->SilentFor() < idleTimeout) {
                ++it;
                continue;
            }
            SimLog(std::string(channel) + ": connection " + std::to_string(it->first) + " closed: idle for " +
                   std::to_string(idleTimeout.count()) + " ms");
            it->second->Close();
            // erase returns the next entry, which is why the loop header does not advance the
            // iterator.
            it = sessions.erase(it);
        }
    };
    closeIdle(m_tradeSessions, "trade");
    closeIdle(m_marketSessions, "market");
}

void TradeService::StartSession(Channel channel, std::unique_ptr<net::ByteStream> stream, std::uint16_t port)
{
    // One counter serves both channels, so an id in the log belongs to a single connection.
    const std::uint64_t id = m_nextSessionId++;
    // The service inherits TradeDesk privately, so the conversion has to be made here; make_shared
    // could not make it inside its own code.
    TradeDesk& desk = *this;
    if (channel == Channel::Trade) {
        auto session = std::make_shared<TradeSession>(id, std::move(stream), desk);
        // Entered in the map before Start, so that a session which closes while starting is found
        // and removed by OnClosed. The local pointer keeps it alive until Start returns.
        m_tradeSessions.emplace(id, session);
        session->Start();
    } else {
        // Which environment's servers the terminal chose.
        SimLog("market: connection " + std::to_string(id) + " came in on port " + std::to_string(port));
        auto session = std::make_shared<MarketSession>(id, std::move(stream), desk);
        m_marketSessions.emplace(id, session);
        session->Start();
    }
}

void TradeService::ArmTick()
{
    // Armed again only after OnTick has finished, so ticks do not overlap and a slow one pushes
    // the next back.
    m_tickTimer.expires_after(m_options.tickInterval);
    m_tickTimer.async_wait([this](const asio::error_code& error) {
        if (error || !m_running)
            return;
        OnTick();
        ArmTick();
    });
}

void TradeService::OnTick()
{
    const std::int64_t nowMs = core::WallNowMs();
    CloseIdleSessions();
    // Due answers leave before the engine runs, so fills found in this tick do not have to queue
    // behind them.
    FlushDueAnswers();
    // While trade is stalled the tick carries out no orders; that resumes with the first tick
    // after the stall.
    if (!m_tradeStalled)
        Deliver(m_engine.Evaluate(nowMs));
    // Only a later day settles: a clock set back does nothing, and a jump over several days
    // settles once.
    if (UtcDayOf(nowMs) > m_settledDay)
        RunSettlement();
}

// Drops and malformed data act once on the connections open now. Stalls and login refusals only
// set flags, which sessions read through TradeDesk and which stay set until ClearFaults.
void TradeService::InjectFault(TradeFault fault)
{
    SimLog("trade: fault " + std::to_string(static_cast<int>(fault)));
    switch (fault) {
    case TradeFault::DropTradeConnections:
        // The exchange empties the member before the first Close, so an OnClosed call during the
        // loop erases from the empty map and not from the one being walked.
        for (auto& [id, session] : std::exchange(m_tradeSessions, {}))
            session->Close();
        return;
    case TradeFault::DropMarketConnections:
        for (auto& [id, session] : std::exchange(m_marketSessions, {}))
            session->Close();
        return;
    case TradeFault::StallTrade:
        m_tradeStalled = true;
        return;
    case TradeFault::StallMarket:
        m_marketStalled = true;
        return;
    case TradeFault::RefuseLogins:
        m_refuseLogins = true;
        return;
    case TradeFault::MalformedTradeFrame:
        for (auto& [id, session] : TradeSessions())
            session->SendMalformedFrame();
        return;
    case TradeFault::MalformedTradeCommand:
        for (auto& [id, session] : TradeSessions())
            session->SendMalformedCommand();
        return;
    case TradeFault::MalformedMarketFrame:
        for (auto& [id, session] : MarketSessions())
            session->SendMalformedFrame();
        return;
    }
}

void TradeService::SetOrderAnswerDelay(std::chrono::milliseconds delay)
{
    // Applies to later answers only; those already queued keep their due time.
    m_answerDelay = delay;
}

void TradeService::HoldAnswers()
{
    m_holdAnswers = true;
}

void TradeService::ReleaseAnswers()
{
    m_holdAnswers = false;
    const std::int64_t nowMs = core::NowMs();
    // Pulls every waiting answer forward to now, including ones that were only delayed and not
    // held. The min leaves answers that are already due unchanged.
    for (DelayedAnswers& answers : m_delayed)
        answers.dueMs = std::min(answers.dueMs, nowMs);
    FlushDueAnswers();
}

void TradeService::HoldLists()
{
    SetListAnswers(ListAnswers::Hold, 0);
}

void TradeService::ReleaseLists()
{
    SetListAnswers(ListAnswers::Answer, 0);
}

void TradeService::RefuseLists(std::int32_t result)
{
    SetListAnswers(ListAnswers::Refuse, result);
}

void TradeService::RefuseCancels(std::int32_t result)
{
    m_engine.RefuseCancels(result);
}

// Both fields are set before any session resumes, because resumed sessions read them through
// ListAnswering and ListRefusal to decide how to answer.
void TradeService::SetListAnswers(ListAnswers answers, std::int32_t refusal)
{
    m_listAnswers = answers;
    m_listRefusal = refusal;
    if (answers == ListAnswers::Hold)
        return;
    for (auto& [id, session] : TradeSessions())
        session->ResumeLists();
}

void TradeService::DropNextAnswers(std::size_t count)
{
    // Replaces what is left of an earlier count instead of adding to it, so 0 ends the fault; the
    // two setters below work the same way.
    m_dropAnswers = count;
}

void TradeService::DuplicateNextAnswers(std::size_t count)
{
    m_duplicateAnswers = count;
}

void TradeService::AnswerFirstNextAnswers(std::size_t count)
{
    m_answerFirst = count;
}

void TradeService::SetTradeFramePieceBytes(std::size_t bytes)
{
    m_framePieceBytes = bytes;
}

std::size_t TradeService::Count(CountedRequest request) const
{
    const auto found = m_counts.find(request);
    return found != m_counts.end() ? found->second : 0;
}

std::size_t TradeService::HeldTradeRequests() const
{
    std::size_t held = 0;
    for (const auto& [id, session] : m_tradeSessions)
        held += session->HeldRequests();
    return held;
}

// Settings are cleared before anything is resumed, so held requests are handled under normal
// rules; a held cancel, for instance, is no longer refused. Answer holds end last: an order answer
// produced by a resumed session still queues behind what its account has waiting, and
// ReleaseAnswers then sends both in order.
void TradeService::ClearFaults()
{
    const bool tradeStalled = std::exchange(m_tradeStalled, false);
    const bool marketStalled = std::exchange(m_marketStalled, false);
    m_refuseLogins = false;
    m_answerDelay = std::chrono::milliseconds(0);
    m_dropAnswers = 0;
    m_duplicateAnswers = 0;
    m_answerFirst = 0;
    m_framePieceBytes = 0;
    m_engine.RefuseCancels(0);
    // What the stalled connections held was sent before the late answers would have been.
    if (tradeStalled) {
        for (auto& [id, session] : TradeSessions())
            session->Resume();
    }
    ReleaseLists();
    if (marketStalled) {
        for (auto& [id, session] : MarketSessions())
            session->Resume();
    }
    ReleaseAnswers();
}

TradeService::QuoteSetting TradeService::SetQuote(const std::string& symbolName, TradeQuote quote)
{
    const TradeSymbol* symbol = m_catalog.FindSymbol(symbolName);
    if (symbol == nullptr)
        return QuoteSetting::UnknownSymbol;
    for (const double price : {quote.bid, quote.ask}) {
        // Written as a negated range test so that NaN, for which every comparison is false, is
        // rejected as well.
        if (!(price >= symbol->LowestPrice() && price <= symbol->HighestPrice()))
            return QuoteSetting::OutsideRange;
    }
    m_quotes.SetQuote(symbolName, quote);
    // Evaluated at once, so a caller sees the effect of the new price without waiting for a tick.
    Deliver(m_engine.Evaluate(core::WallNowMs()));
    return QuoteSetting::Set;
}

std::optional<std::int32_t> TradeService::FeedCodeOf(const std::string& symbolName) const
{
    const TradeSymbol* symbol = m_catalog.FindSymbol(symbolName);
    return symbol != nullptr ? std::optional(symbol->spec->codeId) : std::nullopt;
}

bool TradeService::ChangeSymbol(const std::string& symbolName, const std::string& field, std::uint32_t value)
{
    const std::optional<PXR9_DATA_SYMBOL> record = m_catalog.ChangeSymbol(symbolName, field, value);
    if (!record)
        return false;
    // The update goes straight to the sessions and not through m_delayed, so it can arrive ahead
    // of order answers that are still waiting.
    for (auto& [id, session] : TradeSessions())
        session->SendSymbolUpdate(*record);
    return true;
}

void TradeService::RunSettlement()
{
    const std::int64_t nowMs = core::WallNowMs();
    // A settlement run by hand also marks today as done, so the tick does not settle again until
    // the next day. Repeated calls by hand each settle.
    m_settledDay = UtcDayOf(nowMs);
    Deliver(m_engine.Settle(nowMs));
}

void TradeService::KickOut(std::uint32_t accountId, std::uint32_t reason)
{
    for (auto& [id, session] : TradeSessions()) {
        if (session->AccountId() == accountId)
            session->KickOut(reason);
    }
}

void TradeService::PushNotice(std::int32_t kind, const std::string& json)
{
    for (auto& [id, session] : MarketSessions()) {
        if (session->IsLoggedIn())
            session->Push(kind, json);
    }
}

AccountFigures TradeService::Figures(std::uint32_t accountId)
{
    return m_engine.Figures(accountId, core::WallNowMs());
}

std::vector<_st_Data2_Pos> TradeService::Positions(std::uint32_t accountId)
{
    return m_engine.Positions(accountId, core::WallNowMs());
}

std::vector<PXR9_DATA_ORDER> TradeService::Orders(std::uint32_t accountId)
{
    return m_engine.Orders(accountId);
}

std::vector<PXR9_DATA_DEAL> TradeService::Deals(std::uint32_t accountId)
{
    return m_engine.Deals(accountId);
}

// Takes the symbols in turn, positions first. With 3 positions, 2 orders and 2 symbols, the buys
// fall on symbols 0, 1 and 0 and the limits on 1 and 0. An empty catalog ends the loop before the
// modulo could divide by zero.
void TradeService::SeedBook(std::uint32_t accountId, std::size_t positions, std::size_t orders)
{
    const std::int64_t nowMs = core::WallNowMs();
    const std::vector<TradeSymbol>& symbols = m_catalog.Symbols();
    for (std::size_t i = 0; i < positions + orders && !symbols.empty(); ++i) {
        const TradeSymbol& symbol = symbols[i % symbols.size()];
        PXR9_DATA_ORDER order;
        // Fields not set below must be zero; the market orders rely on it for their price.
        CCommTools::ZeroStruct(&order);
        order.accountid = accountId;
        order.dir = pxr9::qkconnect::DirectionCode(pxr9::qkconnect::TradeDirection::kBuy);
        order.status = 1;
        // Copies each char into one wchar_t, which suits plain ASCII names.
        order.symbol.Set(std::wstring(symbol.name.begin(), symbol.name.end()));
        order.volume = symbol.record.minvolume;
        if (i < positions) {
            order.type = qkconnect::kOrderMarket; // price 0: filled at the ask
        } else {
            order.type = qkconnect::kOrderLimit;
            // Half the bid, rounded to two decimals: a bid of 1.2345 gives 0.61725 and so 0.62.
            order.price = std::round(m_quotes.QuoteOf(symbol, nowMs).bid / 2 * 100) / 100;
        }
        // The ledger keeps what the requests did; nobody is connected to be told.
        static_cast<void>(m_engine.PendOrder(accountId, order, nowMs));
    }
}

void TradeService::Deliver(const std::map<std::uint32_t, TradeNotices>& byAccount)
{
    // Due now, yet still queued if the account has earlier answers waiting.
    for (const auto& [accountId, notices] : byAccount)
        DeliverInOrder(accountId, notices, core::NowMs());
}

// Looks through the whole queue, since entries of different accounts are mixed, and raises dueMs
// to the latest time this account waits for. With an answer due at 5000, a fill decided at 4200 is
// queued for 5000 too. An account's due times therefore never fall along the queue, which is what
// lets FlushDueAnswers keep its order.
void TradeService::DeliverInOrder(std::uint32_t accountId, TradeNotices notices, std::int64_t dueMs)
{
    bool waiting = false;
    for (const DelayedAnswers& answers : m_delayed) {
        if (answers.accountId == accountId) {
            waiting = true;
            dueMs = std::max(dueMs, answers.dueMs);
        }
    }
    if (!waiting && dueMs <= core::NowMs()) {
        DeliverNow(accountId, notices);
        return;
    }
    m_delayed.push_back({dueMs, accountId, std::move(notices)});
}

// Reaches the sessions the account has at this moment; with none connected, the notices are gone
// and only the engine's book shows what happened.
void TradeService::DeliverNow(std::uint32_t accountId, const TradeNotices& notices)
{
    for (const auto& [id, session] : TradeSessions()) {
        if (session->AccountId() == accountId)
            session->SendNotices(notices);
    }
}

void TradeService::FlushDueAnswers()
{
    const std::int64_t nowMs = core::NowMs();
    // Due entries are taken out before any is sent, so a send that leads to a change in m_delayed
    // cannot invalidate the walk.
    std::vector<DelayedAnswers> due;
    for (auto it = m_delayed.begin(); it != m_delayed.end();) {
        if (it->dueMs <= nowMs) {
            due.push_back(std::move(*it));
            it = m_delayed.erase(it);
        } else {
            // The walk goes on past entries not yet due, because another account's later or held
            // answers may stand in front.
            ++it;
        }
    }
    for (const DelayedAnswers& answers : due)
        DeliverNow(answers.accountId, answers.notices);
}

std::string TradeService::NewSessionToken(std::uint32_t accountId)
{
    // Raised for each token, so repeated logins of one account get different tokens.
    const std::uint64_t counter = ++m_tokenCounter;
    const std::uint64_t first = Mix(Mix(Mix(14695981039346656037ull, m_options.seed), accountId), counter);
    const std::uint64_t second = Mix(first, 0x5458b0c1);
    // Two numbers of 16 hex digits, padded with zeros, plus the terminating null: 16 + 16 + 1.
    char token[33];
    std::snprintf(token, sizeof token, "%016llx%016llx", static_cast<unsigned long long>(first),
                  static_cast<unsigned long long>(second));
    return token;
}

// Keeps one trade session per account: the newcomer stays and the others are forced out. The
// session must already carry its account id when this is called.
void TradeService::OnLoggedIn(TradeSession& session)
{
    constexpr std::uint32_t kLoggedInElsewhere = 1;
    for (auto& [id, other] : TradeSessions()) {
        if (other.get() != &session && other->AccountId() == session.AccountId())
            other->KickOut(kLoggedInElsewhere);
    }
}

void TradeService::DeliverAnswers(std::uint32_t accountId, TradeNotices notices)
{
    // A lost answer returns before the other faults and uses up none of their counts: with one
    // drop and one duplicate set, the first answer vanishes and the second goes out twice.
    if (m_dropAnswers > 0) {
        --m_dropAnswers;
        SimLog("trade: an order answer to account " + std::to_string(accountId) + " is lost (fault)");
        return;
    }
    if (m_duplicateAnswers > 0) {
        --m_duplicateAnswers;
        SimLog("trade: an order answer to account " + std::to_string(accountId) + " goes out twice (fault)");
        // A copy is needed because a vector must not insert a range of its own elements into
        // itself.
        const TradeNotices once = notices;
        notices.insert(notices.end(), once.begin(), once.end());
    }
    if (m_answerFirst > 0) {
        --m_answerFirst;
        SimLog("trade: an order answer to account " + std::to_string(accountId) + " comes before its commands (fault)");
        // Stable, so each group keeps its order. An answer that was also doubled, order, response,
        // order, response, becomes response, response, order, order.
        std::stable_partition(notices.begin(), notices.end(), [](const TradeNotice& notice) {
            return std::holds_alternative<qkconnect::SimpleResponseRecord>(notice.record);
        });
    }
    const std::int64_t dueMs = m_holdAnswers ? kHeldUntilReleased : core::NowMs() + m_answerDelay.count();
    DeliverInOrder(accountId, std::move(notices), dueMs);
}

// The copied pointers keep each session alive until the loop ends, so a session that has left the
// member map meanwhile is still visited.
std::map<std::uint64_t, std::shared_ptr<TradeSession>> TradeService::TradeSessions() const
{
    return m_tradeSessions;
}

std::map<std::uint64_t, std::shared_ptr<MarketSession>> TradeService::MarketSessions() const
{
    return m_marketSessions;
}

void TradeService::OnClosed(const TradeSession& session)
{
    // Does nothing if the id is already gone, as after a dropped connection. The map may hold the
    // last pointer, so session must not be used after this.
    m_tradeSessions.erase(session.Id());
}

void TradeService::OnClosed(const MarketSession& session)
{
    m_marketSessions.erase(session.Id());
}

} // namespace pxr9::sim
