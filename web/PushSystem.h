#pragma once
// CPushSystem: the push-message client. It fetches one page of the broker's message list and the
// detail of one message, each a signed GET ("<base>/tools/?service=Pushsystem.getPushInfoList..."
// and "...Pushsystem.getDetail..."), on its own worker (one per kind, cancelled and joined by the
// next request and at destruction, with a time-out), and posts the records to the message centre's
// window. The login goes out encrypted (AES-128-ECB, PKCS#7, lower-case hex) under the application
// key of config/keys.ini ("app-key"), as the service expects.

#include "platform/core/Messages.h"
#include "web/WebMsgItem.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A list page arrived (wParam the number of records, lParam PushList or 0).
inline constexpr UINT WM_CHECK_GPushInfoListInfo = WM_USER + 6735;
// A message's detail arrived (wParam 1 and lParam WebMsgItem, or 0 and 0).
inline constexpr UINT WM_PUSH_DETAIL_INFO = WM_USER + 6734;

namespace pxr9::web {

struct PushList
{
    std::int64_t serverTime = 0;
    std::vector<WebMsgItem> items;
};

struct PushSettings
{
    std::string baseUrl;
    std::string login;
    int companyId = 0;
    std::string signKey;
    std::string appKey;
    int openApiStatus = 0;
    std::int64_t displayOffsetSeconds = 8 * 3600; // the display time zone (UTC+8 by default)
    std::chrono::milliseconds timeout{15000};
};

// "demo" for the demo environment; "activator" for an open-API status other than 0, 1, 2; "real".
[[nodiscard]] std::string PushTag(bool demo, int openApiStatus);
[[nodiscard]] std::string PushListUrl(const PushSettings& settings, bool demo, int page, const std::string& pageSize,
                                      const std::string& categoryId);
[[nodiscard]] std::string PushDetailUrl(const PushSettings& settings, const std::string& detailId);
// The list's records still on display; nothing when the reply is not JSON or has no object "data".
[[nodiscard]] std::optional<PushList> ParsePushList(std::string_view reply, std::int64_t displayOffsetSeconds);
// The detail record when "data" is an object and the detail result is 200. The result is the reply's
// integer "ret", kept in lastResult for the next reply; a reply without one is judged by the result
// of the reply before it. A reply that is not JSON leaves lastResult as it was.
[[nodiscard]] std::optional<WebMsgItem> ParsePushDetail(std::string_view reply, int& lastResult,
                                                        std::int64_t displayOffsetSeconds);

class CPushSystem final
{
public:
    explicit CPushSystem(PushSettings settings) : m_settings(std::move(settings)) {}
    ~CPushSystem() = default; // the workers stop their requests and join
    CPushSystem(const CPushSystem&) = delete;
    CPushSystem& operator=(const CPushSystem&) = delete;

    // An empty login posts (0, 0) without a request.
    void StartList(HWND window, bool demo, int page, const std::string& pageSize, const std::string& categoryId);
    void StartDetail(HWND window, const std::string& detailId);

private:
    const PushSettings m_settings;
    // The "ret" of the last detail reply that carried one; written by the detail workers.
    std::atomic<int> m_lastDetailResult{0};
    std::jthread m_listWorker;
    std::jthread m_detailWorker;
};

} // namespace pxr9::web
