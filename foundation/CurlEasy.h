#pragma once
// One libcurl transfer with the options every request of the terminal shares: certificate and host
// verification on (trusting the CA file of HttpTrust when set), redirects followed, an abort when
// the owner's stop token is triggered, and a bound on the reply body held in memory, checked as the
// bytes arrive (libcurl's own size limit only applies to a reply that declares its length; a
// chunked reply would otherwise be read whole, whatever its size). Internal to the foundation library.

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace pxr9::foundation::detail {

class CurlEasy final
{
public:
    static constexpr std::size_t kDefaultMaxBodyBytes = 8u << 20;

    explicit CurlEasy(std::stop_token stop = {});
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    // False when libcurl could not create the handle; nothing else may be called then.
    [[nodiscard]] bool IsValid() const { return m_handle != nullptr; }
    [[nodiscard]] CURL* Handle() const { return m_handle; }

    void SetHeaders(const std::vector<std::string>& lines);
    // The time-out of the connection and of the whole transfer (0: libcurl's own), and the most
    // reply bytes Perform keeps in Body() (0: the default bound): a longer reply, declared or
    // arriving, fails with CURLE_FILESIZE_EXCEEDED and a run-log line. (A caller that sets its own
    // write function keeps the bytes itself and bounds them.)
    void SetLimits(std::chrono::milliseconds timeout, std::size_t maxBodyBytes);
    // Collects the reply body into Body().
    CURLcode Perform(const std::string& url);
    [[nodiscard]] long ResponseCode() const;
    [[nodiscard]] std::string& Body() { return m_body; }

private:
    static std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* self);
    static int CheckStop(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    // Before each TLS connection (the first and each redirect's): the certificate must name the
    // host in its subjectAltName, never only in its common name.
    static CURLcode RequireSubjectAltName(CURL* handle, void* sslContext, void*);

    CURL* m_handle = nullptr;
    curl_slist* m_headers = nullptr;
    std::stop_token m_stop;
    std::string m_body;
    std::size_t m_maxBodyBytes = kDefaultMaxBodyBytes;
    bool m_bodyTooLarge = false; // the transfer was cut at the bound
};

// Initialises libcurl for the whole process once (thread-safe); every transfer calls it first.
void EnsureCurlInitialised();

} // namespace pxr9::foundation::detail
