#pragma once
// The desktop's web browser: the Linux form of ShellExecute "open" on a web address.

#include "platform/core/CString.h"

namespace pxr9::gui {

// True for a valid http or https address.
[[nodiscard]] bool IsHttpAddress(const CString& url);
// Opens an http or https address in the desktop's browser; anything else is refused (false).
bool OpenWebAddress(const CString& url);

} // namespace pxr9::gui
