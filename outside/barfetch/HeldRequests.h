#pragma once
// The requests for history data (K-lines, ticks, minute lines) made while the library is not
// logged in to a feed server, kept to be sent once it is. Only the newest request of each request
// id is kept (a window that asks again wants the later answer only), and at most kMaxHeld of them:
// beyond that the oldest is forgotten. Used on the library's io thread only.

#include "outside/barfetch/FeedProtocol.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace pxr9::barfetch {

struct HeldRequest
{
    FeedCommand command;
    std::int32_t requestId;
    std::vector<std::uint8_t> payload;
};

class HeldRequests final
{
public:
    static constexpr std::size_t kMaxHeld = 128;

    void Hold(HeldRequest request);
    // The held requests, oldest first; none are held afterwards.
    [[nodiscard]] std::vector<HeldRequest> TakeAll();

private:
    std::deque<HeldRequest> m_requests; // oldest first, one per request id
};

} // namespace pxr9::barfetch
