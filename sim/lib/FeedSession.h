#pragma once
// One library connected to the feed service: checks its login, answers its requests from the
// market, and keeps the codes whose live quotes it receives: its subscription plus the codes of
// its quote-list and watch-list requests that were not cancelled. Runs on the service's thread.
//
// History. Answers to history requests (K-lines, ticks, minute lines) can take a megabyte each and
// long to compute: they are built on the history executor, never on the network thread, so a
// client that asks for history as fast as it can holds up neither the event loop nor the trade
// channel beside it. A session has one answer in the making at a time; the answers go out on the
// session's executor in the order asked.
//
// Pacing. While the connection has little unsent and no answer is in the making, a history request
// is taken at once; otherwise it waits its turn and is taken once the client has read most of what
// was sent, so a client that asks faster than it reads holds up no one. A client with more than
// kMaxWaitingRequests unanswered history requests is dropped.

#include "outside/barfetch/FeedProtocol.h"
#include "platform/net/FrameConnection.h"
#include "sim/lib/FeedFault.h"
#include "sim/lib/FeedMarket.h"

#include <asio/any_io_executor.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::sim {

// What the feed service keeps for all its sessions.
struct FeedSessionsState
{
    // While set, a history library's login request waits unanswered until ReleaseLogin.
    bool historyLoginsHeld = false;
    // The history requests (K-lines, ticks, minute lines) received from every session.
    std::atomic<std::uint64_t> historyRequests{0};
};

class FeedSession final : public std::enable_shared_from_this<FeedSession>
{
public:
    using ClosedHandler = std::function<void(std::uint64_t sessionId)>;

    static constexpr std::size_t kMaxWaitingRequests = 256;
    static constexpr std::size_t kPacedQueueBytes = 4u << 20;

    // The market and the service's state must outlive the session, and the market every history
    // answer in the making; onClosed runs when the connection ends by itself, or when the session
    // drops it. Paced answers run on the executor, history answers are built on historyExecutor.
    FeedSession(std::uint64_t id, std::shared_ptr<net::FrameConnection> connection, FeedMarket& market,
                FeedSessionsState& state, ClosedHandler onClosed, asio::any_io_executor executor,
                asio::any_io_executor historyExecutor);
    FeedSession(const FeedSession&) = delete;
    FeedSession& operator=(const FeedSession&) = delete;

    void Start();
    void Close();
    void ApplyFault(FeedFault fault);
    // Answers the login request that waits, if one does.
    void ReleaseLogin();
    // The history library is on this connection: its login was answered or waits.
    [[nodiscard]] bool IsHistoryLibrary() const;

    // The codes this session wants live quotes of (none before login or while stalled).
    [[nodiscard]] std::set<std::int32_t> WatchedCodes() const;
    [[nodiscard]] bool Watches(std::int32_t codeId) const;
    // How long the library has sent nothing.
    [[nodiscard]] std::chrono::steady_clock::duration SilentFor() const { return m_connection->SilentFor(); }
    enum class QuoteDelivery
    {
        NotWatched,
        Sent,
        HeldBack, // the connection had more than the bound unsent
    };
    // Pushes a live quote and its depth when the session watches the code and its connection has at
    // most `maxUnsentBytes` not yet written.
    QuoteDelivery PushQuote(const MarketInfo& quote, std::size_t maxUnsentBytes);

private:
    // A frame of a history answer: built on the history executor, sent on the session's.
    struct HistoryFrame
    {
        barfetch::FeedCommand command{};
        std::vector<std::uint8_t> payload;
    };
    using HistoryBuild = std::function<std::vector<HistoryFrame>()>;

    void OnFrame(const net::Frame& frame);
    // History requests: taken now, or queued behind the ones waiting (see Pacing above).
    void OnHistoryRequest(const net::Frame& frame);
    // Starts building the answer of a request on the history executor, or answers an error now.
    void AnswerHistory(const net::Frame& frame);
    void OnHistoryBuilt(const std::vector<HistoryFrame>& frames);
    void ScheduleWaiting();
    void AnswerNextWaiting();
    void Drop(const std::string& why);
    void OnLogin(const barfetch::FeedLoginRequest& request);
    void OnMarketList(const MarketListRequest& request);
    void OnZiXuan(const net::Frame& frame);
    // The builds of the history answers; none when the request is refused (its error sent).
    [[nodiscard]] std::optional<HistoryBuild> UptrendBuild(const UptrendRequest& request);
    [[nodiscard]] std::optional<HistoryBuild> KLineBuild(const KLineRequest& request);
    [[nodiscard]] std::optional<HistoryBuild> TickBuild(const TickRequest& request);
    void OnCancel(const CancelRequest& request);
    void OnSubscribe(const net::Frame& frame);
    // The code's whole quote as the one-quote reply of a market page, with its depth.
    void SendFullQuote(std::int32_t codeId, std::int32_t listKey, std::int64_t nowMs);
    void SendLoginPackage();
    void SendServerTime();
    void SendError(std::int32_t requestId, barfetch::FeedErrorCode code, std::string_view text);
    template <typename Record>
    void SendRecord(barfetch::FeedCommand command, const Record& record);
    void SendBlock(barfetch::FeedCommand command, const void* header, std::size_t headerSize, const void* items,
                   std::size_t itemsSize);
    [[nodiscard]] const PricePath* KnownPath(std::int32_t requestId, std::int32_t codeId);
    void Log(const std::string& text) const;

    const std::uint64_t m_id;
    std::shared_ptr<net::FrameConnection> m_connection;
    const std::string m_address;
    FeedMarket& m_market;
    FeedSessionsState& m_state;
    std::optional<barfetch::FeedLoginRequest> m_heldLogin; // the login waiting for ReleaseLogin
    ClosedHandler m_onClosed;
    asio::any_io_executor m_executor;
    asio::any_io_executor m_historyExecutor;
    asio::steady_timer m_paceTimer;
    std::deque<net::Frame> m_waiting; // history requests not yet answered, oldest first
    bool m_answerScheduled = false;
    bool m_building = false; // a history answer is in the making
    bool m_loggedIn = false;
    bool m_stalled = false;
    std::int32_t m_libraryKind = 0;
    std::set<std::int32_t> m_subscription;
    std::map<std::int32_t, std::set<std::int32_t>> m_requestCodes; // request id -> codes pushed for it
};

// A feed user name: 1 to 63 characters, letters, digits and "._@-".
[[nodiscard]] bool IsValidFeedUser(std::wstring_view userName);

} // namespace pxr9::sim
