/*
 * Builds the login request, sends it and keeps the session that comes back. RequestSessionId does
 * this on the calling thread, while CLoginApiClient sends from a worker that touches no session
 * field and hands the reply text to the window. OnLoginApiReply then parses it and notes the local
 * time, from which the validity checks measure the session's age.
 */
#include "web/LoginApiClient.h"

#include "foundation/JsonParse.h"
#include "foundation/RunLog.h"
#include "foundation/WebCall.h"
#include "login/CentreRequest.h"
#include "platform/core/Clock.h"

#include <json/value.h>

#include <algorithm>
#include <memory>

namespace pxr9::web {
namespace {

// A missing key reads as null, which is not a string, so the field keeps its earlier value; a
// value of another type is passed over in the same way.
void TakeString(const Json::Value& root, const char* key, std::string& field)
{
    if (root[key].isString())
        field = root[key].asString();
}

void TakeInteger(const Json::Value& root, const char* key, std::int64_t& field)
{
    if (root[key].isInt64())
        field = root[key].asInt64();
}

foundation::WebCallResult CallLoginApi(const std::string& url, std::chrono::milliseconds timeout, std::stop_token stop)
{
    foundation::WebCallOptions options;
    options.timeout = timeout;
    options.stop = std::move(stop);
    foundation::WebCallResult call = foundation::WebCall(url, options);
    // The address carries the encrypted credentials: only the result goes to the log.
    WriteRunLog(3, L"LoginApi ret=%d, len=%d", call.FailureCode(), static_cast<int>(call.body.size()));
    return call;
}

} // namespace

std::string LoginApiParam(const LoginApiCredentials& credentials, std::int64_t nowSeconds)
{
    using login::CentreValue;
    // The values that come from the user are URL-encoded so that an '&' or '=' inside one cannot
    // start another parameter.
    return "userId=" + CentreValue(credentials.userId) + "&password=" + CentreValue(credentials.password) +
           "&lang=" + (credentials.languageId == 0 ? "zh_CN" : "zh_TW") +
           "&userType=" + (credentials.demo ? "demo" : "real") + "&companyId=" + CentreValue(credentials.companyId) +
           "&platTypeKey=pxtc&timeStamp=" + std::to_string(nowSeconds) + "000";
}

std::string LoginApiUrl(const std::string& redirectUrl, const std::string& apiUser, const std::string& keyFile,
                        const std::string& param)
{
    return login::LoginApiAddress(redirectUrl, apiUser, keyFile, param);
}

void ParseLoginApiReply(std::string_view reply, LoginApiResult& result)
{
    // Set before parsing, so each early return below leaves the result marked as failed.
    result.ok = 0;
    Json::Value root;
    // The object check must come before the lookup of "code", because JsonCpp does not allow a
    // lookup by name on an array or a plain value.
    if (!ParseJson(reply, root) || !root.isObject() || !root["code"].isString() || root["code"].asString() != "success")
        return;
    result.ok = 1;
    TakeString(root, "sid", result.sid);
    TakeString(root, "token", result.token);
    TakeString(root, "userId", result.userId);
    TakeString(root, "mobilePhone", result.mobilePhone);
    TakeInteger(root, "expireTime", result.expireTime);
    TakeInteger(root, "systemTime", result.systemTime);
    TakeInteger(root, "pxr9CustomerId", result.pxr9CustomerId);
}

bool IsSessionReusable(const LoginApiResult& result, std::int64_t elapsedMs)
{
    // With systemTime 1000000 and expireTime 1060000, an elapsed time of 58999 still passes, while
    // 59000 does not: the last second counts as expired.
    return result.ok == 1 && result.systemTime + elapsedMs < result.expireTime - 1000;
}

std::string RequestSessionId(const std::string& url, std::chrono::milliseconds timeout, std::stop_token stop)
{
    if (url.empty())
        return {};
    const foundation::WebCallResult call = CallLoginApi(url, timeout, std::move(stop));
    // Starts with ok 0, so a failed call falls through to the empty return.
    LoginApiResult result;
    if (call.Ok())
        ParseLoginApiReply(call.body, result);
    return result.ok == 1 ? result.sid : std::string();
}

void CLoginApiClient::LoginApi(const std::string& url, int kind)
{
    if (url.empty())
        return;
    // Copied so that the worker reads no member the UI thread may change meanwhile.
    const HWND window = m_window;
    const std::chrono::milliseconds timeout = m_timeout;
    // The new worker is already running when the assignment stops and joins the earlier one of
    // this kind, so the caller may wait here for that one to end.
    m_workers[kind] = std::jthread([url, window, timeout, kind](const std::stop_token& stop) {
        foundation::WebCallResult call = CallLoginApi(url, timeout, stop);
        // A cancelled request posts nothing, not even the empty reply.
        if (stop.stop_requested())
            return;
        // A failed or empty transfer brings no reply text (lParam 0): no result, the next portfolio
        // write asks again.
        if (!call.Ok() || call.body.empty()) {
            PostMessage(window, WM_LOGINAPI_REPLY, static_cast<WPARAM>(kind), 0);
            return;
        }
        core::PostPayload(window, WM_LOGINAPI_REPLY, static_cast<WPARAM>(kind),
                          std::make_unique<std::string>(std::move(call.body)));
    });
}

bool CLoginApiClient::EnsureSession(const std::string& url, int kind)
{
    if (IsSessionValid()) {
        PostMessage(m_window, WM_LOGINAPI_RESULT, static_cast<WPARAM>(kind), 1);
        return true;
    }
    // With an empty address nothing starts and no message follows, though the return value is
    // false as for a started request.
    LoginApi(url, kind);
    return false;
}

bool CLoginApiClient::IsSessionValid() const
{
    // Only the difference of two local readings is used, so the local clock and the service's
    // clock need not agree.
    return IsSessionReusable(m_result, core::NowMs() - m_lastSuccessMs);
}

std::int64_t CLoginApiClient::RemainingMs() const
{
    if (m_result.ok != 1)
        return 0;
    // The one-second margin of IsSessionReusable is not taken off: with 800 ms left this returns
    // 800 although IsSessionValid is already false.
    return std::max<std::int64_t>(0, m_result.expireTime - m_result.systemTime - (core::NowMs() - m_lastSuccessMs));
}

void CLoginApiClient::Reset()
{
    m_result = {};
    m_lastSuccessMs = 0;
}

void CLoginApiClient::OnLoginApiReply(int kind, const std::string& reply)
{
    ParseLoginApiReply(reply, m_result);
    // A failed reply keeps the old time and fields, but its ok of 0 is enough to make the session
    // invalid.
    if (m_result.ok == 1)
        m_lastSuccessMs = core::NowMs();
    PostMessage(m_window, WM_LOGINAPI_RESULT, static_cast<WPARAM>(kind), m_result.ok);
}

} // namespace pxr9::web
