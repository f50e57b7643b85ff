/*
 * Converts text between wide strings, GBK and UTF-8, and encodes it for URLs. The code page work
 * is left to the platform layer; the functions here settle what null, empty and zero-containing
 * input means before calling it. They share no state, so they can be called in any order.
 */
#include "foundation/TextConvert.h"

#include "platform/core/CodePage.h"
#include "platform/core/Utf8.h"

#include <cstring>
#include <string_view>

namespace {

using pxr9::core::CodePage;

// The bytes of `text` up to its first zero byte.
std::string_view UpToZero(const std::string& text)
{
    return std::string_view(text.c_str());
}

bool IsAsciiAlphanumeric(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool IsAsciiSpace(unsigned char byte)
{
    // '\t' to '\r' is the range 9 to 13: tab, line feed, vertical tab, form feed and carriage
    // return.
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

constexpr std::size_t kTruncateLength = 2572;

} // namespace

CString AnsiToCString(std::string ansi)
{
    if (ansi.empty())
        return {};
    return CString(pxr9::core::DecodeText(UpToZero(ansi), CodePage::Gbk));
}

std::string CStringToAnsi(CString text)
{
    if (text.IsEmpty())
        return {};
    return pxr9::core::EncodeText(text.Str(), CodePage::Gbk);
}

std::wstring Utf8ToWString(const char* utf8)
{
    if (!utf8 || !*utf8)
        return {};
    return pxr9::core::Utf8ToWide(utf8);
}

CString Utf8StringToCString(std::string utf8)
{
    return CString(Utf8ToWString(utf8.c_str()));
}

CString Utf8ToCString(const char* utf8)
{
    return CString(Utf8ToWString(utf8));
}

std::string CStringToUtf8(CString text)
{
    return pxr9::core::WideToUtf8(text.Str());
}

bool Utf8ToAnsi(const char* utf8, int length, std::string& ansi)
{
    if (!utf8)
        return false;
    // Any negative length means zero-terminated, not just -1. An explicit length is taken as it
    // is, so zero bytes inside it reach the decoder.
    const std::size_t size = length < 0 ? std::strlen(utf8) : static_cast<std::size_t>(length);
    const std::wstring wide = pxr9::core::Utf8ToWide(std::string_view(utf8, size));
    if (wide.empty())
        return false;
    std::string converted = pxr9::core::EncodeText(wide, CodePage::Gbk);
    if (converted.empty())
        return false;
    // Assigned only after both conversions gave text, so a caller's earlier value survives a
    // failure.
    ansi = std::move(converted);
    return true;
}

int UrlEncodeUtf8(const CString& text, std::string& encoded)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = pxr9::core::WideToUtf8(text.Str());
    encoded.clear();
    // Worst case: every byte becomes three characters.
    encoded.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        // Unsigned, because a UTF-8 byte from 0x80 up could be negative as a char and the shift
        // below would then give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(ch);
        if (IsAsciiAlphanumeric(byte)) {
            encoded += ch;
        } else if (IsAsciiSpace(byte)) {
            encoded += '+';
        } else {
            encoded += '%';
            // High half first: the byte 0xE9 gives 'E' from 14 and '9' from 9, so "%E9".
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return static_cast<int>(encoded.size());
}

std::string TruncateString(const std::string& text)
{
    return text.size() > kTruncateLength ? text.substr(0, kTruncateLength) : text;
}
