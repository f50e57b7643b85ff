#pragma once
// How the web-service workers show a request in their run-log line: the address with the values
// that would open the service to a reader of the log hidden as "******". A signature is hidden with
// the key (its signed values stand beside it in the address, and the six-character key behind it
// falls to a quick search), and so is the push service's encrypted login, which stands for the
// account there. Pure text functions; any thread.

#include <initializer_list>
#include <string>
#include <string_view>

namespace pxr9::web {

inline constexpr std::string_view kHiddenLogValue = "******";

// The address with the values of the named query keys hidden.
[[nodiscard]] std::string HideQueryValues(std::string url, std::initializer_list<std::string_view> keys);
// The push-message workers' form: the signature and the encrypted login hidden, and the first
// "service" of the address shown as "******" as well.
[[nodiscard]] std::string PushLogAddress(const std::string& url);

} // namespace pxr9::web
