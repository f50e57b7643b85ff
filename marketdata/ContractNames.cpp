/*
 * Splits futures and options codes into year, month, strike and side by character position. Month
 * letters are looked up in fixed tables, and the single year digit is resolved against the
 * caller's current year.
 */
#include "marketdata/ContractNames.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace pxr9::marketdata {
namespace {

// A letter's position in its table is its month: F is 1 and Z is 12 for futures, A is 1 for calls,
// M is 1 for puts.
constexpr const wchar_t* kFuturesMonths = L"FGHJKMNQUVXZ";
constexpr const wchar_t* kCallMonths = L"ABCDEFGHIJKL";
constexpr const wchar_t* kPutMonths = L"MNOPQRSTUVWX";

int MonthOf(wchar_t letter, const wchar_t* table)
{
    // wcschr also matches the terminating zero, so without this test a missing letter would come
    // back as month 13.
    const wchar_t* found = letter ? std::wcschr(table, letter) : nullptr;
    return found ? static_cast<int>(found - table) + 1 : 0;
}

// The leading decimal number of a text (0 when none), as the C library reads it.
int DecimalValue(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

} // namespace

int ContractYear(int yearDigit, int currentYear)
{
    const int lowest = currentYear - 4;
    // For 2026 the lowest year is 2022 and its decade 2020: digit 5 gives 2025, while digit 1
    // gives 2021, below the lowest, and becomes 2031.
    int year = lowest - ((lowest % 10) + 10) % 10 + yearDigit;
    if (year < lowest)
        year += 10;
    return year;
}

int YearDigitOf(const CString& code)
{
    if (code.IsEmpty())
        return 0;
    const wchar_t last = code.GetAt(code.GetLength() - 1);
    return std::iswdigit(static_cast<wint_t>(last)) ? last - L'0' : 0;
}

FuturesContract ParseFuturesCode(const CString& code, int currentYear)
{
    FuturesContract contract;
    contract.year = ContractYear(YearDigitOf(code), currentYear);
    contract.month = code.GetLength() > 3 ? MonthOf(code.GetAt(3), kFuturesMonths) : 0;
    return contract;
}

OptionContract ParseOptionCode(const CString& code, int currentYear)
{
    OptionContract contract;
    contract.underlying = code.Left(3);
    // The minimum keeps the start inside a code shorter than three characters.
    contract.strike = DecimalValue(code.Mid(std::min(3, code.GetLength()), 5));
    contract.year = ContractYear(YearDigitOf(code), currentYear);
    const wchar_t monthLetter = code.GetLength() >= 2 ? code.GetAt(code.GetLength() - 2) : L'\0';
    contract.month = MonthOf(monthLetter, kCallMonths);
    // The call and put tables share no letter, so a miss in the first is needed before the code
    // can be a put.
    if (contract.month == 0) {
        contract.month = MonthOf(monthLetter, kPutMonths);
        contract.isPut = contract.month != 0;
    }
    return contract;
}

} // namespace pxr9::marketdata
