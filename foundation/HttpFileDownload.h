#pragma once
// A GET whose reply body streams into a file, for downloads too large to hold in memory (update
// packages). Same session rules as the other HTTP helpers: certificate and host checks on, the CA
// file of HttpTrust, redirects followed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

namespace pxr9::foundation {

struct FileDownloadResult
{
    enum class Outcome
    {
        Stored,          // a 200 reply, every announced byte written
        HttpStatus,      // the server answered with another status (httpStatus)
        FileNotWritable, // the target file could not be created or written
        ShortBody,       // the connection ended before the announced length arrived
        NetworkError,    // no answer (refused, TLS failure, time-out) or cancelled
    };
    Outcome outcome = Outcome::NetworkError;
    long httpStatus = 0;
    std::int64_t bytesWritten = 0;
    // libcurl's description of a network error; empty otherwise.
    std::string detail;

    [[nodiscard]] bool Succeeded() const { return outcome == Outcome::Stored; }
};

// Called on the downloading thread after each chunk: the announced total (-1 when the reply has
// no length) and the bytes written so far.
using DownloadProgress = std::function<void(std::int64_t total, std::int64_t done)>;

// Downloads url into path (created or truncated). A "407 proxy authentication required" answer is
// tried once more with empty proxy credentials. A reply without a length is stored until the
// connection ends. Connects time out after connectTimeoutMs; a stop request aborts (NetworkError).
// On any failure the partial file is removed.
[[nodiscard]] FileDownloadResult DownloadToFile(const std::string& url, const std::filesystem::path& path,
                                                const DownloadProgress& progress, std::stop_token stop = {},
                                                long connectTimeoutMs = 15000);

struct DownloadSizeResult
{
    // Stored: the server answered 200; the other outcomes as for a download.
    FileDownloadResult::Outcome outcome = FileDownloadResult::Outcome::NetworkError;
    long httpStatus = 0;
    // The announced length of a 200 answer; -1 when the server announced none.
    std::int64_t length = -1;
};

// Asks for the length of the download at url without fetching it (a HEAD request), with the same
// session rules, proxy-authentication retry, time-out and stop as DownloadToFile.
[[nodiscard]] DownloadSizeResult QueryDownloadSize(const std::string& url, std::stop_token stop = {},
                                                   long connectTimeoutMs = 15000);

} // namespace pxr9::foundation
