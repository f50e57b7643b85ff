#pragma once
// The web sessions the login API issued: each session id names the account it was issued to and
// the time it ends. The portfolio store keeps one document per account and takes only a live
// session. Session ids and tokens are 128 random bits from OpenSSL's generator, written as hex: they
// carry no account and no counter, so one account's id cannot be guessed from another's.
// A session is erased once it has ended, and an account holds at most kMaxSessionsPerAccount: a
// new one beyond them ends the account's session that ends first, so a client that logs in again
// and again holds the book to a bound. Thread-safe (the web server answers on several threads).

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace pxr9::sim {

// The web side's clock: milliseconds since 1970, of the clock tests can drive.
[[nodiscard]] std::int64_t WebClockMs();
// A new key of 128 random bits as 32 lower-case hex digits (session ids, tokens).
[[nodiscard]] std::string RandomWebKey();

class WebSessionBook final
{
public:
    static constexpr std::size_t kMaxSessionsPerAccount = 8;

    // A new session id of the account, issued at nowMs and valid until expireMs (milliseconds since
    // 1970).
    [[nodiscard]] std::string Issue(const std::string& account, std::int64_t nowMs, std::int64_t expireMs);
    // The account of a session id that is still valid at nowMs.
    [[nodiscard]] std::optional<std::string> Account(const std::string& sid, std::int64_t nowMs);
    // Ends every session (tests: a session the terminal still holds is refused from now on).
    void ExpireAll();
    // The sessions held, ended ones not yet erased included.
    [[nodiscard]] std::size_t Count() const;

private:
    // Erases the sessions that have ended at nowMs; the caller holds the lock.
    void EraseEnded(std::int64_t nowMs);

    struct Session
    {
        std::string account;
        std::int64_t expireMs = 0;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Session> m_sessions; // session id -> session
};

} // namespace pxr9::sim
