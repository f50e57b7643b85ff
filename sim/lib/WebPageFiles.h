#pragma once
// The broker's own web pages (sim/pages/<name>.html, compiled in): the news, commentary, calendar
// and video pages (templates of the page's language and title) and the trade-record template of the
// web report window.

#include <optional>
#include <string_view>

namespace pxr9::sim {

// The page of the name (without ".html"); nothing for an unknown name.
[[nodiscard]] std::optional<std::string_view> WebPageFile(std::string_view name);

} // namespace pxr9::sim
