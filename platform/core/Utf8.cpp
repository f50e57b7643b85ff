/*
 * Converts between UTF-8 and wide text and checks validity. DecodeOne does the strict decoding for
 * both Utf8ToWide, which replaces a bad sequence, and IsValidUtf8, which stops at the first one.
 * It moves pos forward on success and failure alike, so their loops end.
 */
#include "platform/core/Utf8.h"

namespace pxr9::core {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point starting at bytes[pos]; advances pos past what was consumed.
// Returns -1 on an invalid, overlong or truncated sequence (pos then advances by one byte).
long DecodeOne(std::string_view bytes, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length; minimum is the smallest value that needs that
    // length, so overlong C0 AF, which decodes to 0x2F, is refused below.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return -1;
    }
    if (pos + length > bytes.size()) {
        ++pos;
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the bytes after it get their own chance: E4 41 42
            // becomes U+FFFD, then "AB".
            ++pos;
            return -1;
        }
        // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return -1;
    }
    pos += length;
    return static_cast<long>(value);
}

} // namespace

std::wstring Utf8ToWide(std::string_view utf8)
{
    std::wstring out;
    // Each character consumes at least one byte, so this is enough room.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const long value = DecodeOne(utf8, pos);
        out.push_back(static_cast<wchar_t>(value < 0 ? kReplacement : static_cast<char32_t>(value)));
    }
    return out;
}

std::string WideToUtf8(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (const wchar_t ch : wide) {
        auto value = static_cast<char32_t>(ch);
        // Surrogates and values past U+10FFFF have no valid UTF-8 form.
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            value = kReplacement;
        }
        if (value < 0x80) {
            out.push_back(static_cast<char>(value));
        } else if (value < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (value >> 6)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else if (value < 0x10000) {
            // U+4E2D splits into 4, 0x38 and 0x2D, giving E4 B8 AD.
            out.push_back(static_cast<char>(0xE0 | (value >> 12)));
            out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else {
            // U+1F600 becomes F0 9F 98 80.
            out.push_back(static_cast<char>(0xF0 | (value >> 18)));
            out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (DecodeOne(bytes, pos) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace pxr9::core
