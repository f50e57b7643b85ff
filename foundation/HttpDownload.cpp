/*
 * Runs one transfer through a curl session that collects the body, repeats it once after a 407,
 * and hands the body out only for a 200.
 */
#include "foundation/HttpDownload.h"

#include "foundation/CurlEasy.h"

namespace pxr9::foundation {

namespace {

constexpr long kConnectTimeoutMs = 60000;
constexpr long kStatusOk = 200;
constexpr long kStatusProxyAuthenticationRequired = 407;

} // namespace

std::optional<std::string> DownloadToMemory(const std::string& url, std::stop_token stop, const TransferLimits& limits)
{
    detail::CurlEasy curl(std::move(stop));
    if (!curl.IsValid())
        return std::nullopt;
    curl_easy_setopt(curl.Handle(), CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl.SetLimits(limits.timeout, limits.maxReplyBytes);
    // A short body against its announced length fails the transfer (CURLE_PARTIAL_FILE).
    CURLcode result = curl.Perform(url);
    if (result == CURLE_OK && curl.ResponseCode() == kStatusProxyAuthenticationRequired) {
        // The lone colon means an empty user name and password; the option stays on the handle for
        // the second transfer.
        curl_easy_setopt(curl.Handle(), CURLOPT_PROXYUSERPWD, ":");
        result = curl.Perform(url);
    }
    // An error page is still a completed transfer for libcurl, so the status needs its own test.
    if (result != CURLE_OK || curl.ResponseCode() != kStatusOk)
        return std::nullopt;
    return std::move(curl.Body());
}

} // namespace pxr9::foundation
