/*
 * Pins down the conversions between wide strings, GBK bytes (called Ansi here) and UTF-8, plus URL
 * encoding and a byte limit on strings. The expected Chinese bytes are written as hex escapes, so
 * they do not depend on the encoding of this source file.
 */
#include "foundation/TextConvert.h"

#include <gtest/gtest.h>

namespace {

const std::string kGbkZhong = "\xD6\xD0";      // 中 in GBK
const std::string kUtf8Zhong = "\xE4\xB8\xAD"; // 中 in UTF-8

TEST(TextConvert, AnsiIsGbk)
{
    EXPECT_EQ(AnsiToCString(kGbkZhong + "A"), CString(L"中A"));
    EXPECT_EQ(CStringToAnsi(L"中A"), kGbkZhong + "A");
}

TEST(TextConvert, AnsiStopsAtTheFirstZeroByte)
{
    // The length 5 is given explicitly; without it the std::string itself would end at the zero
    // byte and leave the conversion nothing to cut.
    EXPECT_EQ(AnsiToCString(std::string("ab\0cd", 5)), CString(L"ab"));
}

TEST(TextConvert, CharactersOutsideGbkBecomeQuestionMarks)
{
    EXPECT_EQ(CStringToAnsi(L"a\U0001F600b"), "a?b");
}

TEST(TextConvert, EmptyInputsGiveEmptyResults)
{
    EXPECT_TRUE(AnsiToCString("").IsEmpty());
    EXPECT_TRUE(CStringToAnsi(L"").empty());
    EXPECT_TRUE(Utf8ToWString(nullptr).empty());
    EXPECT_TRUE(Utf8ToCString(nullptr).IsEmpty());
    EXPECT_TRUE(Utf8StringToCString("").IsEmpty());
    EXPECT_TRUE(CStringToUtf8(L"").empty());
}

TEST(TextConvert, Utf8RoundTripsOutsideTheBasicPlane)
{
    const CString text(L"中\U0001F600x");
    EXPECT_EQ(Utf8ToCString(CStringToUtf8(text).c_str()), text);
    EXPECT_EQ(Utf8StringToCString(CStringToUtf8(text)), text);
    EXPECT_EQ(Utf8ToWString(kUtf8Zhong.c_str()), L"中");
}

TEST(TextConvert, InvalidUtf8BecomesTheReplacementCharacter)
{
    // The literal is split because a hex escape takes in every hex digit that follows: \xFFb would
    // be read as one escape.
    EXPECT_EQ(Utf8ToCString("a\xFF"
                            "b"),
              CString(L"a\uFFFDb"));
}

TEST(TextConvert, Utf8ToAnsiConvertsAndReportsFailure)
{
    std::string ansi = "untouched";
    EXPECT_TRUE(Utf8ToAnsi(kUtf8Zhong.c_str(), -1, ansi));
    EXPECT_EQ(ansi, kGbkZhong);
    const std::string twoCharacters = kUtf8Zhong + "xyz";
    // Four bytes are the three of 中 plus the x, so yz is left out; the length -1 above takes the
    // whole terminated text.
    EXPECT_TRUE(Utf8ToAnsi(twoCharacters.c_str(), 4, ansi)); // only the first 4 bytes
    EXPECT_EQ(ansi, kGbkZhong + "x");

    ansi = "untouched";
    EXPECT_FALSE(Utf8ToAnsi("", -1, ansi));
    EXPECT_FALSE(Utf8ToAnsi(nullptr, -1, ansi));
    EXPECT_EQ(ansi, "untouched");
}

TEST(TextConvert, UrlEncodeUtf8)
{
    // In these cases whitespace becomes +, ASCII letters and digits stay, and the rest becomes %XX
    // for each UTF-8 byte, so é gives two escapes and 中 three.
    struct Case
    {
        const wchar_t* text;
        const char* encoded;
    } const cases[] = {
        {L"a b&c", "a+b%26c"}, {L"é", "%C3%A9"}, {L"-", "%2D"},        {L"_.~/", "%5F%2E%7E%2F"},
        {L"Az09", "Az09"},     {L"\t\n", "++"},  {L"中", "%E4%B8%AD"}, {L"", ""},
    };
    for (const Case& c : cases) {
        std::string encoded = "stale";
        const int length = UrlEncodeUtf8(c.text, encoded);
        EXPECT_EQ(encoded, c.encoded) << CString(c.text).ToUtf8();
        EXPECT_EQ(length, static_cast<int>(encoded.size()));
    }
}

TEST(TextConvert, TruncateStringCutsAt2572Bytes)
{
    EXPECT_EQ(TruncateString(std::string(3000, 'a')).size(), 2572u);
    const std::string exact(2572, 'b');
    EXPECT_EQ(TruncateString(exact), exact);
    EXPECT_EQ(TruncateString("short"), "short");
}

} // namespace
