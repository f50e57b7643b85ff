/*
 * Fetches the server list on a worker thread and posts the reply text to a window. Start copies
 * the address, window, message, tag and timeout into the thread, which therefore touches no member
 * of the object.
 */
#include "login/ServerListRequest.h"

#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "foundation/WebCall.h"
#include "platform/core/Messages.h"

#include <memory>

namespace pxr9::login {

std::string ServerListUrl(const std::string& serviceUrl, const CString& account)
{
    std::string user;
    UrlEncodeUtf8(account, user);
    return serviceUrl + (serviceUrl.find('?') == std::string::npos ? "?user=" : "&user=") + user;
}

void ServerListRequest::Start(const std::string& serviceUrl, const CString& account, HWND window, UINT message,
                              WPARAM tag)
{
    const std::string url = ServerListUrl(serviceUrl, account);
    // Assigning over a running jthread requests its stop and joins it, so Start waits here until
    // the old request ends; the new thread has already been started by then.
    m_worker = std::jthread([url, window, message, tag, timeout = m_timeout](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.timeout = timeout;
        options.stop = stop;
        foundation::WebCallResult call = foundation::WebCall(url, options);
        WriteRunLog(1, L"[login]: server list request result=%d, bytes=%d", call.FailureCode(),
                    static_cast<int>(call.body.size()));
        if (stop.stop_requested())
            return;
        // The body is moved, so its size has to be logged before this line.
        auto reply = std::make_unique<std::string>(call.Ok() ? std::move(call.body) : std::string());
        core::PostPayload(window, message, tag, std::move(reply));
    });
}

} // namespace pxr9::login
