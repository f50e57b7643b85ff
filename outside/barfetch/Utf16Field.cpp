/*
 * Converts between wide strings, taken as one code point per wchar_t, and fixed UTF-16 fields;
 * both directions go through a char16_t vector, since a packed record may leave the field
 * unaligned.
 */
#include "outside/barfetch/Utf16Field.h"

#include <cstring>
#include <vector>

namespace pxr9::barfetch {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

void WriteUtf16Field(std::wstring_view text, void* field, std::size_t fieldBytes)
{
    const std::size_t capacity = fieldBytes / sizeof(char16_t);
    std::vector<char16_t> units(capacity, u'\0');
    std::size_t used = 0;
    for (const wchar_t wide : text) {
        char32_t ch = static_cast<char32_t>(wide);
        if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
            ch = kReplacement;
        const std::size_t needed = ch > 0xFFFF ? 2 : 1;
        // The extra 1 keeps room for the zero: with 25 units and 23 used, a pair would need 26 and
        // ends the text, while a single unit still fits.
        if (used + needed + 1 > capacity)
            break;
        if (needed == 2) {
            // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
            ch -= 0x10000;
            units[used++] = static_cast<char16_t>(0xD800 + (ch >> 10));
            units[used++] = static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
        } else {
            units[used++] = static_cast<char16_t>(ch);
        }
    }
    // Clearing all bytes also covers the last one of an odd-sized field, which the copy does not
    // reach.
    std::memset(field, 0, fieldBytes);
    std::memcpy(field, units.data(), capacity * sizeof(char16_t));
}

std::wstring ReadUtf16Field(const void* field, std::size_t fieldBytes)
{
    const std::size_t capacity = fieldBytes / sizeof(char16_t);
    std::vector<char16_t> units(capacity);
    std::memcpy(units.data(), field, capacity * sizeof(char16_t));
    std::wstring text;
    for (std::size_t i = 0; i < capacity && units[i] != u'\0'; ++i) {
        const char16_t unit = units[i];
        // The bounds test comes before the look at the next unit, so a high surrogate in the last
        // unit becomes U+FFFD.
        if (IsHighSurrogate(unit) && i + 1 < capacity && IsLowSurrogate(units[i + 1])) {
            text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            text.push_back(static_cast<wchar_t>(kReplacement));
        } else {
            text.push_back(static_cast<wchar_t>(unit));
        }
    }
    return text;
}

} // namespace pxr9::barfetch
