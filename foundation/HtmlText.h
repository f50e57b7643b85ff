#pragma once
// Text from outside (a server's reply, a file) placed into a page the terminal builds: escaped so
// the page shows it as plain text and never reads it as markup or script.

#include <string>
#include <string_view>

namespace pxr9::foundation {

// '&', '<', '>', '"' and '\'' as character references; every other character as it is. The result
// is safe in element content and in quoted attribute values.
[[nodiscard]] std::wstring EscapeHtml(std::wstring_view text);

} // namespace pxr9::foundation
