/*
 * Converts between wide strings and UTF-16LE bytes, one code point at a time. Code points above
 * 0xFFFF become surrogate pairs on the way out and are joined again on the way in.
 */
#include "outside/qkconnect/Utf16Text.h"

#include "platform/net/LittleEndian.h"

namespace pxr9::qkconnect {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes the low byte first, so 0x20AC becomes AC 20.
void AppendUnit(std::uint16_t unit, std::vector<std::uint8_t>& out)
{
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

bool IsSurrogate(char32_t ch)
{
    return ch >= 0xD800 && ch <= 0xDFFF;
}

} // namespace

std::size_t AppendUtf16(std::wstring_view text, std::vector<std::uint8_t>& out)
{
    std::size_t units = 0;
    for (const wchar_t wide : text) {
        char32_t ch = static_cast<char32_t>(wide);
        if (IsSurrogate(ch) || ch > 0x10FFFF)
            ch = kReplacement;
        if (ch >= 0x10000) {
            // For example, 0x1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200
            // give the pair D83D DE00.
            ch -= 0x10000;
            AppendUnit(static_cast<std::uint16_t>(0xD800 + (ch >> 10)), out);
            AppendUnit(static_cast<std::uint16_t>(0xDC00 + (ch & 0x3FF)), out);
            units += 2;
        } else {
            AppendUnit(static_cast<std::uint16_t>(ch), out);
            ++units;
        }
    }
    return units;
}

std::wstring DecodeUtf16(std::span<const std::uint8_t> bytes)
{
    std::wstring text;
    // Rounds down, so an odd last byte is ignored.
    const std::size_t units = bytes.size() / 2;
    text.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = net::LoadLittleEndian<std::uint16_t>(bytes.data() + 2 * i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char32_t low = net::LoadLittleEndian<std::uint16_t>(bytes.data() + 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra increment then
                // skips the low half.
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                ++i;
                continue;
            }
        }
        // A high surrogate without its partner uses up one unit only, so D83D 0041 gives U+FFFD
        // and then A.
        text.push_back(static_cast<wchar_t>(IsSurrogate(unit) ? kReplacement : unit));
    }
    return text;
}

} // namespace pxr9::qkconnect
