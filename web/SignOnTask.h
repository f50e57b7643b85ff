#pragma once
// SignOnTask: the web report window's requests of the sign-on, one at a time on the task's worker
// (a new request stops the running one; the worker is joined when the task goes). Each is a POST of
// a form body with a time-out, certificate and host checks and a cap on the reply's size; its end
// comes back to the window as WM_HTTP_TASK_REPLY: wParam kHttpTaskReplied with the reply text, or
// kHttpTaskFailed (transfer failed, timed out, not 2xx, empty or too large), lParam an owned
// foundation::HttpTaskResult carrying the request's code. Nothing is logged but the outcome.

#include "foundation/HttpTask.h"

#include <chrono>
#include <string>
#include <thread>

namespace pxr9::web {

class SignOnTask final
{
public:
    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

    explicit SignOnTask(std::chrono::milliseconds timeout) : m_timeout(timeout) {}
    ~SignOnTask() = default; // stops and joins the worker
    SignOnTask(const SignOnTask&) = delete;
    SignOnTask& operator=(const SignOnTask&) = delete;

    void Post(const std::string& url, std::string body, int code, HWND window);

private:
    std::chrono::milliseconds m_timeout;
    std::jthread m_worker;
};

} // namespace pxr9::web
