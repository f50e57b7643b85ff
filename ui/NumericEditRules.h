#pragma once
// The input rules of the grid's in-place editor: which typed characters pass, and what a changed
// text becomes under a cell's numeric limits. Pure functions; the editor window applies them.

#include "platform/core/CString.h"

#include <optional>

namespace pxr9::ui {

// The editor's view of its rules: the limits record's fields plus whether the edit window
// itself takes digits only (ES_NUMBER).
struct EditInputRules
{
    bool numeric = false;
    bool alphanumeric = false;
    bool decimalPoint = false;
    bool clamp = false;
    bool digitsStyle = false;
    double maximum = 9999999999999.0;
    double minimum = 0.0;
    int decimals = 0;
};

// Whether a typed character (WM_CHAR) reaches the edit control; refused characters are dropped.
[[nodiscard]] bool IsEditCharAccepted(const EditInputRules& rules, UINT ch);

// What a numeric editor does with a changed text.
struct NumericChange
{
    // Text the editor shows next (set quietly); none leaves what is typed.
    std::optional<CString> display;
    // The last accepted text changes to this at once, without asking the owner.
    std::optional<CString> lastText;
    // The editor selects all of its text.
    bool selectAll = false;
    // The text offered as the new last text; the owner (when it is asked) may veto it, and then
    // the previous last text is shown again.
    std::optional<CString> proposed;
};

// The check of a changed text in a numeric editor (numeric rules on). `lastText` is the text the
// editor falls back to.
[[nodiscard]] NumericChange CheckNumericChange(const EditInputRules& rules, const CString& text,
                                               const CString& lastText);

} // namespace pxr9::ui
