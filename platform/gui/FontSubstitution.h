#pragma once
// The one table that maps the Windows face names the windows ask for to the faces installed with
// the program: Noto CJK for the Chinese faces, Liberation (metric twins of the Windows Latin
// faces) for the Latin ones. Other names pass through unchanged, and fontconfig picks a fallback.

#include "platform/core/CString.h"

namespace pxr9::gui {

[[nodiscard]] CString SubstituteFontFace(const CString& windowsFace);

} // namespace pxr9::gui
