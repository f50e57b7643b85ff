#pragma once
// Numbers in the text of an input field: the value of a text (its leading decimal number) and the
// short form a spin control shows.

#include "platform/core/CString.h"

namespace pxr9::ui {

// The leading decimal number of the text (after leading white space); 0 when there is none.
[[nodiscard]] double LeadingNumber(const CString& text);
// At most six significant digits, as "%g" writes them ("0.3" for 0.1 + 0.2), except that a value
// of a million or more keeps all its integer digits instead of switching to the exponent form.
[[nodiscard]] CString ShortNumberText(double value);
// True when the whole text, white space aside, is one number as lists show them: an optional sign,
// digits (with thousands commas or not), an optional fraction and an optional percent sign.
[[nodiscard]] bool IsNumberText(const CString& text);

} // namespace pxr9::ui
