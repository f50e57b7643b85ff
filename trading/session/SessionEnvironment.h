#pragma once
// The configuration's environment for the session's windows. The configuration's header brings its
// stored font record, which must not meet the window layer's LOGFONT in one translation unit, so
// the windows ask here.

namespace pxr9::trading {

// True in a demo session (the configuration's environment flag).
[[nodiscard]] bool IsDemoSession();

} // namespace pxr9::trading
