#pragma once
// The broker's gateway: the trade channel (accounts, lists, orders through the trade engine) and
// the market/message channel (the login line, keep-alives, push notices), each on its own port,
// plain or TLS. A tick re-prices the market: pending orders, stop-losses and take-profits that the
// quotes reach are carried out, late order answers go out when due, and the daily settlement runs
// when the UTC day changes. Times come from the platform clock, so tests drive them.
//
// Runs on the thread of the io_context it is given; every method but the constructor runs there.
// The same seed, requests and clock give the same ids, prices and tokens.

#include "sim/lib/ConnectionLimits.h"
#include "sim/lib/GuardedAcceptor.h"
#include "sim/lib/MarketSession.h"
#include "sim/lib/SymbolCatalog.h"
#include "sim/lib/TradeAccounts.h"
#include "sim/lib/TradeCatalog.h"
#include "sim/lib/TradeDesk.h"
#include "sim/lib/TradeEngine.h"
#include "sim/lib/TradeFault.h"
#include "sim/lib/TradeQuotes.h"
#include "sim/lib/TradeSession.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl/context.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pxr9::sim {

struct TradeServiceOptions
{
    std::string bindAddress = "127.0.0.1";
    std::uint16_t tradePort = 18001;  // 0: any free port
    std::uint16_t marketPort = 18002; // 0: any free port
    // The real environment's own market/message port (0: any free port); none: no second port.
    std::optional<std::uint16_t> realMarketPort;
    std::uint64_t seed = 1;
    std::chrono::milliseconds tickInterval{500};
    std::size_t pageSize = 50;
    // A trade-time record is a fifth of a symbol record's size and a group lists seven of them per
    // symbol (one a weekday), so the trade-time list goes in larger pages: 1,000 records make a
    // frame of about 60 KB, and 2,000 symbols' week takes 14 pages instead of 280.
    std::size_t tradeTimePageSize = 1000;
    // PEM files; when both are set, both ports speak TLS.
    std::string tlsCertificateFile;
    std::string tlsKeyFile;
    std::vector<TradeAccount> accounts = TradeAccounts::StandardSet();
    // The names the broker trades symbols under, by code (TradeCatalog).
    std::map<std::string, std::string> symbolNames;
    ConnectionLimits limits;
    // The application key (keys.ini "app-key") under which the market/message channel's login line
    // carries the login; without it no line logs in.
    std::string appKey;
};

class TradeService final : private TradeDesk
{
public:
    // The symbols must outlive the service.
    TradeService(asio::io_context& context, const SymbolCatalog& symbols, TradeServiceOptions options);
    TradeService(const TradeService&) = delete;
    TradeService& operator=(const TradeService&) = delete;

    // Listens on both ports and starts the tick; false with the reason when a port cannot be bound
    // or the TLS files cannot be loaded.
    [[nodiscard]] bool Start(std::string& error);
    // Closes the listeners and every connection and stops the tick.
    void Stop();

    [[nodiscard]] std::uint16_t TradePort() const { return m_tradePort; }
    [[nodiscard]] std::uint16_t MarketPort() const { return m_marketPort; }
    [[nodiscard]] std::uint16_t RealMarketPort() const { return m_realMarketPort; }

    void InjectFault(TradeFault fault);
    // Order answers (the commands and simple response of an order request) go out this much later,
    // by the platform clock. Whatever the broker tells an account afterwards (fills, stop-outs,
    // settlement, later answers) waits behind them, so the account's notices keep their order.
    void SetOrderAnswerDelay(std::chrono::milliseconds delay);
    // Order answers wait until ReleaseAnswers (or ClearFaults), kept in order as above.
    void HoldAnswers();
    void ReleaseAnswers();
    // List requests (orders, positions, deals, symbols, trade times, margin levels) wait unanswered
    // until ReleaseLists, RefuseLists or ClearFaults.
    void HoldLists();
    // The held list requests are answered, in order, and later ones at once.
    void ReleaseLists();
    // The held list requests are refused with `result` (a simple response), in order, and later
    // ones too, until ReleaseLists or ClearFaults.
    void RefuseLists(std::int32_t result);
    // Cancels of held orders are refused with `result` until ClearFaults: the orders stay.
    void RefuseCancels(std::int32_t result);
    // The answers of the next `count` order requests are lost, or sent twice; the connection stays.
    void DropNextAnswers(std::size_t count);
    void DuplicateNextAnswers(std::size_t count);
    // The simple responses of the next `count` order requests go out before the commands they
    // answer, as a broker that answers first does.
    void AnswerFirstNextAnswers(std::size_t count);
    // Trade frames are written in pieces of this many bytes (0: whole).
    void SetTradeFramePieceBytes(std::size_t bytes);
    // Ends stalls (what they held goes out and is answered), login refusals, answer delays and
    // holds (the late answers go out now), held or refused lists (the held ones are answered), refused cancels,
    // dropped, doubled and reordered answers and split frames.
    void ClearFaults();

