/*
 * Turns a page address into the schedule's address and fetches it on a worker, which writes the
 * file first and posts the message only after that write succeeds.
 */
#include "web/LiveListDownload.h"

#include "foundation/HttpDownload.h"
#include "platform/core/AtomicFile.h"

namespace pxr9::web {

std::string LiveListUrl(const std::string& pageUrl)
{
    // "room/?id=3" becomes "room/schedule"; without a '?' the whole text is kept.
    std::string base = pageUrl.substr(0, pageUrl.find('?'));
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base.empty() ? std::string() : base + "/schedule";
}

void LiveListDownload::Start(const std::string& pageUrl, const CString& file, HWND window, UINT message, LPARAM lParam)
{
    // Stops and joins the earlier download first, so this object's workers never overlap, and an
    // empty address still ends the old one.
    m_worker = {};
    const std::string url = LiveListUrl(pageUrl);
    if (url.empty())
        return;
    m_worker = std::jthread([url, file, window, message, lParam](std::stop_token stop) {
        const std::optional<std::string> reply = foundation::DownloadToMemory(url, stop);
        if (stop.stop_requested() || !reply || reply->size() > kMaxLiveListBytes)
            return;
        if (core::WriteFileAtomically(file, *reply))
            ::PostMessage(window, message, 0, lParam);
    });
}

void LiveListDownload::Wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace pxr9::web
