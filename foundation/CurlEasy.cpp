/*
 * Wraps one libcurl handle whose callbacks do the checking while Perform runs. The constructor
 * sets the options that stay for the handle's life, SetHeaders and SetLimits adjust the next
 * transfers, and Perform blocks until libcurl has finished. During it RequireSubjectAltName can
 * refuse a connection, AppendBody fills m_body up to the bound, and CheckStop polls the stop
 * token. The callbacks are static because libcurl is a C library; AppendBody and CheckStop get the
 * object back through their data pointer, so it must stay at one address.
 */
#include "foundation/CurlEasy.h"

#include "foundation/HttpTrust.h"
#include "foundation/RunLog.h"
#include "platform/net/TlsHostCheck.h"

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace pxr9::foundation::detail {

void EnsureCurlInitialised()
{
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait until it is done.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_ALL);
    (void)initialised;
}

CurlEasy::CurlEasy(std::stop_token stop) : m_stop(std::move(stop))
{
    EnsureCurlInitialised();
    m_handle = curl_easy_init();
    if (!m_handle)
        return;
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_handle, CURLOPT_SSL_CTX_FUNCTION, &CurlEasy::RequireSubjectAltName);
    if (const std::string caFile = GetHttpCaFile(); !caFile.empty())
        curl_easy_setopt(m_handle, CURLOPT_CAINFO, caFile.c_str()); // libcurl copies the text
    curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L); // worker threads: no SIGALRM for DNS time-outs
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &CurlEasy::AppendBody);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this);
    // libcurl calls the progress function only when NOPROGRESS is 0, so a token that can never be
    // triggered costs no callbacks.
    if (m_stop.stop_possible()) {
        curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &CurlEasy::CheckStop);
        curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
    }
}

CURLcode CurlEasy::RequireSubjectAltName(CURL* handle, void* sslContext, void*)
{
    // The URL being fetched: a followed redirect has replaced the first one by now.
    const char* url = nullptr;
    // Whenever the host can't be determined, the callback returns an error and the connection
    // fails, rather than going on without the name check. The URL text belongs to the handle and
    // is not freed here.
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || url == nullptr)
        return CURLE_SSL_CERTPROBLEM;
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), &curl_url_cleanup);
    char* host = nullptr;
    if (!parts || curl_url_set(parts.get(), CURLUPART_URL, url, 0) != CURLUE_OK ||
        curl_url_get(parts.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return CURLE_SSL_CERTPROBLEM;
    std::string name(host);
    curl_free(host);
    // The URL parser keeps the brackets of an IPv6 host, while the name to match is the bare
    // address: "[::1]" becomes "::1".
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2); // an IPv6 address
    auto* context = static_cast<SSL_CTX*>(sslContext);
    return net::RequireHostInSubjectAltName(SSL_CTX_get0_param(context), name) ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

CurlEasy::~CurlEasy()
{
    // The handle goes before the header list, because libcurl keeps only a pointer to that list.
    if (m_handle)
        curl_easy_cleanup(m_handle); // writes the cookie jar, when one is set
    curl_slist_free_all(m_headers);
}

void CurlEasy::SetHeaders(const std::vector<std::string>& lines)
{
    curl_slist_free_all(m_headers);
    m_headers = nullptr;
    for (const std::string& line : lines) {
        // A failed append returns null and leaves the old list intact; assigning the result
        // straight to m_headers would lose that list.
        curl_slist* appended = curl_slist_append(m_headers, line.c_str());
        if (!appended)
            break;
        m_headers = appended;
    }
    // Replaces the pointer to the list freed above, so no transfer may run on this handle between
    // the two steps.
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers);
}

void CurlEasy::SetLimits(std::chrono::milliseconds timeout, std::size_t maxBodyBytes)
{
    if (timeout.count() > 0) {
        curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    }
    // Zero keeps the bound already in force, which is the default unless an earlier call changed
    // it.
    if (maxBodyBytes > 0)
        m_maxBodyBytes = maxBodyBytes;
    // A declared length over the bound is refused before any of the body comes.
    curl_easy_setopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBodyBytes));
}

CURLcode CurlEasy::Perform(const std::string& url)
{
    m_body.clear();
    m_bodyTooLarge = false;
    curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());
    const CURLcode result = curl_easy_perform(m_handle);
    // An oversized reply ends in two ways: libcurl refuses a declared length itself, while a cut
    // by AppendBody comes back as a write error. The flag turns the second into the same result
    // code.
    if (m_bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        m_body.clear();
        // The address may carry a session id: only the bound is logged.
        WriteRunLog(1, L"A web reply larger than %lld bytes was refused.", static_cast<long long>(m_maxBodyBytes));
        return CURLE_FILESIZE_EXCEEDED;
    }
    return result;
}

long CurlEasy::ResponseCode() const
{
    long code = 0;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

std::size_t CurlEasy::AppendBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& curl = *static_cast<CurlEasy*>(self);
    const std::size_t bytes = size * count;
    // Subtracting avoids the overflow that adding the sizes could cause. With a bound of 10 and 8
    // bytes held, 2 more are accepted and 3 end the transfer.
    if (bytes > curl.m_maxBodyBytes - curl.m_body.size()) {
        curl.m_bodyTooLarge = true;
        return 0; // anything but `bytes` ends the transfer
    }
    curl.m_body.append(data, bytes);
    return bytes;
}

int CurlEasy::CheckStop(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<CurlEasy*>(self)->m_stop.stop_requested() ? 1 : 0;
}

} // namespace pxr9::foundation::detail
