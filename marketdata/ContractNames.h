#pragma once
// The parts of futures and options codes the dictionary builds display names from: a futures code
// carries its month letter at index 3 and the last digit of its year at the end; an option code
// is <underlying: 3 chars><strike: 5 digits>...<month letter><year digit>.

#include "platform/core/CString.h"

namespace pxr9::marketdata {

// The contract year whose last decimal digit is `yearDigit`, taken within the ten years from four
// years before to five years after `currentYear` (so a 2026 dictionary reads digit 5 as 2025 and 9
// as 2029).
[[nodiscard]] int ContractYear(int yearDigit, int currentYear);
// The year digit of a code: the decimal value of its last character (0 when it is no digit).
[[nodiscard]] int YearDigitOf(const CString& code);

struct FuturesContract
{
    int year = 0;
    int month = 0; // 1-12; 0 when the code has no month letter at index 3
};
[[nodiscard]] FuturesContract ParseFuturesCode(const CString& code, int currentYear);

struct OptionContract
{
    CString underlying; // first three characters
    int strike = 0;
    int year = 0;
    int month = 0;      // 0 when the month letter is in neither table
    bool isPut = false; // a letter in neither table files as a call
};
[[nodiscard]] OptionContract ParseOptionCode(const CString& code, int currentYear);

} // namespace pxr9::marketdata
