/*
 * Keeps the live login sessions in a map from random id to account and end time. There is no
 * timer: Issue and Account first sweep out what has ended at the caller's time, and the lock
 * covers the sweep and the work after it.
 */
#include "sim/lib/WebSessionBook.h"
#include "platform/core/Clock.h"

#include "platform/core/Clock.h"

#include <openssl/rand.h>

#include <array>
#include <cstdlib>

namespace pxr9::sim {

std::int64_t WebClockMs()
{
    return core::WallNowMs();
}

std::string RandomWebKey()
{
    std::array<unsigned char, 16> bits{};
    // A broker that cannot draw random keys must not issue guessable ones.
    if (RAND_bytes(bits.data(), static_cast<int>(bits.size())) != 1)
        std::abort();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (const unsigned char byte : bits) {
        // The high half of the byte comes first: 0x3a gives "3", then "a".
        key += kHex[byte >> 4];
        key += kHex[byte & 0x0f];
    }
    return key;
}

std::string WebSessionBook::Issue(const std::string& account, std::int64_t nowMs, std::int64_t expireMs)
{
    std::string sid = RandomWebKey();
    const std::lock_guard lock(m_mutex);
    EraseEnded(nowMs);
    // Finds, among the account's live sessions, the one with the smallest end time while counting
    // them.
    auto firstToEnd = m_sessions.end();
    std::size_t held = 0;
    for (auto session = m_sessions.begin(); session != m_sessions.end(); ++session) {
        if (session->second.account != account)
            continue;
        ++held;
        if (firstToEnd == m_sessions.end() || session->second.expireMs < firstToEnd->second.expireMs)
            firstToEnd = session;
    }
    // One removal is enough, as sessions are added only here: with eight held, the ninth replaces
    // one and the count stays eight.
    if (held >= kMaxSessionsPerAccount)
        m_sessions.erase(firstToEnd);
    m_sessions[sid] = {account, expireMs};
    return sid;
}

std::optional<std::string> WebSessionBook::Account(const std::string& sid, std::int64_t nowMs)
{
    const std::lock_guard lock(m_mutex);
    EraseEnded(nowMs);
    const auto found = m_sessions.find(sid);
    if (found == m_sessions.end())
        return std::nullopt;
    return found->second.account;
}

void WebSessionBook::ExpireAll()
{
    const std::lock_guard lock(m_mutex);
    m_sessions.clear();
}

std::size_t WebSessionBook::Count() const
{
    const std::lock_guard lock(m_mutex);
    return m_sessions.size();
}

void WebSessionBook::EraseEnded(std::int64_t nowMs)
{
    // A session is already over at its end time: one with expireMs 1000 is erased at nowMs 1000.
    std::erase_if(m_sessions, [nowMs](const auto& session) { return session.second.expireMs <= nowMs; });
}

} // namespace pxr9::sim
