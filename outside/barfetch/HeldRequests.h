#pragma once
// Requests for history data (K-lines, ticks, minute lines) kept to be sent (again) once the library
// is logged in: those made while it is not logged in to a feed server, and those sent whose answer
// had not come when the connection closed. Only the newest request of each request id is kept (a
// window that asks again wants the later answer only), and at most kMaxHeld of them: beyond that
// the oldest is forgotten. Used on the library's io thread only.

#include "outside/barfetch/FeedProtocol.h"

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace pxr9::barfetch {

struct HeldRequest
{
    FeedCommand command;
    std::int32_t requestId;
    std::vector<std::uint8_t> payload;
};

// True when a delivery of the feed service (K-lines, minute lines, ticks) is the answer to the
// request: the same code and, for K-lines, the same period.
[[nodiscard]] bool AnswersRequest(FeedCommand delivery, std::span<const std::uint8_t> payload,
                                  const HeldRequest& request);

class HeldRequests final
{
public:
    static constexpr std::size_t kMaxHeld = 128;

    void Hold(HeldRequest request);
    // Holds requests made before every one held now (oldest first), each whose request id is not
    // held already; the bound forgets the oldest.
    void HoldOlder(std::vector<HeldRequest> older);
    // Forgets the held requests the delivery answers (see AnswersRequest).
    void ForgetAnswered(FeedCommand delivery, std::span<const std::uint8_t> payload);
    // Forgets the held requests of the request id.
    void ForgetRequest(std::int32_t requestId);
    // The held requests, oldest first; none are held afterwards.
    [[nodiscard]] std::vector<HeldRequest> TakeAll();

private:
    std::deque<HeldRequest> m_requests; // oldest first, one per request id
};

} // namespace pxr9::barfetch
