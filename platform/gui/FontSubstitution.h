#pragma once
// The one table that maps the Windows face names the windows ask for to the faces installed with
// the program: Noto CJK for the Chinese faces, Liberation (metric twins of the Windows Latin
// faces) for the Latin ones. Other names pass through unchanged, and fontconfig picks a fallback.
//
// The table also keeps each Windows face's cell height per em (ascent plus descent over the em
// size). A font asked for by cell height must draw glyphs the size the Windows face draws them,
// and the installed face's own line box differs (Noto CJK's is about 1.45 em where 宋体's is 1 em).

#include "platform/core/CString.h"

#include <optional>

namespace pxr9::gui {

[[nodiscard]] CString SubstituteFontFace(const CString& windowsFace);

// The Windows face's cell height divided by its em size; nothing for a face the table does not know.
[[nodiscard]] std::optional<double> WindowsCellHeightPerEm(const CString& windowsFace);

} // namespace pxr9::gui
