/*
 * Judges the text of an edit field after a change and answers with an action plus, for some
 * actions, the text to show or store. The checks run in a fixed order: leading zeros, upper limit,
 * empty text, characters, decimal point, then the full range. Nothing here holds state, so the
 * caller keeps the last accepted text that the rejecting actions fall back to.
 */
#include "ui/TradeComboFilter.h"

#include "ui/NumericText.h"

#include <cwchar>

namespace pxr9::ui {
namespace {

using Action = TradeComboDecision::Action;

TradeComboDecision Decision(Action action, CString text = CString())
{
    return TradeComboDecision{action, std::move(text)};
}

bool StartsWith(const CString& text, const wchar_t* prefix)
{
    return text.Left(static_cast<int>(std::wcslen(prefix))) == CString(prefix);
}

} // namespace

bool IsTradeComboCharAllowed(wchar_t character, const TradeComboRules& rules)
{
    if (character == L'\b') {
        return true;
    }
    const bool digit = character >= L'0' && character <= L'9';
    if (rules.decimalPoint && rules.maxDecimals == 0) {
        return digit;
    }
    return digit || character == L'.';
}

TradeComboDecision DecideTradeComboEdit(const CString& text, const TradeComboRules& rules)
{
    if (!rules.numeric) {
        return Decision(Action::Notify, text);
    }
    if (StartsWith(text, L"00")) {
        return Decision(Action::Reject);
    }
    const int point = text.Find(L'.');
    // A leading 0 may stand alone or before a point. "05.3" is refused, "05" becomes "5" if that
    // is within the maximum, and "0.5" goes on to the checks below.
    if (StartsWith(text, L"0")) {
        if (point >= 0 && point != 1) {
            return Decision(Action::Reject);
        }
        if (point < 0 && text.GetLength() > 1) {
            const CString rest = text.Mid(1);
            if (LeadingNumber(rest) > rules.maximum) {
                return Decision(Action::Reject);
            }
            return Decision(Action::ShowAndNotify, rest);
        }
    }
    if (LeadingNumber(text) > rules.maximum) {
        return Decision(Action::RestoreOnly);
    }
    // Empty text is accepted before the minimum is tested, so the user can clear the field.
    if (text.IsEmpty()) {
        return Decision(Action::Notify, text);
    }
    // Without the caret position every character is checked, which covers the one just typed.
    for (int i = 0; i < text.GetLength(); ++i) {
        if (!IsTradeComboCharAllowed(text[i], rules)) {
            return Decision(Action::Reject);
        }
    }
    if (point >= 0) {
        if (!rules.decimalPoint || text.Find(L'.', point + 1) >= 0) {
            return Decision(Action::Reject);
        }
        // A text that starts with a point is replaced by "0.", without a notification.
        if (point == 0) {
            return Decision(Action::ShowSilently, L"0.");
        }
        // "12.345" has length 6 and its point at index 2, so it has 6 - 2 - 1 = 3 decimals.
        if (text.GetLength() - point - 1 > rules.maxDecimals) {
            return Decision(Action::Reject);
        }
    }
    const double value = LeadingNumber(text);
    if (value > rules.maximum || value < rules.minimum) {
        return Decision(Action::RejectThenFocus);
    }
    return Decision(Action::Notify, text);
}

} // namespace pxr9::ui
