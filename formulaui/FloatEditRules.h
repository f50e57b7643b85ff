#pragma once
// The keys the formula dialogs' number boxes let through: the characters of a signed decimal
// number, judged against the box's text before the key. Pure functions; CFloatEdit applies them.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <optional>

namespace pxr9::formulaui {

enum class FloatKey
{
    Accepted,
    Refused, // swallowed with the information beep
};

// A digit and backspace pass; "-" and "." pass while the text holds none; any other key is refused.
[[nodiscard]] FloatKey JudgeFloatKey(const CString& textBefore, UINT character);

// The text without a "-" that stands anywhere but first; none when the text is fine as it is.
[[nodiscard]] std::optional<CString> WithoutStrayMinus(const CString& text);

// The number a box's text holds: an optional "-", digits and at most one "."; none for any other
// text (empty, a lone sign or point, pasted words, "inf" or "nan"), since pasted text is not filtered.
[[nodiscard]] std::optional<float> ParseFloatText(const CString& text);

} // namespace pxr9::formulaui
