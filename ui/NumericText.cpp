/*
 * Converts between field text and numbers. LeadingNumber takes the number a text starts with and
 * ignores what follows, while IsNumberText demands that the whole text be one; "1,234" passes the
 * second, yet the first reads 1 from it, because wcstod stops at the comma.
 */
#include "ui/NumericText.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace pxr9::ui {
namespace {
constexpr double kExponentFrom = 1e6;
// Beyond this a double no longer holds every integer digit, and "%g"'s exponent form is honest.
constexpr double kFixedUpTo = 1e15;
} // namespace

double LeadingNumber(const CString& text)
{
    const wchar_t* begin = text.GetString();
    wchar_t* end = nullptr;
    const double value = std::wcstod(begin, &end);
    return end == begin || !std::isfinite(value) ? 0.0 : value;
}

CString ShortNumberText(double value)
{
    CString text;
    const double magnitude = std::fabs(value);
    if (magnitude >= kExponentFrom && magnitude < kFixedUpTo) {
        text.Format(L"%.0f", value);
    } else {
        text.Format(L"%g", value);
    }
    return text;
}

bool IsNumberText(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    const wchar_t* at = trimmed.GetString();
    if (*at == L'+' || *at == L'-') {
        ++at;
    }
    int digits = 0;
    // A comma passes only between digits and is not counted, so "1,234" counts four digits while
    // ",5" and "1," fail. Group length is not checked: "1,2" passes.
    for (; std::iswdigit(*at) != 0 || (*at == L',' && digits > 0 && std::iswdigit(at[1]) != 0); ++at) {
        digits += *at == L',' ? 0 : 1;
    }
    if (*at == L'.') {
        ++at;
        for (; std::iswdigit(*at) != 0; ++at) {
            ++digits;
        }
    }
    if (*at == L'%') {
        ++at;
    }
    return digits > 0 && *at == L'\0';
}

} // namespace pxr9::ui
