/*
 * Builds the escaped copy in a single pass over the input, so the ampersands of inserted
 * references are never escaped a second time.
 */
#include "foundation/HtmlText.h"

namespace pxr9::foundation {

std::wstring EscapeHtml(std::wstring_view text)
{
    std::wstring escaped;
    // Reserves for a text without special characters; each replacement makes the string longer
    // than this.
    escaped.reserve(text.size());
    for (const wchar_t c : text) {
        switch (c) {
        case L'&':
            escaped += L"&amp;";
            break;
        case L'<':
            escaped += L"&lt;";
            break;
        case L'>':
            escaped += L"&gt;";
            break;
        case L'"':
            escaped += L"&quot;";
            break;
        case L'\'':
            escaped += L"&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace pxr9::foundation
