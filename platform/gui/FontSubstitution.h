#pragma once
// The one table that maps the Windows face names the windows ask for to the faces installed with
// the program: Noto CJK for the Chinese faces, Liberation (metric twins of the Windows Latin
// faces) for the Latin ones. The terminal chooses its faces itself, so that it looks the same on
// every machine whatever other fonts are installed: the empty name, and a name that no installed
// font has, get the default face (as the Windows font mapper gives a face it does not have), and
// characters a face lacks (Han in a Latin face) are drawn from Noto CJK, never from whichever
// font the machine's fontconfig would fall back to. A face a user chose among the installed ones
// stays.
//
// The table also keeps each Windows face's cell height per em (ascent plus descent over the em
// size). A font asked for by cell height must draw glyphs the size the Windows face draws them,
// and the installed face's own line box differs (Noto CJK's is about 1.45 em where 宋体's is 1 em).

#include "platform/core/CString.h"

#include <functional>
#include <optional>
#include <vector>

namespace pxr9::gui {

// The faces that draw a Windows face, in order: the face the table maps it to (else the name
// itself, where `isInstalled` says a font has it), then the default face for the characters it
// lacks.
[[nodiscard]] std::vector<CString> InstalledFontFaces(const CString& windowsFace,
                                                      const std::function<bool(const CString&)>& isInstalled);

// Every Windows face the table maps, with the faces that draw it (as InstalledFontFaces answers).
struct WindowsFaceFaces
{
    CString windowsFace;
    std::vector<CString> faces;
};
[[nodiscard]] std::vector<WindowsFaceFaces> MappedWindowsFaces();

// Has Qt's own font matching take the table's faces for the Windows faces too, so that a name in a
// rich-text page ("font-family: 宋体") is drawn as the windows draw it, never by whatever face the
// machine's fontconfig offers. Once per process, after the Qt application exists.
void InstallWindowsFaceSubstitutes();

// The Windows face's cell height divided by its em size; nothing for a face the table does not know.
[[nodiscard]] std::optional<double> WindowsCellHeightPerEm(const CString& windowsFace);

} // namespace pxr9::gui
