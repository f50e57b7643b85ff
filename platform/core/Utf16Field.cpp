/*
 * Converts between fixed UTF-16 fields and wide strings whose characters hold whole code points,
 * joining surrogate pairs on reading and splitting them on writing. The font face functions apply
 * this to lfFaceName.
 */
#include "platform/core/Utf16Field.h"

#include <cstdint>
#include <string>

namespace pxr9::core {

CString Utf16FieldToCString(const char16_t* field, std::size_t capacity)
{
    std::wstring text;
    for (std::size_t i = 0; i < capacity && field[i] != 0; ++i) {
        const char16_t unit = field[i];
        // A high surrogate in the field's last unit has no partner to read, so it falls through to
        // U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < capacity && field[i + 1] >= 0xDC00 && field[i + 1] <= 0xDFFF) {
            text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (field[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            text += L'\uFFFD';
        } else {
            text += static_cast<wchar_t>(unit);
        }
    }
    return CString(std::move(text));
}

void CStringToUtf16Field(const CString& text, char16_t* field, std::size_t capacity)
{
    // Without this, capacity - 1 would wrap to a huge unsigned value.
    if (capacity == 0) {
        return;
    }
    std::size_t used = 0;
    for (const wchar_t ch : text.Str()) {
        const auto code = static_cast<std::uint32_t>(ch);
        const std::size_t units = code > 0xFFFF ? 2 : 1;
        // One unit is kept for the zero: with capacity 4 and 2 units used, a pair would need 2 + 2
        // > 3, so writing stops.
        if (used + units > capacity - 1) {
            break;
        }
        if (units == 2) {
            field[used++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            field[used++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            field[used++] = static_cast<char16_t>(code);
        }
    }
    for (std::size_t i = used; i < capacity; ++i) {
        field[i] = 0;
    }
}

CString GetFaceName(const LOGFONTW& font)
{
    return Utf16FieldToCString(font.lfFaceName, LF_FACESIZE);
}

void SetFaceName(LOGFONTW& font, const CString& name)
{
    CStringToUtf16Field(name, font.lfFaceName, LF_FACESIZE);
}

} // namespace pxr9::core
