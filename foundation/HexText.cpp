/*
 * Converts byte strings to hex text and back; the two directions are independent, and parsing
 * gives either the complete result or none.
 */
#include "foundation/HexText.h"

namespace pxr9::foundation::detail {

namespace {

int DigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

} // namespace

std::string BytesToHex(std::string_view bytes, HexCase hexCase)
{
    const char* digits = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        // A negative char would shift to a negative index; as unsigned, 0xE9 gives digits 14 and
        // 9.
        const auto byte = static_cast<unsigned char>(ch);
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}

std::optional<std::string> ParseHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        const int high = DigitValue(hex[at]);
        const int low = DigitValue(hex[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "4F" this is 4 * 16 + 15 = 79, the byte 'O'.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace pxr9::foundation::detail
