#pragma once
// CLoginApiClient: trades the terminal's account and password for a web session of the login API
// ("<redirect>/loginApi?apiUser=<user>&param=<RSA-encrypted, Base64, URL-encoded parameters>").
// Each kind of request runs on its own worker (one in flight per kind: a new one cancels the previous
// of its kind, never another kind's, so an upload's request leaves the login's read-back running;
// joined at destruction) with a time-out, and posts WM_LOGINAPI_REPLY with the reply text (none when the
// transfer failed or brought nothing) to the client's window. The window's handler calls OnLoginApiReply on the UI
// thread, which keeps the session and posts WM_LOGINAPI_RESULT, so the session fields are written on the UI thread
// only. The sid and token are never logged.

#include "login/WebSessionLink.h"
#include "platform/core/CString.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

namespace pxr9::web {

struct LoginApiResult
{
    std::int64_t systemTime = 0; // the service's clock at the reply, ms
    std::int64_t expireTime = 0; // end of the session on the service's clock, ms
    int ok = 0;
    std::int64_t pxr9CustomerId = 0;
    std::string token;
    std::string sid;
    std::string userId;
    std::string mobilePhone;
};

struct LoginApiCredentials
{
    std::string userId;
    std::string password;
    int languageId = 0; // 0 simplified Chinese ("zh_CN"); any other "zh_TW"
    bool demo = false;
    std::string companyId;
};

// The parameter text before encryption; the values are URL-encoded.
[[nodiscard]] std::string LoginApiParam(const LoginApiCredentials& credentials, std::int64_t nowSeconds);
// The request address, or empty when the parameter cannot be encrypted (no usable key).
[[nodiscard]] std::string LoginApiUrl(const std::string& redirectUrl, const std::string& apiUser,
                                      const std::string& keyFile, const std::string& param);

// Reads a reply into `result`: ok 1 with the fields a "success" reply carries (a field it lacks
// keeps its value), ok 0 otherwise (the session fields keep theirs).
void ParseLoginApiReply(std::string_view reply, LoginApiResult& result);
// The session may be used again: ok, and systemTime + elapsed < expireTime - 1000.
[[nodiscard]] bool IsSessionReusable(const LoginApiResult& result, std::int64_t elapsedMs);
// Asks the login API at the address (LoginApiUrl) for a session on the calling thread; its sid, or
// empty when the transfer failed or the service refused.
[[nodiscard]] std::string RequestSessionId(const std::string& url, std::chrono::milliseconds timeout,
                                           std::stop_token stop = {});

class CLoginApiClient final
{
public:
    static constexpr int kKindSession = 2;

    CLoginApiClient() = default;
    ~CLoginApiClient() = default; // the worker stops its request and joins
    CLoginApiClient(const CLoginApiClient&) = delete;
    CLoginApiClient& operator=(const CLoginApiClient&) = delete;

    void SetWindow(HWND window) { m_window = window; }
    void SetTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Starts the request to the address (LoginApiUrl); its result carries the kind.
    void LoginApi(const std::string& url, int kind = kKindSession);
    // Posts WM_LOGINAPI_RESULT (kind, 1) at once while the session can be reused, else requests a
    // new one; true when the session was reused.
    bool EnsureSession(const std::string& url, int kind = kKindSession);
    // Whether the session may still be used now.
    [[nodiscard]] bool IsSessionValid() const;
    // Milliseconds the session stays valid (0 without one).
    [[nodiscard]] std::int64_t RemainingMs() const;
    // Forgets the session (a refused one, or another account's): the next use asks again.
    void Reset();
    // Stops the requests in flight and waits for their workers: it posts no reply from then on.
    void Cancel() { m_workers.clear(); }
    // The handler of WM_LOGINAPI_REPLY (UI thread): keeps the session and posts WM_LOGINAPI_RESULT.
    void OnLoginApiReply(int kind, const std::string& reply);

    [[nodiscard]] const LoginApiResult& Result() const { return m_result; }
    [[nodiscard]] bool IsLoggedIn() const { return m_result.ok == 1; }

private:
    HWND m_window = nullptr;
    std::chrono::milliseconds m_timeout{15000};
    LoginApiResult m_result;
    std::int64_t m_lastSuccessMs = 0;      // platform clock (NowMs) of the last success
    std::map<int, std::jthread> m_workers; // by kind
};

} // namespace pxr9::web
