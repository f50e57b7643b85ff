#include "ui/NumericText.h"

#include <cmath>
#include <cwchar>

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

} // namespace pxr9::ui
