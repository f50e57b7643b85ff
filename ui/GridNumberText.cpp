/*
 * Turns cell text into whole numbers and doubles into fixed-point text, without keeping state.
 */
#include "ui/GridNumberText.h"

#include <algorithm>
#include <cwctype>

namespace pxr9::ui {

long long ReadLeadingInteger(const CString& text)
{
    const wchar_t* p = text.GetString();
    while (std::iswspace(static_cast<wint_t>(*p)) != 0) {
        ++p;
    }
    bool negative = false;
    if (*p == L'+' || *p == L'-') {
        negative = *p == L'-';
        ++p;
    }
    // Digits beyond the 64-bit range are read but no longer change the value.
    constexpr long long kLimit = 100'000'000'000'000'000LL;
    long long value = 0;
    while (*p >= L'0' && *p <= L'9') {
        // The largest value that still takes a digit, 99999999999999999, grows to at most
        // 999999999999999999, so neither this step nor the negation can overflow.
        if (value < kLimit) {
            value = value * 10 + (*p - L'0');
        }
        ++p;
    }
    return negative ? -value : value;
}

CString FormatFixed(double value, int decimals)
{
    CString text;
    // A negative precision would count as omitted and print six decimals.
    text.Format(L"%.*f", std::max(decimals, 0), value);
    return text;
}

} // namespace pxr9::ui
