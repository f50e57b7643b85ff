#pragma once
// Asks the broker's server-list service which servers an account logs in to. The request runs on
// a worker thread of its own; the reply text (UTF-8 XML, see ServerListReply.h) is posted to a
// window with the caller's message, wParam the caller's tag and lParam an owned std::string
// (core::TakePayload), empty when no reply came (transport failure, HTTP error, time-out). A new
// request replaces a running one, whose reply is never posted; the destructor stops and joins.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <chrono>
#include <string>
#include <thread>

namespace pxr9::login {

// The address of the service's reply for the account (the account URL-encoded as the query value).
[[nodiscard]] std::string ServerListUrl(const std::string& serviceUrl, const CString& account);

class ServerListRequest
{
public:
    explicit ServerListRequest(std::chrono::milliseconds timeout = std::chrono::milliseconds(15000))
        : m_timeout(timeout)
    {
    }

    void Start(const std::string& serviceUrl, const CString& account, HWND window, UINT message, WPARAM tag);

private:
    std::chrono::milliseconds m_timeout;
    std::jthread m_worker;
};

} // namespace pxr9::login
