/*
 * Converts the face name between CString and the fixed UTF-16 field, passing the field's full size
 * both ways.
 */
#include "foundation/LogFont.h"

#include "foundation/Utf16Text.h"

namespace pxr9::foundation {

CString GetFaceName(const LOGFONTW& font)
{
    return Utf16FieldToCString(font.lfFaceName, LF_FACESIZE);
}

void SetFaceName(LOGFONTW& font, const CString& name)
{
    CStringToUtf16Field(name, font.lfFaceName, LF_FACESIZE);
}

} // namespace pxr9::foundation
