#pragma once
// The web sessions the login API issued: each session id names the account it was issued to and
// the time it ends. The portfolio store keeps one document per account and takes only a live
// session. Session ids and tokens are 128 random bits from OpenSSL's generator, written as hex: they
// carry no account and no counter, so one account's id cannot be guessed from another's.
// Thread-safe (the web server answers on several threads).

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace pxr9::sim {

// The web side's clock: milliseconds since 1970.
[[nodiscard]] std::int64_t WebClockMs();
// A new key of 128 random bits as 32 lower-case hex digits (session ids, tokens).
[[nodiscard]] std::string RandomWebKey();

class WebSessionBook final
{
public:
    // A new session id of the account, valid until expireMs (milliseconds since 1970).
    [[nodiscard]] std::string Issue(const std::string& account, std::int64_t expireMs);
    // The account of a session id that is still valid at nowMs.
    [[nodiscard]] std::optional<std::string> Account(const std::string& sid, std::int64_t nowMs) const;
    // Ends every session (tests: a session the terminal still holds is refused from now on).
    void ExpireAll();

private:
    struct Session
    {
        std::string account;
        std::int64_t expireMs = 0;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Session> m_sessions; // session id -> session
};

} // namespace pxr9::sim
