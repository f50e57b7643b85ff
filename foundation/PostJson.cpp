/*
 * Builds libcurl requests from header lines, a URL and an optional body, and hands back the reply
 * body. PostJson and PostJsonForSuccess both go through SendJson, which chooses the header lines,
 * runs CurlPost and then decides whether the HTTP status counts as failure. Nothing is shared
 * between calls except the cookie file in the program folder.
 */
#include "foundation/PostJson.h"

#include "foundation/CurlEasy.h"
#include "foundation/JsonParse.h"
#include "platform/core/Paths.h"
#include "platform/core/PrivateFile.h"

#include <cstring>

namespace {

constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:13.0) Gecko/20100101 Firefox/13.0.1";

bool IsJson(const char* body)
{
    // The parsed value is thrown away; only whether the parse succeeds matters.
    Json::Value ignored;
    return pxr9::ParseJson(body, ignored);
}

// A header line names its field before a colon; anything else (callers used to pass the URL) would
// go out as a malformed line, so it is not sent.
bool IsHeaderLine(const char* line)
{
    const char* colon = std::strchr(line, ':');
    return colon && colon != line;
}

} // namespace

int CurlPost(const std::vector<std::string>& headers, const char* url, const char* body, std::string& reply, int post,
             int cookieMode, std::stop_token stop, long* status, const TransferLimits& limits)
{
    pxr9::foundation::detail::CurlEasy curl(std::move(stop));
    if (!curl.IsValid() || !url)
        return CURLE_FAILED_INIT;
    CURL* handle = curl.Handle();
    curl.SetLimits(limits.timeout, limits.maxReplyBytes);
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    const CString cookiePath = GetAppDir() + L"cookie.txt";
    // The jar holds session cookies: readable by the user only. libcurl keeps the bits of the file
    // it replaces.
    if (cookieMode == 1)
        pxr9::core::KeepFilePrivate(cookiePath);
    const std::string cookieFile = cookiePath.ToUtf8();
    // COOKIEFILE switches on cookie handling and reads the file without writing it back. COOKIEJAR
    // names the file written when the handle is cleaned up, so in mode 1 the cookies reach the
    // disk only as this function returns.
    curl_easy_setopt(handle, cookieMode == 1 ? CURLOPT_COOKIEJAR : CURLOPT_COOKIEFILE, cookieFile.c_str());
    if (!headers.empty())
        curl.SetHeaders(headers);
    if (post) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // COPYPOSTFIELDS makes libcurl keep its own copy, and with no size set here the body ends
        // at its first zero byte. A null body is sent as an empty one.
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, body ? body : "");
    }
    const CURLcode result = curl.Perform(url);
    if (result != CURLE_OK)
        return result;
    if (status)
        *status = curl.ResponseCode();
    reply = std::move(curl.Body());
    return CURLE_OK;
}

namespace {

enum class StatusCheck
{
    AnyStatus,
    SuccessOnly,
};

int SendJson(const char* headerLine, const char* url, const char* body, std::string& reply, int& replyLength, int post,
             int cookieMode, std::stop_token stop, StatusCheck check, const TransferLimits& limits = {})
{
    std::vector<std::string> headers;
    if (headerLine && IsHeaderLine(headerLine))
        headers.emplace_back(headerLine);
    // The type follows from the body's content, not from the method, so a GET given a JSON body
    // carries the header too.
    if (body && IsJson(body))
        headers.emplace_back("Content-Type: application/json");
    std::string received;
    long status = 0;
    int result = CurlPost(headers, url, body, received, post, cookieMode, std::move(stop), &status, limits);
    // A completed transfer with status 404 is CURLE_OK up to here and becomes an error only for
    // SuccessOnly; 204 passes.
    if (result == CURLE_OK && check == StatusCheck::SuccessOnly && (status < 200 || status > 299))
        result = CURLE_HTTP_RETURNED_ERROR;
    // The caller's outputs are assigned only here, which keeps them untouched on every failure.
    if (result == CURLE_OK) {
        reply = std::move(received);
        replyLength = static_cast<int>(reply.size());
    }
    return result;
}

} // namespace

int PostJson(const char* headerLine, const char* url, const char* body, std::string& reply, int& replyLength, int post,
             int cookieMode, std::stop_token stop)
{
    return SendJson(headerLine, url, body, reply, replyLength, post, cookieMode, std::move(stop),
                    StatusCheck::AnyStatus);
}

int PostJsonForSuccess(const char* headerLine, const char* url, const char* body, std::string& reply, int& replyLength,
                       int post, int cookieMode, std::stop_token stop, const TransferLimits& limits)
{
    return SendJson(headerLine, url, body, reply, replyLength, post, cookieMode, std::move(stop),
                    StatusCheck::SuccessOnly, limits);
}
