#pragma once
// An asynchronous HTTP request that a window starts and whose result comes back to that window as
// a message. Each start copies the request into a worker thread of its own, so a new request never
// changes a running one; a new start with the same message parameter supersedes the earlier
// requests of that parameter, which are aborted and neither write their file nor report. Every
// transfer is bounded by a time-out and a reply size (SetLimits; kDefaultLimits unless set): a
// longer reply is refused with a run-log line. The task owns its threads: destroying it aborts
// running transfers and joins them, so no thread outlives the task.
//
// Result: WM_DOWNLOAD_DONE posted to the window from the worker thread, wParam one of the
// HttpTaskOutcome values, lParam an owned pxr9::foundation::HttpTaskResult (take it with
// pxr9::core::TakePayload<HttpTaskResult>). A window that is gone gets nothing and the payload is
// freed by the message system.

#include "foundation/PostJson.h"
#include "platform/core/CString.h"
#include "platform/core/Messages.h"

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

// Posted by a CHttpTask's worker thread to the window that started the request; see above.
inline constexpr UINT WM_DOWNLOAD_DONE = WM_USER + 200;

namespace pxr9::foundation {

enum HttpTaskOutcome : WPARAM
{
    kHttpTaskFailed = 0,  // the transfer failed, brought nothing, or the reply could not be saved
    kHttpTaskSaved = 1,   // the reply was saved into the target file
    kHttpTaskReplied = 2, // the reply is in the result's `reply` (save flag clear)
};

struct HttpTaskResult
{
    int param = 0;     // the message parameter given at the start, unchanged
    std::string reply; // the reply bytes for kHttpTaskReplied; empty otherwise
};

} // namespace pxr9::foundation

class CHttpTask
{
public:
    CHttpTask();
    ~CHttpTask();
    CHttpTask(const CHttpTask&) = delete;
    CHttpTask& operator=(const CHttpTask&) = delete;

    // A plain GET of the URL (the body is never sent).
    void StartDownload(const CString& url, const CString& targetFile, int param, HWND wnd);
    // A GET (post 0) or a POST of the body kept from the previous request (empty on a new task).
    void StartPostJson(const CString& url, const CString& targetFile, int param, int post, HWND wnd);
    // A GET by the address: a plain "http://" address through StartDownload, any other (https)
    // through StartPostJson without a body.
    void StartGet(const CString& url, const CString& targetFile, int param, HWND wnd);
    // A POST of the body.
    void StartPostJsonWithBody(const CString& url, const CString& targetFile, int param, const CString& body, HWND wnd);

    // 1 (the default): save replies into the target file; 0: hand them to the window.
    void SetSaveFlag(int save) { m_save = save; }
    static constexpr TransferLimits kDefaultLimits{std::chrono::milliseconds(60000), 8u << 20};
    // Bounds of the later transfers of every variant.
    void SetLimits(const TransferLimits& limits) { m_limits = limits; }

private:
    // What one worker thread works on: a copy of the task's fields at the start.
    struct Request
    {
        CString url;
        CString body;
        int post = 0;
        CString targetFile;
        int param = 0;
        HWND wnd = nullptr;
        int save = 1;
        TransferLimits limits;
    };
    enum class Transfer
    {
        Download,
        PostJson,
    };
    struct Job;

    void SetTarget(const CString& url, const CString& targetFile, int param, HWND wnd);
    void Start(Transfer transfer);
    void JoinFinishedJobs();
    void StopRequestsOf(int param);
    static void DownloadToFile(const Request& request, std::stop_token stop);
    static void PostJsonAndReply(const Request& request, std::stop_token stop);

    CString m_url;
    CString m_body;
    int m_post = 0;
    CString m_targetFile;
    int m_param = 0;
    HWND m_wnd = nullptr;
    int m_save = 1;
    TransferLimits m_limits = kDefaultLimits;
    std::vector<std::unique_ptr<Job>> m_jobs; // running and finished-but-not-joined requests
};
