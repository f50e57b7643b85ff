/*
 * Runs the feed's listener, its sessions and the timer that pushes quotes to them. Start opens the
 * port and arms the timer; each tick closes idle sessions, sends quotes by interval or by the
 * burst plan, and arms the timer again. An accepted socket becomes a FeedSession in m_sessions,
 * which leaves the map when it reports its end or when a method here closes it. Each quote is made
 * once, offered to the sessions, and counted as sent or held back.
 */
#include "sim/lib/FeedService.h"

#include "outside/barfetch/FeedProtocol.h"
#include "platform/core/Clock.h"
#include "sim/lib/SimLog.h"
#include "sim/lib/TradingDay.h"

#include <limits>

namespace pxr9::sim {

FeedService::FeedService(asio::io_context& context, const SymbolCatalog& catalog, FeedServiceOptions options)
    : m_options(std::move(options)), m_market(catalog, m_options.seed), m_acceptor(context),
      m_accepting(
          m_acceptor, "feed", m_options.limits, [this] { return m_sessions.size(); },
          [this](asio::ip::tcp::socket socket) { OnAccepted(std::move(socket)); }),
      m_quoteTimer(context)
{
    // m_bursts has a value only by rate; the timer code takes its presence as the choice between
    // the two ways of sending.
    if (m_options.quotesPerSecond > 0)
        m_bursts.emplace(m_options.quotesPerSecond, m_options.seed);
}

bool FeedService::Start(std::string& error)
{
    if (!Listen(m_options.port, error))
        return false;
    m_running = true;
    if (m_bursts)
        m_nextSlice = FloorDiv(core::WallNowMs(), QuoteBursts::kSliceMs); // the slices from now on
    m_accepting.Start();
    ArmQuoteTimer();
    return true;
}

bool FeedService::Listen(std::uint16_t port, std::string& error)
{
    asio::error_code code;
    const asio::ip::address address = asio::ip::make_address(m_options.bindAddress, code);
    if (code) {
        error = "invalid feed address " + m_options.bindAddress + ": " + code.message();
        return false;
    }
    const asio::ip::tcp::endpoint endpoint(address, port);
    m_acceptor.open(endpoint.protocol(), code);
    if (!code)
        m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), code);
    if (!code)
        m_acceptor.bind(endpoint, code);
    if (!code)
        m_acceptor.listen(asio::socket_base::max_listen_connections, code);
    if (code) {
        error = "cannot listen on " + m_options.bindAddress + ":" + std::to_string(port) + ": " + code.message();
        // Closed again on failure, so that a later Listen can open the same acceptor afresh.
        m_acceptor.close(code);
        return false;
    }
    // The port really bound: with port 0 the system picks one, and SetHistoryFeedDown needs that
    // same number to listen on it again.
    m_port = m_acceptor.local_endpoint().port();
    return true;
}

void FeedService::Stop()
{
    // A timer handler already queued can no longer be cancelled; it sees this flag and does not
    // arm the timer again.
    m_running = false;
    m_accepting.Stop();
    asio::error_code ignored;
    m_acceptor.close(ignored);
    m_quoteTimer.cancel();
    for (auto& [id, session] : m_sessions)
        session->Close();
    m_sessions.clear();
}

void FeedService::InjectFault(FeedFault fault)
{
    SimLog("feed fault injected into " + std::to_string(m_sessions.size()) + " connection(s)");
    for (auto& [id, session] : m_sessions)
        session->ApplyFault(fault);
    if (fault == FeedFault::DropConnections)
        m_sessions.clear();
}

void FeedService::HoldHistoryLogins(bool hold)
{
    // Set before any login is released, since each session reads this shared flag to decide
    // whether to hold the next one.
    m_sessionsState.historyLoginsHeld = hold;
    SimLog(hold ? "feed: history logins held" : "feed: history logins released");
    if (hold)
        return;
    for (auto& [id, session] : m_sessions)
        session->ReleaseLogin();
}

bool FeedService::SetHistoryFeedDown(bool down, std::string& error)
{
    if (down == m_historyDown || !m_running)
        return true;
    if (!down) {
        // On failure m_historyDown stays true, so the call can be repeated.
        if (!Listen(m_port, error))
            return false;
        m_historyDown = false;
        m_accepting.Start();
        SimLog("feed: history feed back, connections accepted again");
        return true;
    }
    m_historyDown = true;
    m_accepting.Stop();
    asio::error_code ignored;
    m_acceptor.close(ignored);
    std::size_t closed = 0;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        // A history library whose login is held counts as one too.
        if (!it->second->IsHistoryLibrary()) {
            ++it;
            continue;
        }
        it->second->Close();
        it = m_sessions.erase(it);
        ++closed;
    }
    SimLog("feed: history feed down, " + std::to_string(closed) +
           " history connection(s) closed, new connections refused");
    return true;
}

void FeedService::OnAccepted(asio::ip::tcp::socket socket)
{
    const std::uint64_t id = m_nextSessionId++;
    const asio::any_io_executor executor = socket.get_executor();
    auto connection = std::make_shared<net::FrameConnection>(std::move(socket), barfetch::ServerBoundSchema(),
                                                             barfetch::kMaxFeedFrameSize);
    auto session = std::make_shared<FeedSession>(
        id, std::move(connection), m_market, m_sessionsState,
        [this](std::uint64_t closedId) { m_sessions.erase(closedId); }, executor, m_history.Context().get_executor());
    // In the map before Start, so the closed handler finds the entry to erase whenever it runs.
    m_sessions.emplace(id, session);
    session->Start();
}

