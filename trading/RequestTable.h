#pragma once
// The trade requests waiting for their answer: request number -> kind. Every request the terminal
// sends takes its number from one process-wide counter (first number of a run: 257) and is
// registered before it is sent; the simple-response handling looks the number up to route the
// answer and forgets it. UI thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <set>

enum TradeRequestKind : std::int32_t
{
    kRequestMarketOrder = 1,
    kRequestFlashOrder = 2,
    kRequestPendingOrder = 3,
    kRequestModifyOrder = 4,
    kRequestClosePosition = 5,
    kRequestNoWindow = 6,
    kRequestStopLevels = 7,
    kRequestCancelOrder = 8,
};

struct TradeRequestRecord
{
    std::uint32_t number = 0;
    TradeRequestKind kind = kRequestMarketOrder;
};

// Increments the process-wide request counter (256 at start) and returns the new value.
std::int32_t NextTradeRequestNumber();

namespace pxr9::trading {

class RequestTable final
{
public:
    // Registers the record; a number already present keeps its first kind.
    void AddRequest(const TradeRequestRecord& record);
    [[nodiscard]] std::optional<TradeRequestKind> Find(std::uint32_t number) const;
    void Erase(std::uint32_t number);
    // A cancel is answered twice, by its simple response and by the cancel command, in whichever
    // order the broker sends them; both read the request. The first call only marks the number,
    // the second erases it.
    void ReleaseHalf(std::uint32_t number);
    void Clear();
    [[nodiscard]] std::size_t GetCount() const { return m_requests.size(); }

private:
    std::map<std::uint32_t, TradeRequestKind> m_requests; // request number -> kind
    std::set<std::uint32_t> m_halfReleased;               // requests one of whose two answers came
};

} // namespace pxr9::trading
