/*
 * Streams a reply body into a file, or asks only for its announced length. DownloadToFile opens
 * the target, points the curl session at a BodySink and runs the transfer, with one repeat after a
 * 407. The sink counts bytes and remembers write failures, which Classify combines with curl's
 * code and the HTTP status into one outcome. Anything but a stored reply ends with the file closed
 * and then removed.
 */
#include "foundation/HttpFileDownload.h"

#include "foundation/CurlEasy.h"

#include <cstdio>
#include <memory>

namespace pxr9::foundation {

namespace {

constexpr long kStatusOk = 200;
constexpr long kStatusProxyAuthenticationRequired = 407;

// Drops the result of fclose, which is why DownloadToFile flushes and checks before it lets the
// file go.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Streams one transfer's body into the file; only a 200 reply's body is written, so an error page
// never lands in the package file.
class BodySink final
{
public:
    // Keeps the handle, the file and a reference to the progress function without owning them; all
    // three must outlive the transfers.
    BodySink(CURL* handle, std::FILE* file, const DownloadProgress& progress)
        : m_handle(handle), m_file(file), m_progress(progress)
    {
    }

    // Prepares the sink for the repeated transfer. Rewinding does not shorten the file, but the
    // body of a 407 reply was never written, so no old bytes remain.
    void Restart()
    {
        std::rewind(m_file);
        m_written = 0;
        m_writeFailed = false;
    }
    [[nodiscard]] std::int64_t Written() const { return m_written; }
    [[nodiscard]] bool WriteFailed() const { return m_writeFailed; }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self)
    {
        return static_cast<BodySink*>(self)->Append(data, size * count);
    }

private:
    std::size_t Append(const char* data, std::size_t length)
    {
        long status = 0;
        // Asked for each chunk, because the status is unknown when the sink is built and differs
        // between the first transfer and its repeat.
        curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
        // Reporting fewer bytes than given would make curl fail with CURLE_WRITE_ERROR: a 404
        // would be classified as FileNotWritable, and a 407 would not be repeated.
        if (status != kStatusOk)
            return length; // discarded: the status decides the outcome
        if (std::fwrite(data, 1, length, m_file) != length) {
            m_writeFailed = true;
            return 0; // aborts the transfer
        }
        m_written += static_cast<std::int64_t>(length);
        if (m_progress) {
            // Stays -1 when the reply announces no length.
            curl_off_t announced = -1;
            curl_easy_getinfo(m_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            m_progress(announced, m_written);
        }
        return length;
    }

    CURL* m_handle;
    std::FILE* m_file;
    const DownloadProgress& m_progress;
    std::int64_t m_written = 0;
    bool m_writeFailed = false;
};

// The order of the tests matters: a failed write also surfaces as a curl error and would otherwise
// count as NetworkError. The status is looked at only after a complete transfer.
FileDownloadResult Classify(CURLcode code, long status, const BodySink& sink)
{
    FileDownloadResult result;
    result.httpStatus = status;
    result.bytesWritten = sink.Written();
    if (sink.WriteFailed() || code == CURLE_WRITE_ERROR) {
        result.outcome = FileDownloadResult::Outcome::FileNotWritable;
    } else if (code == CURLE_PARTIAL_FILE) {
        result.outcome = FileDownloadResult::Outcome::ShortBody;
    } else if (code != CURLE_OK) {
        result.outcome = FileDownloadResult::Outcome::NetworkError;
        result.detail = curl_easy_strerror(code);
    } else if (status != kStatusOk) {
        result.outcome = FileDownloadResult::Outcome::HttpStatus;
    } else {
        result.outcome = FileDownloadResult::Outcome::Stored;
    }
    return result;
}

} // namespace

FileDownloadResult DownloadToFile(const std::string& url, const std::filesystem::path& path,
                                  const DownloadProgress& progress, std::stop_token stop, long connectTimeoutMs)
{
    FileDownloadResult failed;
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        failed.outcome = FileDownloadResult::Outcome::FileNotWritable;
        return failed;
    }
    detail::CurlEasy curl(std::move(stop));
    if (!curl.IsValid())
        return failed;
    // Both transfers use this one sink, so it has to live until the last Perform returns.
    BodySink sink(curl.Handle(), file.get(), progress);
    curl_easy_setopt(curl.Handle(), CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(curl.Handle(), CURLOPT_WRITEFUNCTION, &BodySink::Write);
    curl_easy_setopt(curl.Handle(), CURLOPT_WRITEDATA, &sink);

    CURLcode code = curl.Perform(url);
    if (code == CURLE_OK && curl.ResponseCode() == kStatusProxyAuthenticationRequired) {
        curl_easy_setopt(curl.Handle(), CURLOPT_PROXYUSERPWD, ":");
        sink.Restart();
        code = curl.Perform(url);
    }
    FileDownloadResult result = Classify(code, curl.ResponseCode(), sink);
    // fwrite may only have filled the stream's buffer; a full disk can first show up here, after
    // the transfer itself succeeded.
    if (result.Succeeded() && std::fflush(file.get()) != 0)
        result.outcome = FileDownloadResult::Outcome::FileNotWritable;
    // Closed before the removal, since some systems refuse to delete an open file.
    file.reset();
    if (!result.Succeeded()) {
        // The error_code overload does not throw, and a failed removal leaves the outcome as it
        // is.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return result;
}

DownloadSizeResult QueryDownloadSize(const std::string& url, std::stop_token stop, long connectTimeoutMs)
{
    DownloadSizeResult result;
    detail::CurlEasy curl(std::move(stop));
    if (!curl.IsValid())
        return result;
    // Makes curl send HEAD, so no body arrives and neither a sink nor a file is needed.
    curl_easy_setopt(curl.Handle(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl.Handle(), CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    CURLcode code = curl.Perform(url);
    if (code == CURLE_OK && curl.ResponseCode() == kStatusProxyAuthenticationRequired) {
        curl_easy_setopt(curl.Handle(), CURLOPT_PROXYUSERPWD, ":");
        code = curl.Perform(url);
    }
    result.httpStatus = curl.ResponseCode();
    // Without a body to store, only three outcomes arise here: NetworkError, HttpStatus and
    // Stored.
    if (code != CURLE_OK) {
        result.outcome = FileDownloadResult::Outcome::NetworkError;
    } else if (result.httpStatus != kStatusOk) {
        result.outcome = FileDownloadResult::Outcome::HttpStatus;
    } else {
        result.outcome = FileDownloadResult::Outcome::Stored;
        curl_off_t announced = -1;
        curl_easy_getinfo(curl.Handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        result.length = announced;
    }
    return result;
}

} // namespace pxr9::foundation