    enum class QuoteSetting
    {
        Set,
        UnknownSymbol,
        OutsideRange, // a price below the symbol's lowest or above its highest
    };
    // Quotes a symbol at this bid and ask from now on and carries out what the new price reaches;
    // nothing changes for a name that is no trade symbol or prices outside the symbol's range.
    QuoteSetting SetQuote(const std::string& symbolName, TradeQuote quote);
    // The feed's code id of a trade symbol; none for a name that is no trade symbol.
    [[nodiscard]] std::optional<std::int32_t> FeedCodeOf(const std::string& symbolName) const;
    // Sets a trading field of a symbol (TradeCatalog::ChangeSymbol) and tells every logged-in trade
    // session; false for an unknown symbol or field.
    bool ChangeSymbol(const std::string& symbolName, const std::string& field, std::uint32_t value);
    void RunSettlement();
    // Forces the sessions of an account out (CMD_USER_FORCE_LOGOUT with the reason).
    void KickOut(std::uint32_t accountId, std::uint32_t reason);
    // Sends a push notice to every logged-in market/message connection.
    void PushNotice(std::int32_t kind, const std::string& json);
    [[nodiscard]] AccountFigures Figures(std::uint32_t accountId);
    // The account's book as the broker keeps it.
    [[nodiscard]] std::vector<_st_Data2_Pos> Positions(std::uint32_t accountId);
    [[nodiscard]] std::vector<PXR9_DATA_ORDER> Orders(std::uint32_t accountId);
    // Today's deals.
    [[nodiscard]] std::vector<PXR9_DATA_DEAL> Deals(std::uint32_t accountId);
    // How many requests of the kind reached the service since it started.
    [[nodiscard]] std::size_t Count(CountedRequest request) const;
    // How many requests the stalled trade connections hold unanswered now (a request reaches the
    // count only once it has arrived, so a test can wait for it before the stall ends).
    [[nodiscard]] std::size_t HeldTradeRequests() const;
    // Opens `positions` buy positions of the smallest volume and places `orders` buy limits far
    // below the market for the account, over its symbols in turn, as if its terminal had sent the
    // requests before it logged in (for load tests of the terminal's list loading).
    void SeedBook(std::uint32_t accountId, std::size_t positions, std::size_t orders);

private:
    enum class Channel
    {
        Trade,
        Market,
    };
    struct DelayedAnswers
    {
        std::int64_t dueMs = 0;
        std::uint32_t accountId = 0;
        TradeNotices notices;
    };

    bool Listen(asio::ip::tcp::acceptor& acceptor, std::uint16_t port, std::uint16_t& bound, std::string& error);
    void OnAccepted(Channel channel, asio::ip::tcp::socket socket);
    [[nodiscard]] std::size_t OpenConnections() const;
    void CloseIdleSessions();
    // `port`: the listening port the connection came in on.
    void StartSession(Channel channel, std::unique_ptr<net::ByteStream> stream, std::uint16_t port);
    void ArmTick();
    void OnTick();
    void Deliver(const std::map<std::uint32_t, TradeNotices>& byAccount);
    void DeliverNow(std::uint32_t accountId, const TradeNotices& notices);
    // Sends the notices when due and nothing of the account waits; queues them otherwise.
    // Lists are answered as `answers` says from now on; the held list requests get that now.
    void SetListAnswers(ListAnswers answers, std::int32_t refusal);
    void DeliverInOrder(std::uint32_t accountId, TradeNotices notices, std::int64_t dueMs);
    void FlushDueAnswers();
    // Copies of the session lists: a session that fails while it is sent to leaves the list at
    // once, so loops that send walk a copy.
    [[nodiscard]] std::map<std::uint64_t, std::shared_ptr<TradeSession>> TradeSessions() const;
    [[nodiscard]] std::map<std::uint64_t, std::shared_ptr<MarketSession>> MarketSessions() const;

