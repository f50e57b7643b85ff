/*
 * Runs web requests on worker threads and reports each outcome to a window as a WM_DOWNLOAD_DONE
 * payload. The Start methods store the request in members; Start then copies them into a Request
 * and gives it to a new Job. The worker downloads or posts, and DeliverReply saves the reply or
 * passes it on. A new request stops earlier ones with the same param, and stopped requests report
 * nothing, so the workers check the stop token before posting.
 */
#include "foundation/HttpTask.h"

#include "foundation/HttpDownload.h"
#include "foundation/PostJson.h"
#include "foundation/TextConvert.h"
#include "platform/core/Thread.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

using pxr9::foundation::HttpTaskResult;

// The thread is declared last and therefore destroyed first: it is joined while the finished flag,
// which the worker sets at its end, still exists.
struct CHttpTask::Job
{
    int param = 0;
    std::atomic<bool> finished{false};
    pxr9::core::WorkerThread thread;
};

namespace {

// Writes the bytes into the file (created or truncated); false when any step fails.
bool WriteWholeFile(const CString& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.ToUtf8().c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // errors of the final flush.
    return std::fclose(file) == 0 && written;
}

// The param travels with the result, so the window can tell which request it answers.
void PostOutcome(HWND wnd, WPARAM outcome, int param, std::string reply = {})
{
    auto result = std::make_unique<HttpTaskResult>();
    result->param = param;
    result->reply = std::move(reply);
    pxr9::core::PostPayload(wnd, WM_DOWNLOAD_DONE, outcome, std::move(result));
}

// Hands a reply over: saved into the target file or passed to the window; a request stopped by
// then (superseded, or its task destroyed) hands over nothing.
void DeliverReply(HWND wnd, int param, int save, const CString& targetFile, std::string reply,
                  const std::stop_token& stop)
{
    using namespace pxr9::foundation;
    if (stop.stop_requested())
        return;
    if (save) {
        PostOutcome(wnd, WriteWholeFile(targetFile, reply) ? kHttpTaskSaved : kHttpTaskFailed, param);
        return;
    }
    // Decided before the reply is moved away. An empty reply counts as failed only when passed to
    // the window; the save branch above stores it as an empty file.
    const WPARAM outcome = reply.empty() ? kHttpTaskFailed : kHttpTaskReplied;
    PostOutcome(wnd, outcome, param, std::move(reply));
}

} // namespace

// Defaulted here because destroying the list's unique_ptr elements needs the complete Job type.
CHttpTask::CHttpTask() = default;

CHttpTask::~CHttpTask() = default; // each Job's WorkerThread stops and joins its transfer

void CHttpTask::StartDownload(const CString& url, const CString& targetFile, int param, HWND wnd)
{
    SetTarget(url, targetFile, param, wnd);
    m_post = 0;
    Start(Transfer::Download);
}

// Sends whatever m_body holds at the time of the call.
void CHttpTask::StartPostJson(const CString& url, const CString& targetFile, int param, int post, HWND wnd)
{
    SetTarget(url, targetFile, param, wnd);
    m_post = post;
    Start(Transfer::PostJson);
}

void CHttpTask::StartGet(const CString& url, const CString& targetFile, int param, HWND wnd)
{
    if (std::wstring_view(url.GetString()).starts_with(L"http://")) {
        StartDownload(url, targetFile, param, wnd);
        return;
    }
    // A body left by an earlier StartPostJsonWithBody would otherwise go out with this request.
    m_body.Empty();
    StartPostJson(url, targetFile, param, 0, wnd);
}

void CHttpTask::StartPostJsonWithBody(const CString& url, const CString& targetFile, int param, const CString& body,
                                      HWND wnd)
{
    SetTarget(url, targetFile, param, wnd);
    m_body = body;
    m_post = 1;
    Start(Transfer::PostJson);
}

void CHttpTask::SetTarget(const CString& url, const CString& targetFile, int param, HWND wnd)
{
    m_url = url;
    m_targetFile = targetFile;
    m_param = param;
    m_wnd = wnd;
}

// Cleans up finished jobs, stops those this request supersedes, and only then starts the new one,
// so the stop cannot hit the new job.
void CHttpTask::Start(Transfer transfer)
{
    JoinFinishedJobs();
    StopRequestsOf(m_param);
    // A copy of its own for the worker, so a later Start method can overwrite the members while
    // this transfer is still running.
    const Request request{m_url, m_body, m_post, m_targetFile, m_param, m_wnd, m_save, m_limits};
    auto job = std::make_unique<Job>();
    job->param = m_param;
    // The Job stays at the same heap address when its unique_ptr moves into m_jobs, so the worker
    // may keep this pointer.
    Job* const running = job.get();
    job->thread.Start(
        [request, transfer, running](std::stop_token stop) {
            if (transfer == Transfer::Download)
                DownloadToFile(request, stop);
            else
                PostJsonAndReply(request, stop);
            // Set as the worker's last step, after the outcome has been posted, so that
            // JoinFinishedJobs has next to nothing to wait for.
            running->finished = true;
        },
        "http-task");
    m_jobs.push_back(std::move(job));
}

void CHttpTask::JoinFinishedJobs()
{
    // Erasing a Job joins its thread; jobs still running are kept, as joining them would block the
    // caller for the rest of their transfer.
    std::erase_if(m_jobs, [](const std::unique_ptr<Job>& job) { return job->finished.load(); });
}

// Only asks the jobs to stop and does not wait. They stay in m_jobs until they finish and a later
// Start removes them.
void CHttpTask::StopRequestsOf(int param)
{
    for (const std::unique_ptr<Job>& job : m_jobs) {
        if (job->param == param)
            job->thread.RequestStop();
    }
}

void CHttpTask::DownloadToFile(const Request& request, std::stop_token stop)
{
    std::optional<std::string> data =
        pxr9::foundation::DownloadToMemory(CStringToAnsi(request.url), stop, request.limits);
    // A stopped transfer comes back without data; without this check a superseded request would be
    // reported as failed.
    if (stop.stop_requested())
        return;
    if (!data || data->empty()) {
        PostOutcome(request.wnd, pxr9::foundation::kHttpTaskFailed, request.param);
        return;
    }
    DeliverReply(request.wnd, request.param, request.save, request.targetFile, std::move(*data), stop);
}

void CHttpTask::PostJsonAndReply(const Request& request, std::stop_token stop)
{
    // The converted texts are kept in locals because the call below takes raw pointers into them.
    const std::string url = CStringToAnsi(request.url);
    const std::string body = CStringToAnsi(request.body);
    std::string reply;
    int replyLength = 0;
    // Only a success is an answer: an error page (404, 500, ...) goes to no caller.
    const int result = PostJsonForSuccess(nullptr, url.c_str(), body.c_str(), reply, replyLength, request.post, 1, stop,
                                          request.limits);
    if (stop.stop_requested())
        return;
    if (result != 0) {
        PostOutcome(request.wnd, pxr9::foundation::kHttpTaskFailed, request.param);
        return;
    }
    reply.resize(std::strlen(reply.c_str())); // the reply text ends at its first zero byte
    DeliverReply(request.wnd, request.param, request.save, request.targetFile, std::move(reply), stop);
}
