// Texts of records: UTF-16 on the connection, fixed ANSI fields in the login items.

#include "outside/qkconnect/FixedText.h"
#include "outside/qkconnect/Utf16Text.h"

#include <gtest/gtest.h>

namespace pxr9::qkconnect {
namespace {

TEST(RecordTexts, Utf16KeepsEveryCharacterAndReplacesBrokenOnes)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(5u, AppendUtf16(L"A黄\U0001F600\xD800", bytes)); // a lone surrogate is no character
    EXPECT_EQ(L"A黄\U0001F600\xFFFD", DecodeUtf16(bytes));
    const std::vector<std::uint8_t> loneHigh = {0x3D, 0xD8, 0x41, 0x00};
    EXPECT_EQ(L"\xFFFD"
              L"A",
              DecodeUtf16(loneHigh));
}

TEST(RecordTexts, FixedFieldsCutBetweenCharacters)
{
    char field[6];
    WriteFixedText(L"ab黄金", field, sizeof field); // "ab" + 2 + 2 bytes, one byte kept for the zero
    EXPECT_EQ(L"ab黄", ReadFixedText(field, sizeof field));
    EXPECT_EQ('\0', field[4]);
    const char unterminated[3] = {'x', 'y', 'z'};
    EXPECT_EQ(L"xyz", ReadFixedText(unterminated, sizeof unterminated));
}

} // namespace
} // namespace pxr9::qkconnect
