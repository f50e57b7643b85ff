/*
 * Writes wide strings into fixed arrays of 16-bit units and reads them back, checking round trips,
 * truncation, zero filling and the replacement of a lone surrogate.
 */
#include "outside/barfetch/Utf16Field.h"

#include <gtest/gtest.h>

#include <array>

namespace pxr9::barfetch {
namespace {

TEST(Utf16Field, RoundTripsTextsWithinTheField)
{
    const std::wstring texts[] = {L"", L"XAUUSD", L"现货黄金", L"\U0001F600 emoji", std::wstring(24, L'a')};
    for (const std::wstring& text : texts) {
        std::array<char16_t, 25> field;
        // The filler makes units that a write leaves untouched visible in the text read back.
        field.fill(u'?');
        WriteUtf16Field(text, field.data(), sizeof field);
        EXPECT_EQ(ReadUtf16Field(field.data(), sizeof field), text);
    }
}

TEST(Utf16Field, CutsLongTextsWithoutSplittingACharacterAndZeroFillsTheRest)
{
    std::array<char16_t, 4> field;
    field.fill(u'?');
    WriteUtf16Field(L"ab\U0001F600", field.data(), sizeof field); // the pair would need units 2 and 3
    EXPECT_EQ(ReadUtf16Field(field.data(), sizeof field), L"ab");
    EXPECT_EQ(field[2], u'\0');
    EXPECT_EQ(field[3], u'\0');
}

TEST(Utf16Field, ReadsAnUnterminatedFieldToItsEndAndReplacesBrokenSurrogates)
{
    const std::array<char16_t, 3> full = {u'a', u'b', u'c'};
    EXPECT_EQ(ReadUtf16Field(full.data(), sizeof full), L"abc");
    // The 'b' cannot complete a pair with 0xD800, so one U+FFFD takes the surrogate's place and
    // 'b' is kept.
    const std::array<char16_t, 3> broken = {u'a', char16_t(0xD800), u'b'};
    EXPECT_EQ(ReadUtf16Field(broken.data(), sizeof broken), L"a\uFFFDb");
}

} // namespace
} // namespace pxr9::barfetch