void FeedService::CloseIdleSessions()
{
    // A timeout of 0 turns the check off. It runs on timer ticks, so an idle session is closed at
    // the first tick after its limit is reached.
    const auto idleTimeout = m_options.limits.idleTimeout;
    if (idleTimeout.count() == 0)
        return;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it->second->SilentFor() < idleTimeout) {
            ++it;
            continue;
        }
        SimLog("feed: connection " + std::to_string(it->first) + " closed: idle for " +
               std::to_string(idleTimeout.count()) + " ms");
        it->second->Close();
        it = m_sessions.erase(it);
    }
}

void FeedService::ArmQuoteTimer()
{
    // The delay starts once the last tick's work is done, so ticks do not overlap; by rate,
    // SendDueSlices makes up for a late tick by going by the wall clock.
    m_quoteTimer.expires_after(m_bursts ? std::chrono::milliseconds(QuoteBursts::kSliceMs) : m_options.quoteInterval);
    m_quoteTimer.async_wait([this](const asio::error_code& error) {
        if (error || !m_running)
            return;
        CloseIdleSessions();
        if (m_bursts)
            SendDueSlices();
        else
            PushLiveQuotes();
        ArmQuoteTimer();
    });
}

std::set<std::int32_t> FeedService::WatchedCodes() const
{
    std::set<std::int32_t> watched;
    for (const auto& [id, session] : m_sessions) {
        const std::set<std::int32_t> codes = session->WatchedCodes();
        watched.insert(codes.begin(), codes.end());
    }
    return watched;
}

std::vector<std::shared_ptr<FeedSession>> FeedService::SessionsNow() const
{
    std::vector<std::shared_ptr<FeedSession>> sessions;
    sessions.reserve(m_sessions.size());
    for (const auto& [id, session] : m_sessions)
        sessions.push_back(session);
    return sessions;
}

void FeedService::Deliver(const MarketInfo& quote, const std::vector<std::shared_ptr<FeedSession>>& sessions,
                          std::size_t maxUnsentBytes)
{
    for (const auto& session : sessions) {
        switch (session->PushQuote(quote, maxUnsentBytes)) {
        case FeedSession::QuoteDelivery::Sent:
            m_stats.CountSent(quote.nCodeId);
            break;
        case FeedSession::QuoteDelivery::HeldBack:
            m_stats.CountHeldBack(quote.nCodeId);
            break;
        case FeedSession::QuoteDelivery::NotWatched:
            break;
        }
    }
}

void FeedService::PushLiveQuotes()
{
    const std::int64_t nowMs = core::WallNowMs();
    const auto sessions = SessionsNow();
    // The limit is the largest possible size, so by interval no quote is held back.
    for (const std::int32_t code : WatchedCodes())
        Deliver(m_market.Quote(code, nowMs), sessions, std::numeric_limits<std::size_t>::max());
}

void FeedService::SendDueSlices()
{
    constexpr std::int64_t kSliceMs = QuoteBursts::kSliceMs;
    const std::int64_t current = FloorDiv(core::WallNowMs(), kSliceMs); // the slice under way
    // More than a second behind, the missed slices are skipped rather than sent as a flood of old
    // quotes. A smaller delay is caught up: with next slice 1000 and current 1003, slices 1000 to
    // 1002 go out and 1003 waits.
    if (current - *m_nextSlice > QuoteBursts::kSlicesPerSecond) {
        SimLog("feed: quotes of " + std::to_string(current - *m_nextSlice) +
               " slices left out: the feed's thread was held up");
        m_nextSlice = current;
    }
    // A slice's quotes go out once its 10 ms are over, all of them in one go (a burst).
    for (; *m_nextSlice < current; ++*m_nextSlice)
        SendSlice(*m_nextSlice);
}

void FeedService::SendSlice(std::int64_t slice)
{
    constexpr int kSlicesPerRotationRefresh = 10;
    // The watched codes are gathered from the sessions once in 10 slices (100 ms), not for each
    // slice, so a newly watched code may wait that long before it joins the rotation.
    if (m_rotation.empty() || slice % kSlicesPerRotationRefresh == 0) {
        const std::set<std::int32_t> watched = WatchedCodes();
        m_rotation.assign(watched.begin(), watched.end());
    }
    if (m_rotation.empty())
        return;
    // With 100 slices a second, slice 12345 is number 45 of second 123.
    const std::int64_t second = FloorDiv(slice, QuoteBursts::kSlicesPerSecond);
    const std::uint32_t count =
        m_bursts->Of(second)[static_cast<std::size_t>(slice - second * QuoteBursts::kSlicesPerSecond)];
    // The end of the slice: slice 500 covers 5000 to 5009 ms and its quotes carry 5010 ms.
    const std::int64_t timeMs = (slice + 1) * QuoteBursts::kSliceMs;
    const auto sessions = SessionsNow();
    for (std::uint32_t i = 0; i < count; ++i) {
        // The index runs on across slices and refreshes, so a slice goes on where the last one
        // stopped instead of favouring the first codes.
        const std::int32_t code = m_rotation[m_rotationIndex++ % m_rotation.size()];
        Deliver(m_market.Quote(code, timeMs), sessions, m_options.liveQueueBytes);
    }
}

} // namespace pxr9::sim
