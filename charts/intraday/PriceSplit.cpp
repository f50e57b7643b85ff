/*
 * Cuts a price text into a prefix, the digits to enlarge and a suffix. SplitPrice works out the
 * pip in whole price units: below one, SplitDecimal counts characters back from the end of the
 * text; otherwise SplitInteger finds the place by division. Joined in order, the three parts give
 * the input text again.
 */
#include "charts/intraday/PriceSplit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pxr9::intraday {

namespace {

int DecimalDigitCount(unsigned long long value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

SplitPriceParts Cut(const CString& text, int prefixLength, int bigLength)
{
    const int length = text.GetLength();
    prefixLength = std::clamp(prefixLength, 0, length);
    // The big part can take only what the prefix leaves, so a short text gives shorter parts.
    bigLength = std::clamp(bigLength, 0, length - prefixLength);
    return {text.Left(prefixLength), text.Mid(prefixLength, bigLength), text.Mid(prefixLength + bigLength)};
}

// A pip below one price unit: the two digits that end c places before the text's end, c being
// how many tens the pips ratio holds.
SplitPriceParts SplitDecimal(const CString& text, int pipsRatio)
{
    const int length = text.GetLength();
    int tens = 0;
    for (int ratio = pipsRatio; ratio >= 10; ratio /= 10) {
        ++tens;
    }
    // For "1.23456" and a ratio of 10, tens is 1 and end is 5, so the parts are "1.23", "45" and
    // "6".
    int end = length - tens - 1;
    if (end >= 0 && end < length && text[end] == L'.') {
        // The big part must not end on the point: "123.4" with a ratio of 10 gives "1", "23" and
        // ".4".
        --end;
    }
    int start = end - 1;
    if (start <= 0) {
        start = 0;
    } else if (text[start] == L'.') {
        // A point between the two digits is enlarged with them: "12.34" with a ratio of 10 gives
        // "1", "2.3" and "4".
        --start;
    }
    if (end < start) {
        return {CString(), CString(), text};
    }
    return {text.Left(start), text.Mid(start, end - start + 1), text.Mid(end + 1)};
}

// A pip of one price unit or more: the two digits of the pip step's place.
SplitPriceParts SplitInteger(const CString& text, long long step)
{
    if (step <= 0) {
        return {CString(), CString(), text};
    }
    const long long value = std::wcstol(text.GetString(), nullptr, 10);
    const unsigned long long magnitude = static_cast<unsigned long long>(value < 0 ? -value : value);
    const unsigned long long quotient = magnitude / static_cast<unsigned long long>(step);
    if (quotient != 0) {
        // For "1234.5" and a step of 10 the quotient 123 has three digits, so the parts are "12",
        // "34" and ".5".
        return Cut(text, DecimalDigitCount(quotient) - 1, 2);
    }
    // The value is smaller than the step here, so the prefix is empty. "5.2" with a step of 10 has
    // an excess of -1 and enlarges just "5"; with a step of 100 nothing is enlarged.
    const int excess = DecimalDigitCount(magnitude) - DecimalDigitCount(static_cast<unsigned long long>(step));
    return Cut(text, std::max(excess, 0), std::max(excess + 2, 0));
}

} // namespace

SplitPriceParts SplitPrice(const CString& text, int digits, int pipsRatio)
{
    const double pip = std::trunc(static_cast<double>(pipsRatio) / std::pow(10.0, digits));
    if (pip < 1 && digits != 0) {
        return SplitDecimal(text, pipsRatio);
    }
    // A ratio of 0 without decimals gives a step of 0, which SplitInteger answers with the whole
    // text as suffix.
    const long long step = pip >= 1 ? 10LL * static_cast<long long>(pip) : 10LL * pipsRatio;
    return SplitInteger(text, step);
}

} // namespace pxr9::intraday
