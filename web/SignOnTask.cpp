/*
 * Runs one form POST on a worker and hands its outcome to a window. The worker copies the time-out
 * and takes over the body, so it needs nothing from the task while it runs; a later Post stops and
 * joins it first.
 */
#include "web/SignOnTask.h"

#include "foundation/RunLog.h"
#include "foundation/WebCall.h"

namespace pxr9::web {

void SignOnTask::Post(const std::string& url, std::string body, int code, HWND window)
{
    m_worker = std::jthread([url, body = std::move(body), code, window, timeout = m_timeout](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.post = true;
        options.body = body;
        options.timeout = timeout;
        options.maxReplyBytes = kMaxReplyBytes;
        options.stop = stop;
        foundation::WebCallResult call = foundation::WebCall(url, options);
        WriteRunLog(3, L"[GenerateUrl] step %d ret=%d, len=%d", code, call.FailureCode(),
                    static_cast<int>(call.body.size()));
        // A superseded request is logged but posts no reply.
        if (stop.stop_requested())
            return;
        auto result = std::make_unique<foundation::HttpTaskResult>();
        result->param = code;
        // An empty body counts as a failure even after a good transfer; the result then carries
        // only the request's code.
        const bool replied = call.Ok() && !call.body.empty();
        if (replied)
            result->reply = std::move(call.body);
        core::PostPayload(window, WM_HTTP_TASK_REPLY,
                          replied ? foundation::kHttpTaskReplied : foundation::kHttpTaskFailed, std::move(result));
    });
}

} // namespace pxr9::web
