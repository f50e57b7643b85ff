/*
 * Masks parts of a web address for the log, working on a copy so that the address used for the
 * request stays whole.
 */
#include "web/RequestLogText.h"

#include <algorithm>

namespace pxr9::web {

std::string HideQueryValues(std::string url, std::initializer_list<std::string_view> keys)
{
    const std::size_t query = url.find('?');
    if (query == std::string::npos)
        return url;
    for (std::size_t start = query + 1; start <= url.size();) {
        std::size_t end = std::min(url.find('&', start), url.size());
        const std::size_t equals = url.find('=', start);
        // A parameter without an equals sign of its own is passed over: the one found then lies
        // past end, or is npos.
        if (equals < end) {
            const std::string_view name(url.data() + start, equals - start);
            if (std::find(keys.begin(), keys.end(), name) != keys.end()) {
                url.replace(equals + 1, end - equals - 1, kHiddenLogValue);
                // The mask may differ in length from the value, so end is recomputed: in
                // h?_sid=xy&b=2 it moves from 9 to 13, and the scan resumes at b.
                end = equals + 1 + kHiddenLogValue.size();
            }
        }
        start = end + 1;
    }
    return url;
}

std::string PushLogAddress(const std::string& url)
{
    std::string shown = HideQueryValues(url, {"sign", "loginAccount"});
    constexpr std::string_view kService = "service";
    if (const std::size_t at = shown.find(kService); at != std::string::npos)
        shown.replace(at, kService.size(), kHiddenLogValue);
    return shown;
}

} // namespace pxr9::web
