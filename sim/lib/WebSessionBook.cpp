#include "sim/lib/WebSessionBook.h"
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
        key += kHex[byte >> 4];
        key += kHex[byte & 0x0f];
    }
    return key;
}

std::string WebSessionBook::Issue(const std::string& account, std::int64_t expireMs)
{
    std::string sid = RandomWebKey();
    const std::lock_guard lock(m_mutex);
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
