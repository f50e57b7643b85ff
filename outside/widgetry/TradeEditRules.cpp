/*
 * Scans the text character by character and only then compares its value with the maximum, because
 * wcstod alone would also read forms such as 1e5 or nan.
 */
#include "outside/widgetry/TradeEditRules.h"

#include <cwchar>

namespace pxr9::widgetry {

bool IsTradeEditTextAccepted(const CString& text, int decimals, double minimum, double maximum)
{
    const int length = text.GetLength();
    int index = 0;
    if (index < length && text[index] == L'-') {
        if (minimum >= 0)
            return false;
        ++index;
    }
    int pointAt = -1;
    int digitsAfterPoint = 0;
    for (; index < length; ++index) {
        const wchar_t ch = text[index];
        if (ch == L'.') {
            if (pointAt >= 0 || decimals <= 0)
                return false;
            pointAt = index;
        } else if (ch >= L'0' && ch <= L'9') {
            // With two decimals, the last digit of 0.055 brings the count to 3 and is refused.
            if (pointAt >= 0 && ++digitsAfterPoint > decimals)
                return false;
        } else {
            return false;
        }
    }
    // A lone minus or point reads as 0 here.
    const double value = std::wcstod(text.GetString(), nullptr);
    return value <= maximum;
}

} // namespace pxr9::widgetry
