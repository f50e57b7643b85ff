#include "marketdata/PriceText.h"

#include "marketdata/DecimalMath.h"
#include "marketdata/MarketData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <system_error>

namespace {

using pxr9::marketdata::IsZeroAt;

// "%0.nf" of v. The quote board formats thousands of prices a second, so the common digit counts
// go straight through std::to_chars (the same text as printf's in the C locale).
CString FixedDecimals(int n, double v)
{
    constexpr int kMostDirectDigits = 17;
    if (n >= 0 && n <= kMostDirectDigits) {
        char digits[64];
        const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), v, std::chars_format::fixed, n);
        if (error == std::errc()) {
            wchar_t wide[std::size(digits)];
            const auto length = std::copy(std::begin(digits), end, std::begin(wide)) - std::begin(wide);
            return CString(wide, static_cast<int>(length));
        }
    }
    CString format;
    format.Format(L"%%0.%df", n);
    CString text;
    text.Format(format.GetString(), v);
    return text;
}

// v / divisor with "%0.2f", trailing zeros and then a trailing point removed, and the suffix.
CString Abbreviated(double v, double divisor, const wchar_t* suffix)
{
    CString text;
    text.Format(L"%0.2f", v / divisor);
    text.TrimRight(L'0');
    text.TrimRight(L'.');
    return text + suffix;
}

enum class Sign
{
    Both,
    PositiveOnly,
};

CString FormatScaled(float v, Sign sign)
{
    const double magnitude = sign == Sign::Both ? std::fabs(v) : v;
    if (magnitude >= 1'000'000)
        return Abbreviated(v, 1'000'000, L"M");
    if (magnitude >= 1000)
        return Abbreviated(v, 1000, L"K");
    CString text;
    text.Format(L"%.0f", static_cast<double>(v));
    return text;
}

} // namespace

CString FormatPrice(int n, double v)
{
    if (IsZeroAt(n, v))
        return L"0.00";
    return FixedDecimals(n, v + pxr9::marketdata::PowerOfTen(-(n + 2)));
}

void FormatPrice(CString& text, int n, double v)
{
    text = FormatPrice(n, v);
}

CString FormatPriceOrDash(bool force, int n, double v)
{
    if (force || !IsZeroAt(n, v))
        return FormatPrice(n, v);
    return L"---";
}

CString FormatFloatPrice(int n, float v, bool force)
{
    // Any other NaN (a quote record the feed never filled, a broken value) is missing too, not "-nan".
    if (CMarketData::IsInvalidValue(v) || std::isnan(v) || (!force && IsZeroAt(4, v)))
        return L"---";
    return FixedDecimals(n, std::fabs(v) < 1e-8 ? 0.0 : static_cast<double>(v));
}

CString FormatTwoDecimals(double v)
{
    if (std::fabs(RoundDouble(3, v) - RoundDouble(3, 0.0)) > 1e-4) {
        CString text;
        text.Format(L"%0.2f", RoundDouble(2, v));
        return text.Left(63);
    }
    return L"0.00";
}

CString FormatVolume(float v)
{
    if (CMarketData::IsInvalidValue(v))
        return L"---";
    return FormatScaled(v, Sign::Both);
}

CString FormatAmount(float v)
{
    if (std::fabs(RoundDouble(4, v)) < 1e-5)
        v = 0;
    if (CMarketData::IsInvalidValue(v))
        return L"---";
    return FormatScaled(v, Sign::PositiveOnly);
}
