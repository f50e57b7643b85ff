/*
 * Reads one symbol's order defaults from the current login's own ini file, using the symbol code
 * as the section name; missing entries fall back to defaults, so the caller's three variables are
 * always set.
 */
#include "foundation/OrderInfo.h"

#include "foundation/ConfigLogin.h"
#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"

#include <charconv>
#include <string>

namespace {

constexpr double kMinimumHands = 0.01;

// The leading decimal number of a text, whatever the process locale; 0 when there is none.
double ParseDecimal(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    const std::string utf8 = trimmed.ToUtf8();
    double value = 0;
    // Parsing stops at the first character that does not fit, so "0.5x" gives 0.5; when no number
    // is found, the value keeps its initial 0.
    std::from_chars(utf8.data(), utf8.data() + utf8.size(), value);
    return value;
}

} // namespace

int GetOrderInfo(const CString& symbolCode, int& band, double& hands, int& pips)
{
    const CString file =
        pxr9::foundation::UserDataFile(pxr9::foundation::CurrentLogin().GetUserName(), L"OrderInfo.ini");
    band = pxr9::foundation::ReadIniInt(file, symbolCode, L"Band", 0);
    hands = ParseDecimal(pxr9::foundation::ReadIniString(file, symbolCode, L"Hands", L"0"));
    // This also catches a missing, unreadable or negative entry: "abc" parses as 0 and is raised
    // to 0.01.
    if (hands < kMinimumHands) {
        hands = kMinimumHands;
    }
    pips = pxr9::foundation::ReadIniInt(file, symbolCode, L"nPips", 0);
    return 1;
}
