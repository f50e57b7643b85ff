#pragma once
// One request of a web-service client, made on the client's worker thread: a GET, or a POST of a
// form or JSON body, with a time-out, certificate and host checks (HttpTrust.h), and the reply's
// HTTP status, so a 4xx/5xx answer is never taken for a reply. Cookies live in one in-memory jar
// shared by the process's web calls (never written to disk). The reply is never logged here.

#include <chrono>
#include <stop_token>
#include <string>

namespace pxr9::foundation {

struct WebCallOptions
{
    bool post = false;
    std::string body;        // POST only; sent as a form unless it is JSON (contentType)
    std::string contentType; // empty: libcurl's form type for a POST
    std::chrono::milliseconds timeout{15000};
    std::size_t maxReplyBytes = 8 * 1024 * 1024;
    std::stop_token stop;
};

struct WebCallResult
{
    int transport = 0;   // libcurl's code; 0 when the transfer completed
    long httpStatus = 0; // 0 when no answer came
    std::string body;

    // The transfer completed with a 2xx status.
    [[nodiscard]] bool Ok() const { return transport == 0 && httpStatus >= 200 && httpStatus < 300; }
    // A failure as one number for the run log and the user texts: the transport code, or the HTTP
    // status for a completed transfer with a non-2xx status.
    [[nodiscard]] int FailureCode() const { return transport != 0 ? transport : static_cast<int>(httpStatus); }
    // The call's return code as the request logs name it: 0 for a reply, else FailureCode.
    [[nodiscard]] int ReturnCode() const { return Ok() ? 0 : FailureCode(); }
};

[[nodiscard]] WebCallResult WebCall(const std::string& url, const WebCallOptions& options = {});

} // namespace pxr9::foundation
