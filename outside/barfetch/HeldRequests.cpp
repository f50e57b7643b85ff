#include "outside/barfetch/HeldRequests.h"

#include <algorithm>

namespace pxr9::barfetch {

void HeldRequests::Hold(HeldRequest request)
{
    std::erase_if(m_requests, [&](const HeldRequest& held) { return held.requestId == request.requestId; });
    if (m_requests.size() == kMaxHeld)
        m_requests.pop_front();
    m_requests.push_back(std::move(request));
}

std::vector<HeldRequest> HeldRequests::TakeAll()
{
    std::vector<HeldRequest> taken(std::make_move_iterator(m_requests.begin()),
                                   std::make_move_iterator(m_requests.end()));
    m_requests.clear();
    return taken;
}

} // namespace pxr9::barfetch
