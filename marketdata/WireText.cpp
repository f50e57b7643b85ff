/*
 * Turns a fixed-size UTF-16 field of a feed record into a CString, one code unit at a time.
 */
#include "marketdata/WireText.h"

#include <cstring>
#include <string>

namespace pxr9::marketdata {

CString Utf16FieldToCString(const void* field, std::size_t unitCount)
{
    const auto* bytes = static_cast<const unsigned char*>(field);
    std::wstring text;
    text.reserve(unitCount);
    for (std::size_t i = 0; i < unitCount; ++i) {
        // Fields of packed records may be unaligned: read each unit by its bytes.
        char16_t unit = 0;
        std::memcpy(&unit, bytes + 2 * i, sizeof(unit));
        if (unit == 0)
            break;
        // Testing i + 1 keeps the read of the second half inside the field.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < unitCount) {
            char16_t low = 0;
            std::memcpy(&low, bytes + 2 * (i + 1), sizeof(low));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For example 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                // The low half is used up too, so the loop must pass it.
                ++i;
                continue;
            }
        }
        const bool loneSurrogate = unit >= 0xD800 && unit <= 0xDFFF;
        text.push_back(loneSurrogate ? L'\xFFFD' : static_cast<wchar_t>(unit));
    }
    return CString(std::move(text));
}

} // namespace pxr9::marketdata
