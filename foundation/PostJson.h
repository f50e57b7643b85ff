#pragma once
// Synchronous HTTP(S) requests through libcurl for the web-service clients, which call them on their
// own worker threads. Every call makes its own handle, so calls may run on many threads at once.
// Certificates and host names are always verified (see HttpTrust.h). Replies are never logged.

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

// Bounds of one transfer; 0 leaves a bound off.
struct TransferLimits
{
    std::chrono::milliseconds timeout{0}; // for the connection and for the whole transfer
    std::size_t maxReplyBytes = 0;        // a longer reply fails with CURLE_FILESIZE_EXCEEDED
};

// Sends a GET (post 0) or a POST of `body` (post 1) and returns 0 on success with the reply body in
// `reply` and its length in `replyLength`, or libcurl's error code (both outputs untouched).
// `headerLine` (may be null) goes first among the header lines when it is a "Name: value" line; a
// body that parses as JSON adds "Content-Type: application/json". Cookie mode 1 keeps cookies in
// <program folder>cookie.txt (written when the transfer ends); 0 only reads them from there. A stop
// request on `stop` aborts the transfer.
int PostJson(const char* headerLine, const char* url, const char* body, std::string& reply, int& replyLength, int post,
             int cookieMode, std::stop_token stop = {});

// As PostJson, for callers that take the reply as the service's answer: a reply whose HTTP status is
// not a success (2xx) is an error page, not an answer, and fails with CURLE_HTTP_RETURNED_ERROR
// (both outputs untouched).
int PostJsonForSuccess(const char* headerLine, const char* url, const char* body, std::string& reply, int& replyLength,
                       int post, int cookieMode, std::stop_token stop = {}, const TransferLimits& limits = {});

// The transfer itself with prepared header lines; same arguments and result as PostJson. The HTTP
// status of a completed transfer goes into `status` when it is not null.
int CurlPost(const std::vector<std::string>& headers, const char* url, const char* body, std::string& reply, int post,
             int cookieMode, std::stop_token stop = {}, long* status = nullptr, const TransferLimits& limits = {});
