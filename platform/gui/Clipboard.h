#pragma once
// The clipboard's text.

#include "platform/core/CString.h"

#include <optional>

namespace pxr9::gui {

bool SetClipboardText(const CString& text);
// The clipboard's text; empty when it holds none.
[[nodiscard]] std::optional<CString> GetClipboardText();

} // namespace pxr9::gui
