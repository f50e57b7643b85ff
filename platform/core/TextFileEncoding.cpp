/*
 * Turns a file's bytes into wide text plus the encoding found, and turns text back into bytes of a
 * given encoding, so an edited file can keep its own. Decoding tries the BOMs, then UTF-8
 * validity, and falls back to GBK. UTF-16LE is converted here; the other encodings go through the
 * UTF-8 and code page helpers.
 */
#include "platform/core/TextFileEncoding.h"

#include "platform/core/CodePage.h"
#include "platform/core/Utf8.h"

namespace pxr9::core::detail {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr wchar_t kReplacementCharacter = 0xFFFD;

char16_t UnitAt(std::string_view bytes, std::size_t index)
{
    // The low byte comes first: 2D 4E gives 0x4E2D. Without the unsigned casts a byte above 0x7F
    // would sign-extend and spoil the other half.
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[index]) |
                                 (static_cast<unsigned char>(bytes[index + 1]) << 8));
}

// UTF-16LE to wide; a lone surrogate or an odd last byte becomes U+FFFD.
std::wstring DecodeUtf16Le(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size() / 2);
    std::size_t index = 0;
    for (; index + 1 < bytes.size(); index += 2) {
        const char16_t unit = UnitAt(bytes, index);
        const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
        const bool isLow = unit >= 0xDC00 && unit <= 0xDFFF;
        if (isHigh && index + 3 < bytes.size()) {
            const char16_t next = UnitAt(bytes, index + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00)));
                index += 2;
                continue;
            }
        }
        text.push_back(isHigh || isLow ? kReplacementCharacter : static_cast<wchar_t>(unit));
    }
    // Only an odd length leaves a byte over here.
    if (index < bytes.size()) {
        text.push_back(kReplacementCharacter);
    }
    return text;
}

void AppendUnit(std::string& bytes, std::uint32_t unit)
{
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

std::string EncodeUtf16Le(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const wchar_t ch : text) {
        const auto code = static_cast<std::uint32_t>(ch);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            // The reverse split: 0x1F600 - 0x10000 = 0xF600, whose high bits 0x3D give D83D and
            // low bits 0x200 give DE00.
            AppendUnit(bytes, 0xD800 + ((code - 0x10000) >> 10));
            AppendUnit(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            AppendUnit(bytes, kReplacementCharacter);
        } else {
            AppendUnit(bytes, code);
        }
    }
    return bytes;
}

} // namespace

DecodedTextFile DecodeTextFile(std::string_view bytes)
{
    if (bytes.starts_with(kUtf16LeBom)) {
        return {DecodeUtf16Le(bytes.substr(kUtf16LeBom.size())), TextFileEncoding::Utf16LeBom};
    }
    if (bytes.starts_with(kUtf8Bom)) {
        return {Utf8ToWide(bytes.substr(kUtf8Bom.size())), TextFileEncoding::Utf8Bom};
    }
    // Empty and pure ASCII files stop here as UTF-8; GBK has to come last because it has no mark
    // to test for.
    if (IsValidUtf8(bytes)) {
        return {Utf8ToWide(bytes), TextFileEncoding::Utf8};
    }
    return {DecodeText(bytes, CodePage::Gbk), TextFileEncoding::Gbk};
}

std::string EncodeTextFile(std::wstring_view text, TextFileEncoding encoding)
{
    switch (encoding) {
    case TextFileEncoding::Utf16LeBom:
        return std::string(kUtf16LeBom) + EncodeUtf16Le(text);
    case TextFileEncoding::Utf8Bom:
        return std::string(kUtf8Bom) + WideToUtf8(text);
    case TextFileEncoding::Gbk:
        return EncodeText(text, CodePage::Gbk);
    case TextFileEncoding::Utf8:
        break;
    }
    return WideToUtf8(text);
}

} // namespace pxr9::core::detail
