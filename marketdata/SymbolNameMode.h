#pragma once
// The name of a symbol as the user's name mode shows it (CConfig's session value
// kNameModeSession): the traditional name, the English name or the display name.

#include "marketdata/CodeInfo.h"

namespace pxr9::marketdata {

[[nodiscard]] CString SymbolNameForMode(const CodeInfo& code, int nameMode);

// The name mode the configuration holds now.
[[nodiscard]] int CurrentNameMode();

// The dictionary's name of a code in the current name mode, as the quote board lists it; empty when
// the dictionary does not know the code.
[[nodiscard]] CString CurrentSymbolName(int codeId);

} // namespace pxr9::marketdata
