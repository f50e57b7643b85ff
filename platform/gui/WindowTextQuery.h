#pragma once
// The answer of a window to WM_GETTEXT and WM_GETTEXTLENGTH, for every window kind that keeps its
// text somewhere of its own.

#include "platform/core/WinTypes.h"

#include <string_view>

namespace pxr9::gui::detail {

// WM_GETTEXTLENGTH: the text's length. WM_GETTEXT: copies as much of the text as the caller's buffer
// (lParam, wParam characters) holds with its terminating null and answers the characters copied; 0
// for a null or empty buffer.
LRESULT AnswerTextQuery(std::wstring_view text, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace pxr9::gui::detail
