#pragma once
// What the trade and market/message sessions of the broker ask of the service that owns them.
// Everything runs on the service's thread.

#include "sim/lib/TradeAccounts.h"
#include "sim/lib/TradeCatalog.h"
#include "sim/lib/TradeEngine.h"
#include "sim/lib/TradeNotice.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pxr9::sim {

class TradeSession;
class MarketSession;

// Requests the service counts, so tests see what reached the broker and how often.
enum class CountedRequest
{
    TradeLogin,      // a trade login request
    TradeKeepAlive,  // a keep-alive of a trade connection
    MarketKeepAlive, // a login line of a logged-in market/message connection
    OrderRequest,    // an order, modify, cancel or position request
    PositionList,    // a page request of the position list
};

// How the trade sessions answer list requests (orders, positions, deals, symbols, trade times,
// margin levels), so a test can act between a login and its lists.
enum class ListAnswers
{
    Answer, // at once
    Hold,   // kept unanswered, in order, until the lists are answered or refused again
    Refuse, // refused with a simple response carrying the refusal result
};

class TradeDesk
{
public:
    [[nodiscard]] virtual const TradeCatalog& Catalog() const = 0;
    [[nodiscard]] virtual const TradeAccounts& Accounts() const = 0;
    [[nodiscard]] virtual TradeEngine& Engine() = 0;
    // The key of the market/message channel's encrypted login.
    [[nodiscard]] virtual const std::string& AppKey() const = 0;
    // Records per page of the paged lists, and of the group trade-time list.
    [[nodiscard]] virtual std::size_t PageSize() const = 0;
    [[nodiscard]] virtual std::size_t TradeTimePageSize() const = 0;
    [[nodiscard]] virtual bool RefusesLogins() const = 0;
    [[nodiscard]] virtual bool IsTradeStalled() const = 0;
    [[nodiscard]] virtual bool IsMarketStalled() const = 0;
    [[nodiscard]] virtual ListAnswers ListAnswering() const = 0;
    // The result list requests are refused with while ListAnswering() is Refuse.
    [[nodiscard]] virtual std::int32_t ListRefusal() const = 0;
    // The trade channel writes each frame in pieces of this many bytes; 0 writes it whole.
    [[nodiscard]] virtual std::size_t TradeFramePieceBytes() const = 0;
    // A new session token for a login (the same for the same seed and login order).
    [[nodiscard]] virtual std::string NewSessionToken(std::uint32_t accountId) = 0;
    // The session logged in; the account's other sessions are forced out.
    virtual void OnLoggedIn(TradeSession& session) = 0;
    // Sends the answers of an order request to the account's sessions (late when the service
    // delays order answers).
    virtual void DeliverAnswers(std::uint32_t accountId, TradeNotices notices) = 0;
    virtual void CountRequest(CountedRequest request) = 0;
    // The session's connection is gone; the service forgets the session.
    virtual void OnClosed(const TradeSession& session) = 0;
    virtual void OnClosed(const MarketSession& session) = 0;

protected:
    ~TradeDesk() = default;
};

} // namespace pxr9::sim
