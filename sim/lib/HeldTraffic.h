#pragma once
// What a stalled connection of the broker holds back: the requests it received and the frames it
// would have sent while the stall lasted. A stall delays traffic the way a congested network does;
// nothing is lost, and when the stall ends the held frames go out first, then the held requests
// are answered, each in the order it came. Runs on the service's thread.

#include "platform/net/Frame.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pxr9::sim {

class HeldTraffic final
{
public:
    struct Outgoing
    {
        std::uint16_t code = 0;
        std::vector<std::uint8_t> payload;
    };

    void HoldRequest(const net::Frame& frame) { m_requests.push_back(frame); }
    void HoldSend(std::uint16_t code, std::vector<std::uint8_t> payload)
    {
        m_sends.push_back({code, std::move(payload)});
    }
    [[nodiscard]] std::size_t RequestCount() const { return m_requests.size(); }
    // Empties the store; the caller sends and handles what it returns.
    [[nodiscard]] std::vector<Outgoing> TakeSends() { return std::exchange(m_sends, {}); }
    [[nodiscard]] std::vector<net::Frame> TakeRequests() { return std::exchange(m_requests, {}); }

private:
    std::vector<net::Frame> m_requests;
    std::vector<Outgoing> m_sends;
};

} // namespace pxr9::sim
