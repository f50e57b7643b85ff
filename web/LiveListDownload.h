#pragma once
// Fetches the broker's live-room schedule after a login and keeps it as the "livelist" file in the
// program folder, where the trading dialog's live schedule reads it. The schedule's address is
// the live-room page's address (without its query) followed by "/schedule". A reply that arrives
// (HTTP 200, at most kMaxLiveListBytes) replaces the file in one step and is announced to the
// window with the given message; a failed or oversized reply leaves the file as it was and
// announces nothing. One download at a time: a new start, and destruction, stop and join the one
// in flight. Started on the UI thread; the download runs on its own worker.

#include "platform/core/CString.h"
#include "platform/core/Messages.h"

#include <cstddef>
#include <string>
#include <thread>

namespace pxr9::web {

inline constexpr std::size_t kMaxLiveListBytes = 256 * 1024;

// The schedule's address of a live-room page address; empty for an empty page address.
[[nodiscard]] std::string LiveListUrl(const std::string& pageUrl);

class LiveListDownload final
{
public:
    LiveListDownload() = default;
    ~LiveListDownload() = default;
    LiveListDownload(const LiveListDownload&) = delete;
    LiveListDownload& operator=(const LiveListDownload&) = delete;

    // Fetches the schedule of `pageUrl` into `file` and then posts `message` (wParam 0, `lParam`)
    // to `window`.
    void Start(const std::string& pageUrl, const CString& file, HWND window, UINT message, LPARAM lParam);
    // Waits for the download in flight (for tests and shutdown).
    void Wait();

private:
    std::jthread m_worker;
};

} // namespace pxr9::web
