#pragma once
// Character rules, escaping and scanning of CXmlDoc's text. Internal to the foundation library.

#include <cstddef>
#include <string>
#include <string_view>

namespace pxr9::foundation::detail {

[[nodiscard]] bool IsXmlSpace(wchar_t ch);
// Characters that end a tag name: white space, one of "<>=\\/?!", or the end of the text.
[[nodiscard]] bool EndsTagName(wchar_t ch);
// Characters after which a searched name may go on and still match (" =/[]" or its end).
[[nodiscard]] bool EndsSearchedName(wchar_t ch);

enum class EscapeFor
{
    Data,      // '<', '&', '>'
    Attribute, // and both quotes
};
[[nodiscard]] std::wstring EscapeXml(const wchar_t* text, EscapeFor target);
// The five named references and numeric ones ("&#65;", "&#x41;", ';' within seven characters of
// the '&') become their characters; any other '&' stays.
[[nodiscard]] std::wstring UnescapeXml(std::wstring_view text);

// The offset of the '>' that ends a start tag whose attributes begin at `from` (quoted values may
// hold '>'), or `size` when there is none.
[[nodiscard]] std::size_t FindStartTagEnd(const wchar_t* text, std::size_t from, std::size_t size);

} // namespace pxr9::foundation::detail
