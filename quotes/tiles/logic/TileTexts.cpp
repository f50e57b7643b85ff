/*
 * Turns prices into the texts and numbers on a tile, without state of its own. A price text from
 * FormatTilePrice can be cut by SplitBigDigits, which counts from the right and so relies on the
 * digits and pips ratio belonging together; DigitsByCode supplies such a pair.
 */
#include "quotes/tiles/logic/TileTexts.h"

#include "foundation/DecimalCompare.h"

#include <algorithm>
#include <cmath>

namespace pxr9::tradetiles {

CString FormatTilePrice(double price, int digits)
{
    CString format;
    format.Format(L"%%0.%df", digits);
    CString text;
    // At 2 digits 1.005 is stored just below its value; adding 0.0001 makes it print as 1.01.
    text.Format(format.GetString(), price + std::pow(10.0, -(digits + 2)));
    return text;
}

namespace {

int PipsDecimalDigits(int pipsRatio)
{
    int count = 0;
    for (int value = pipsRatio; value >= 10; value /= 10)
        ++count;
    return count;
}

} // namespace

BigDigits SplitBigDigits(const CString& text, int pipsRatio)
{
    const int n = PipsDecimalDigits(pipsRatio);
    const int length = text.GetLength();
    const int k = length - n;
    BigDigits split;
    if (k - 2 < 0) {
        split.tail = text;
        return split;
    }
    int bigStart = 0;
    if (text.Right(n).Find(L'.') < 0) {
        const CString two = text.Mid(k - 2, 2);
        // The big part needs two digits, so a point between them adds a third character: 123.45 at
        // ratio 10 splits into 12, 3.4 and 5.
        bigStart = two.Find(L'.') >= 0 && k - 3 >= 0 ? k - 3 : k - 2;
        split.big = text.Mid(bigStart, k - bigStart);
        split.tail = text.Right(n);
    } else {
        // The point lies among the last n characters: the big part ends one before them. A text
        // too short for that starts the big part at 0, and the tail follows it without overlap.
        bigStart = std::max(k - 3, 0);
        split.big = text.Mid(bigStart, 2);
        split.tail = text.Mid(bigStart + 2);
    }
    split.prefix = text.Left(bigStart);
    return split;
}

double TileSpread(double buy, double sell, int digits, int pipsRatio)
{
    const double scale = std::pow(10.0, digits);
    // Rounding first removes noise below the last digit: 1.23456 less 1.23441 at 5 digits and
    // ratio 10 gives 1.5.
    const double roundedBuy = std::floor(buy * scale + 0.5) / scale;
    const double roundedSell = std::floor(sell * scale + 0.5) / scale;
    double divisor = std::pow(10.0, -digits) * pipsRatio;
    if (divisor <= 0)
        divisor = 1;
    return (roundedBuy - roundedSell) / divisor;
}

ProductDigits DigitsByCode(const CString& code, const CString& silverCode, const CString& goldCode)
{
    // The empty check stops an unset configured code from matching an empty product code.
    if ((!silverCode.IsEmpty() && code == silverCode) || code == L"LLS")
        return {3, 1};
    if ((!goldCode.IsEmpty() && code == goldCode) || code == L"LLG" || code == L"CLWTI" || code == L"USDX")
        return {2, 1};
    if (code.Find(L"JPY") >= 0)
        return {3, 10};
    return {5, 10};
}

bool IsKnownQuoteTime(std::int64_t seconds)
{
    return seconds != 0 && seconds < 2147483649000LL;
}

} // namespace pxr9::tradetiles
