#pragma once
// Which script a shown text is written in: the checks behind the tests that a window in English
// shows no Chinese and a window in traditional Chinese no simplified characters.

#include "platform/core/CString.h"

#include <string>

namespace pxr9::testing {

// The Han characters (CJK ideographs) of the text, in order.
[[nodiscard]] std::wstring HanCharacters(const CString& text);
// The characters of the text that traditional Chinese does not write: those OpenCC's
// simplified-to-traditional conversion replaces when it meets them alone.
[[nodiscard]] std::wstring SimplifiedOnlyCharacters(const CString& text);

} // namespace pxr9::testing
