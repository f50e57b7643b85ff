#pragma once
// LOGFONTW with the 92-byte Windows layout, as the user's saved fonts are stored (configuration
// blob 3 of the local store holds ten of them back to back). The face name is UTF-16, as on
// Windows, so the stored bytes do not depend on the size of wchar_t.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"


inline constexpr int LF_FACESIZE = 32;

struct LOGFONTW
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char16_t lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW must keep its stored size");

namespace pxr9::foundation {

// The face name as a wide string (up to its first zero).
[[nodiscard]] CString GetFaceName(const LOGFONTW& font);
// Sets the face name, cut to 31 characters (UTF-16 units) and zero-filled.
void SetFaceName(LOGFONTW& font, const CString& name);

} // namespace pxr9::foundation
