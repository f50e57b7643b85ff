/*
 * Accepts an address by its http or https prefix, a non-empty rest and the absence of white space
 * and control characters; the host itself is not examined.
 */
#include "platform/core/WebLink.h"

#include <cwctype>

namespace pxr9::core {
namespace {

bool StartsWithNoCase(const CString& text, const wchar_t* prefix)
{
    CString head = text.Left(static_cast<int>(std::wcslen(prefix)));
    return head.MakeLower() == prefix;
}

} // namespace

bool IsWebLink(const CString& address)
{
    const bool http = StartsWithNoCase(address, L"http://");
    const bool https = StartsWithNoCase(address, L"https://");
    const int schemeLength = https ? 8 : 7;
    if ((!http && !https) || address.GetLength() <= schemeLength) {
        return false;
    }
    for (int i = 0; i < address.GetLength(); ++i) {
        const wchar_t ch = address[i];
        if (std::iswspace(ch) || std::iswcntrl(ch)) {
            return false;
        }
    }
    return true;
}

} // namespace pxr9::core
