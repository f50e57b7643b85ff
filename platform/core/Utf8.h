#pragma once
// UTF-8 <-> wide (UTF-32 on Linux) conversion. Invalid sequences become U+FFFD; never throws.

#include <string>
#include <string_view>

namespace pxr9::core {

[[nodiscard]] std::wstring Utf8ToWide(std::string_view utf8);
[[nodiscard]] std::string WideToUtf8(std::wstring_view wide);
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

} // namespace pxr9::core
