#pragma once
// Fixed-size UTF-16 text fields of stored records (hot-key names, watch-list block names, font
// faces): conversions between such a field and a wide string.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstddef>

namespace pxr9::core {

// The text of a zero-terminated UTF-16 field of `capacity` units (all of it when no zero).
[[nodiscard]] CString Utf16FieldToCString(const char16_t* field, std::size_t capacity);
// Writes the text into the field, cut to capacity - 1 units (never splitting a surrogate pair),
// the rest zero-filled.
void CStringToUtf16Field(const CString& text, char16_t* field, std::size_t capacity);

// A font's face name as a wide string (up to its first zero).
[[nodiscard]] CString GetFaceName(const LOGFONTW& font);
// Sets a font's face name, cut to 31 UTF-16 units and zero-filled.
void SetFaceName(LOGFONTW& font, const CString& name);

} // namespace pxr9::core