    // TradeDesk
    [[nodiscard]] const TradeCatalog& Catalog() const override { return m_catalog; }
    [[nodiscard]] const TradeAccounts& Accounts() const override { return m_accounts; }
    [[nodiscard]] TradeEngine& Engine() override { return m_engine; }
    [[nodiscard]] const std::string& AppKey() const override { return m_options.appKey; }
    [[nodiscard]] std::size_t PageSize() const override { return m_options.pageSize; }
    [[nodiscard]] std::size_t TradeTimePageSize() const override { return m_options.tradeTimePageSize; }
    [[nodiscard]] bool RefusesLogins() const override { return m_refuseLogins; }
    [[nodiscard]] bool IsTradeStalled() const override { return m_tradeStalled; }
    [[nodiscard]] bool IsMarketStalled() const override { return m_marketStalled; }
    [[nodiscard]] ListAnswers ListAnswering() const override { return m_listAnswers; }
    [[nodiscard]] std::int32_t ListRefusal() const override { return m_listRefusal; }
    [[nodiscard]] std::size_t TradeFramePieceBytes() const override { return m_framePieceBytes; }
    [[nodiscard]] std::string NewSessionToken(std::uint32_t accountId) override;
    void OnLoggedIn(TradeSession& session) override;
    void DeliverAnswers(std::uint32_t accountId, TradeNotices notices) override;
    void CountRequest(CountedRequest request) override { ++m_counts[request]; }
    void OnClosed(const TradeSession& session) override;
    void OnClosed(const MarketSession& session) override;

    asio::io_context& m_context;
    const TradeServiceOptions m_options;
    TradeCatalog m_catalog;
    const TradeAccounts m_accounts;
    TradeQuotes m_quotes;
    TradeEngine m_engine;
    std::shared_ptr<asio::ssl::context> m_tls; // null: plain connections
    asio::ip::tcp::acceptor m_tradeAcceptor;
    asio::ip::tcp::acceptor m_marketAcceptor;
    asio::ip::tcp::acceptor m_realMarketAcceptor;
    GuardedAcceptor m_tradeAccepting;
    GuardedAcceptor m_marketAccepting;
    GuardedAcceptor m_realMarketAccepting;
    asio::steady_timer m_tickTimer;
    std::map<std::uint64_t, std::shared_ptr<TradeSession>> m_tradeSessions;
    std::map<std::uint64_t, std::shared_ptr<MarketSession>> m_marketSessions;
    std::deque<DelayedAnswers> m_delayed; // in due order
    std::map<CountedRequest, std::size_t> m_counts;
    std::uint64_t m_nextSessionId = 1;
    std::size_t m_handshakes = 0; // TLS handshakes under way
    std::uint64_t m_tokenCounter = 0;
    std::int64_t m_settledDay = 0;
    std::chrono::milliseconds m_answerDelay{0};
    std::size_t m_dropAnswers = 0;      // order answers still to lose
    std::size_t m_duplicateAnswers = 0; // order answers still to send twice
    std::size_t m_answerFirst = 0;      // order answers still to send with the response first
    std::size_t m_framePieceBytes = 0;
    bool m_holdAnswers = false;
    ListAnswers m_listAnswers = ListAnswers::Answer;
    std::int32_t m_listRefusal = 0;
    std::uint16_t m_tradePort = 0;
    std::uint16_t m_marketPort = 0;
    std::uint16_t m_realMarketPort = 0;
    bool m_refuseLogins = false;
    bool m_tradeStalled = false;
    bool m_marketStalled = false;
    bool m_running = false;
};

} // namespace pxr9::sim
