/*
 * Performs one blocking HTTP request per call on a CurlEasy of its own and returns the transport
 * code, status and body together. The calls have only the cookie jar in common, a libcurl share
 * whose callbacks lock one mutex, so calls on several threads can use it at once.
 */
#include "foundation/WebCall.h"

#include "foundation/CurlEasy.h"

#include <mutex>

namespace pxr9::foundation {
namespace {

// The process's cookie jar: a libcurl share of cookie data, locked across threads.
class CookieJar final
{
public:
    CookieJar()
    {
        detail::EnsureCurlInitialised();
        m_share = curl_share_init();
        if (m_share) {
            curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
            curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &CookieJar::Lock);
            curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &CookieJar::Unlock);
            // The callbacks get this pointer back as self, so the jar must stay at its address;
            // copying is deleted.
            curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        }
    }
    ~CookieJar()
    {
        if (m_share)
            curl_share_cleanup(m_share);
    }
    CookieJar(const CookieJar&) = delete;
    CookieJar& operator=(const CookieJar&) = delete;

    [[nodiscard]] CURLSH* Share() const { return m_share; }

private:
    static void Lock(CURL*, curl_lock_data, curl_lock_access, void* self)
    {
        static_cast<CookieJar*>(self)->m_mutex.lock();
    }
    static void Unlock(CURL*, curl_lock_data, void* self) { static_cast<CookieJar*>(self)->m_mutex.unlock(); }

    CURLSH* m_share = nullptr;
    std::mutex m_mutex;
};

CookieJar& Jar()
{
    // Built on the first call, once even when threads race for it.
    static CookieJar jar;
    return jar;
}

} // namespace

WebCallResult WebCall(const std::string& url, const WebCallOptions& options)
{
    WebCallResult result;
    detail::CurlEasy curl(options.stop);
    if (!curl.IsValid()) {
        result.transport = CURLE_FAILED_INIT;
        return result;
    }
    CURL* handle = curl.Handle();
    curl.SetLimits(options.timeout, options.maxReplyBytes);
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, ""); // the cookie engine on, nothing read from disk
    // If the share could not be created, the request still runs, with cookies of its own handle
    // only.
    if (CURLSH* share = Jar().Share())
        curl_easy_setopt(handle, CURLOPT_SHARE, share);
    if (!options.contentType.empty())
        curl.SetHeaders({"Content-Type: " + options.contentType});
    if (options.post) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // The size has to be set before the body: COPYPOSTFIELDS copies that many bytes at once,
        // so a body holding zero bytes is not cut short.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, options.body.c_str());
    }
    result.transport = curl.Perform(url);
    result.httpStatus = curl.ResponseCode();
    // A 4xx or 5xx answer keeps its body too, so callers must test Ok() before using it.
    if (result.transport == CURLE_OK)
        result.body = std::move(curl.Body());
    return result;
}

} // namespace pxr9::foundation
