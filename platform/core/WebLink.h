#pragma once
// Which addresses the terminal may hand to the desktop's browser: only web addresses (http or
// https, any case) without white space or control characters. Links that arrive from servers
// (notices, banners) are checked with this before they are opened.

#include "platform/core/CString.h"

namespace pxr9::core {

[[nodiscard]] bool IsWebLink(const CString& address);

} // namespace pxr9::core
