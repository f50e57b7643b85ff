#pragma once
// One libcurl transfer with the options every request of the terminal shares: certificate and host
// verification on (trusting the CA file of HttpTrust when set), redirects followed, and an abort
// when the owner's stop token is triggered. Internal to the foundation library.

#include <curl/curl.h>

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace pxr9::foundation::detail {

class CurlEasy final
{
public:
    explicit CurlEasy(std::stop_token stop = {});
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    // False when libcurl could not create the handle; nothing else may be called then.
    [[nodiscard]] bool IsValid() const { return m_handle != nullptr; }
    [[nodiscard]] CURL* Handle() const { return m_handle; }

    void SetHeaders(const std::vector<std::string>& lines);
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
};

// Initialises libcurl for the whole process once (thread-safe); every transfer calls it first.
void EnsureCurlInitialised();

} // namespace pxr9::foundation::detail
