#include "sim/lib/WebSessionBook.h"

#include <chrono>

namespace pxr9::sim {

std::int64_t WebClockMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string WebSessionBook::Issue(const std::string& account, std::int64_t expireMs)
{
    const std::lock_guard lock(m_mutex);
    const std::string sid = "sid-" + account + "-" + std::to_string(++m_issued);
    m_sessions[sid] = {account, expireMs};
    return sid;
}

std::optional<std::string> WebSessionBook::Account(const std::string& sid, std::int64_t nowMs) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_sessions.find(sid);
    if (found == m_sessions.end() || found->second.expireMs <= nowMs)
        return std::nullopt;
    return found->second.account;
}

void WebSessionBook::ExpireAll()
{
    const std::lock_guard lock(m_mutex);
    for (auto& [sid, session] : m_sessions)
        session.expireMs = 0;
}

} // namespace pxr9::sim
