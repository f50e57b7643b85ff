/*
 * Filters the characters typed into an edit and then judges the whole text after a change.
 * IsEditCharAccepted looks at one character without its context, so CheckNumericChange has to
 * catch what only shows in the full text, such as a second decimal point. Its helpers either
 * settle the matter or return nothing, which sends the text on to the range checks. No state is
 * kept here: the caller passes in the last text and gets a NumericChange back.
 */
#include "ui/NumericEditRules.h"

#include "ui/GridNumberText.h"
#include "ui/NumericText.h"

namespace pxr9::ui {

namespace {

constexpr UINT kBackspace = 0x08;

bool IsDigit(UINT ch)
{
    return ch >= L'0' && ch <= L'9';
}

bool IsLetter(UINT ch)
{
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
}

NumericChange RestoreLast(const CString& lastText)
{
    NumericChange change;
    change.display = lastText;
    return change;
}

// A text that starts with "0": "0" alone and "0." go on to the value checks (no result here);
// anything else is decided at once.
std::optional<NumericChange> CheckLeadingZero(const EditInputRules& rules, const CString& text, const CString& lastText)
{
    const int point = text.Find(L'.');
    // "0.5" has its point at index 1 and goes on; "05.2" has it at 2 and is turned back.
    if (point >= 0 && point != 1) {
        return RestoreLast(lastText);
    }
    if (point < 0 && text.GetLength() > 1) {
        const CString rest = text.Mid(1);
        NumericChange change;
        // "05" becomes "5" if the maximum allows 5; otherwise the last text returns. The rest
        // cannot start with another zero, since the caller has already refused "00".
        if (LeadingNumber(rest) <= rules.maximum) {
            change.lastText = rest;
            change.display = rest;
        } else {
            change.display = lastText;
        }
        return change;
    }
    return std::nullopt;
}

// A text holding a decimal point; no result when the text goes on to the value checks.
std::optional<NumericChange> CheckDecimalPoint(const EditInputRules& rules, const CString& text,
                                               const CString& lastText)
{
    const int point = text.Find(L'.');
    if (!rules.decimalPoint || text.Find(L'.', point + 1) >= 0) {
        return RestoreLast(lastText);
    }
    // A leading point replaces the whole text by "0.", which is also remembered as the last text.
    if (point == 0) {
        NumericChange change;
        change.lastText = CString(L"0.");
        change.display = CString(L"0.");
        return change;
    }
    // With two decimals "1.234" has three digits after the point and is cut to "1.23".
    if (text.GetLength() - point - 1 > rules.decimals) {
        NumericChange change;
        change.display = text.Left(point + 1 + rules.decimals);
        return change;
    }
    return std::nullopt;
}

} // namespace

bool IsEditCharAccepted(const EditInputRules& rules, UINT ch)
{
    if (rules.alphanumeric) {
        // With both flags set every character passes; the narrower digitsStyle test below applies
        // only without alphanumeric.
        return rules.digitsStyle || IsDigit(ch) || IsLetter(ch) || ch == kBackspace;
    }
    if (rules.digitsStyle) {
        return IsDigit(ch) || ch == kBackspace;
    }
    if (!rules.numeric || ch == kBackspace) {
        return true;
    }
    if (rules.decimalPoint && rules.decimals == 0) {
        return IsDigit(ch);
    }
    // A point also passes when decimalPoint is off; CheckDecimalPoint then restores the last text.
    return IsDigit(ch) || ch == L'.';
}

NumericChange CheckNumericChange(const EditInputRules& rules, const CString& text, const CString& lastText)
{
    // Has to precede CheckLeadingZero, which would strip one zero and accept "00" as "0".
    if (text.Left(2) == L"00") {
        return RestoreLast(lastText);
    }
    if (text.Left(1) == L"0") {
        if (auto decided = CheckLeadingZero(rules, text, lastText)) {
            return *decided;
        }
    }
    NumericChange change;
    CString proposed = text;
    const CString formattedMinimum = FormatFixed(rules.minimum, rules.decimals);
    if (text.IsEmpty()) {
        // With clamp an emptied field shows the minimum, marked for selection; without it the
        // empty text itself is proposed.
        if (rules.clamp) {
            proposed = formattedMinimum;
            change.display = proposed;
            change.selectAll = true;
        }
        change.proposed = proposed;
        return change;
    }
    if (text.Find(L'.') >= 0) {
        if (auto decided = CheckDecimalPoint(rules, text, lastText)) {
            return *decided;
        }
    }
    const double value = LeadingNumber(text);
    // Both cases lead to the minimum: with a range of 1 to 100 and two decimals, "150" becomes
    // "1.00". Exceeding the maximum does so even without clamp.
    if (value > rules.maximum || (value < rules.minimum && rules.clamp)) {
        proposed = formattedMinimum;
        change.display = proposed;
        change.selectAll = true;
    }
    // Without clamp a low value may be a number still being typed, such as the "1" of "15" with a
    // minimum of 10, so `proposed` keeps the text.
    if (value < rules.minimum && !rules.clamp) {
        change.display = CString();
    }
    change.proposed = proposed;
    return change;
}

} // namespace pxr9::ui
