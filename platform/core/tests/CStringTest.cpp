/*
 * Pins the CString behaviour that callers rely on: printf-style formatting, clamped substrings,
 * searches, tokenizing, in-place edits, direct buffer access and conversion from and to UTF-8.
 * Each case works on its own local strings, so the order of the cases does not matter.
 */
#include "platform/core/CString.h"

#include <gtest/gtest.h>

namespace {

// Taking the arguments by value turns string literals into pointers before they reach Format.
CString Formatted(const wchar_t* format, auto... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

TEST(CString, FormatFollowsMfcUnicodeConventions)
{
    // Here %s reads wide text and %S or %hs narrow text, whereas standard wprintf reads narrow
    // text for %s.
    EXPECT_EQ(Formatted(L"%s=%d", L"code", 42), L"code=42");
    EXPECT_EQ(Formatted(L"%S", "narrow"), L"narrow");
    EXPECT_EQ(Formatted(L"%hs", "\xE9\xBB\x84\xE9\x87\x91"), L"黄金");
    EXPECT_EQ(Formatted(L"%I64d|%lld", 9000000000LL, -5LL), L"9000000000|-5");
    EXPECT_EQ(Formatted(L"[%-5s][%5s][%.2s]", L"ab", L"ab", L"abc"), L"[ab   ][   ab][ab]");
    EXPECT_EQ(Formatted(L"%c%C", L'黄', 'x'), L"黄x");
    EXPECT_EQ(Formatted(L"%.5f %02d %x %%", 1.5, 7, 255u), L"1.50000 07 ff %");
    EXPECT_EQ(Formatted(L"%*d", 4, 3), L"   3");
    EXPECT_EQ(Formatted(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
}

TEST(CString, FormatHandlesTextsLongerThanAnyFixedBuffer)
{
    const std::wstring longText(100000, L'x');
    const CString text = Formatted(L"<%s>", longText.c_str());
    EXPECT_EQ(text.GetLength(), 100002);
}

TEST(CString, PiecesClampOutOfRangeArguments)
{
    const CString text(L"XAUUSD");
    EXPECT_EQ(text.Left(3), L"XAU");
    EXPECT_EQ(text.Right(3), L"USD");
    EXPECT_EQ(text.Mid(3), L"USD");
    EXPECT_EQ(text.Mid(2, 2), L"UU");
    EXPECT_EQ(text.Left(-1), L"");
    EXPECT_EQ(text.Left(99), L"XAUUSD");
    EXPECT_EQ(text.Mid(10), L"");
    EXPECT_EQ(text.Mid(4, 99), L"SD");
}

TEST(CString, SearchReturnsMinusOneWhenAbsent)
{
    const CString text(L"a,b,,c");
    EXPECT_EQ(text.Find(L','), 1);
    // The start index counts as part of the search: from 2, the b, the next comma is at 3.
    EXPECT_EQ(text.Find(L',', 2), 3);
    EXPECT_EQ(text.Find(L"b,"), 2);
    EXPECT_EQ(text.Find(L'z'), -1);
    EXPECT_EQ(text.Find(L',', 99), -1);
    EXPECT_EQ(text.ReverseFind(L','), 4);
    // The earliest place in the text wins, not the first character of the set: b at 2 comes before
    // c at 5.
    EXPECT_EQ(text.FindOneOf(L"cb"), 2);
}

TEST(CString, TokenizeSkipsEmptyTokensAndEndsWithMinusOne)
{
    const CString text(L"a,b,,c");
    int position = 0;
    std::vector<CString> tokens;
    // Tokenize keeps its place in position, so the loop tests that and not the token. Position
    // must still differ from -1 when c is returned, or the last token would be lost.
    for (CString token = text.Tokenize(L",", position); position != -1; token = text.Tokenize(L",", position)) {
        tokens.push_back(token);
    }
    EXPECT_EQ(tokens, (std::vector<CString>{L"a", L"b", L"c"}));
}

TEST(CString, EditingOperationsCountWhatChanged)
{
    CString text(L"  1,000,000  ");
    text.Trim();
    EXPECT_EQ(text, L"1,000,000");
    EXPECT_EQ(text.Remove(L','), 2);
    EXPECT_EQ(text, L"1000000");
    // The six zeros are taken as three pairs that do not overlap.
    EXPECT_EQ(text.Replace(L"00", L"x"), 3);
    EXPECT_EQ(text, L"1xxx");
    EXPECT_EQ(text.Replace(L"", L"y"), 0);
    // 1xxx becomes 1-xxx, and deleting one character at 0 leaves -xxx.
    text.Insert(1, L"-");
    text.Delete(0);
    EXPECT_EQ(text, L"-xxx");
    CString mixed(L"XauUsd");
    EXPECT_EQ(mixed.CompareNoCase(L"xauusd"), 0);
    EXPECT_NE(mixed.Compare(L"xauusd"), 0);
    EXPECT_EQ(CString(L"xxabcxx").Trim(L'x'), L"abc");
    EXPECT_EQ(CString(L"-=abc=-").TrimLeft(L"-=").TrimRight(L"=-"), L"abc");
}

TEST(CString, BufferRoundTripCutsAtTheFirstZero)
{
    CString text;
    wchar_t* buffer = text.GetBuffer(16);
    wcscpy(buffer, L"hello");
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 5);
    // Asking for the buffer again keeps the earlier hello, so a release at length 2 leaves he.
    text.GetBuffer(8);
    text.ReleaseBuffer(2);
    EXPECT_EQ(text, L"he");
}

TEST(CString, NarrowTextIsUtf8)
{
    const CString text("黄金 XAU");
    EXPECT_EQ(text, L"黄金 XAU");
    EXPECT_EQ(text.ToUtf8(), "黄金 XAU");
}

} // namespace
