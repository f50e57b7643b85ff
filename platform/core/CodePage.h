#pragma once
// Conversions between wide text and the byte encodings the terminal's files and peers use.
// "ANSI" and "the system code page" mean GBK (code page 936). Invalid input never throws:
// undecodable bytes become U+FFFD, unencodable characters become '?'. Thread-safe.

#include <string>
#include <string_view>

namespace pxr9::core {

enum class CodePage
{
    Gbk = 936,
    Big5 = 950,
    Utf8 = 65001,
};

[[nodiscard]] std::wstring DecodeText(std::string_view bytes, CodePage codePage);
[[nodiscard]] std::string EncodeText(std::wstring_view text, CodePage codePage);

} // namespace pxr9::core
