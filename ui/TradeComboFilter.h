#pragma once
// The numeric filter of the trade combo box's edit field: what to do with the text after an edit.

#include "platform/core/CString.h"

namespace pxr9::ui {

struct TradeComboRules
{
    bool numeric = false;      // the filter is on
    bool decimalPoint = false; // a decimal point may be typed
    int maxDecimals = 0;
    double minimum = 0;
    double maximum = 0;
};

struct TradeComboDecision
{
    enum class Action
    {
        Notify,          // accept `text` as the last accepted text and notify
        Reject,          // put the last accepted text back
        RejectThenFocus, // the same, then focus the box
        RestoreOnly,     // put the last accepted text back, nothing more
        ShowAndNotify,   // show `text` as the accepted text and notify
        ShowSilently,    // show `text` as the accepted text without notifying
    };
    Action action = Action::Notify;
    CString text;
};

// Whether the character may be typed under the rules (a backspace always may).
[[nodiscard]] bool IsTradeComboCharAllowed(wchar_t character, const TradeComboRules& rules);
// The decision for the text now in the edit field. With the filter off every edit is accepted.
[[nodiscard]] TradeComboDecision DecideTradeComboEdit(const CString& text, const TradeComboRules& rules);

} // namespace pxr9::ui
