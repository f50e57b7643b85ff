#pragma once
// The configuration values the trading dialog reads, behind functions so that window code need not
// include the configuration's header (its font record clashes with the window layer's).

#include "platform/core/CString.h"

namespace pxr9::trading::session {

// The configuration's environment is demo.
[[nodiscard]] bool IsDemoEnvironment();
// The text is a mobile number (a phone login's account).
[[nodiscard]] bool IsMobileAccount(const CString& text);
// The login window chose a trade server.
[[nodiscard]] bool IsTradeServerChosen();

} // namespace pxr9::trading::session
