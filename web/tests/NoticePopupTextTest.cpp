// What the notice pop-up shows of a pushed notice: the content's markup taken out, the label and
// date, and the body cut into its three lines.

#include "web/NoticePopupText.h"

#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pxr9::web {
namespace {

// Each row isolates one rule of NoticeContentText. A break becomes a newline, an image and a
// paragraph tag vanish, and a no-break entity turns into a plain space. Unclosed tags part ways:
// an image without its closing bracket stays as text, while an unclosed link takes everything from
// its tag onwards with it.
TEST(NoticePopupText, TheContentLosesItsMarkupButKeepsItsText)
{
    struct Case
    {
        const char* name;
        const wchar_t* content;
        const wchar_t* text;
    } const cases[] = {
        {"break, image", L"A<br/>B<img src=\"x.png\"/>C", L"A\nBC"},
        {"paragraphs and spaces", L"<p>one&nbsp;two</p>", L"one two"},
        {"two images", L"<img a/>x<img b/>y", L"xy"},
        {"an image never closed stays", L"x<img src=y", L"x<img src=y"},
        {"first link unwrapped", L"see <a href=\"https://b.example/n\">news</a> now", L"see news now"},
        {"a link never closed loses its rest", L"see <a href=\"x\"", L"see "},
        {"other tags stay", L"<b>bold</b>", L"<b>bold</b>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoticeContentText(c.content), CString(c.text)) << c.name;
}

TEST(NoticePopupText, LabelAndDate)
{
    EXPECT_EQ(NoticeLinkLabel(0), CString(L"查看详情"));
    EXPECT_EQ(NoticeLinkLabel(1), CString(L"查看詳情"));
    EXPECT_EQ(NoticeLinkLabel(2), CString(L"View details"));
    EXPECT_EQ(NoticeDate(L"2026-12-16 09:30:00"), CString(L"2026-12-16"));
    // A date without a time part comes back unchanged.
    EXPECT_EQ(NoticeDate(L"2026-12-16"), CString(L"2026-12-16"));
}

// Lines one and two break at a space where they can: "Trading on" fills ten characters and the
// space after it is dropped, then "the night " is cut to "the night". The remainder becomes the
// third line, which gets its dots even when nothing was left out, as "xyz..." shows.
TEST(NoticePopupText, TheBodyFillsThreeLinesAndTheThirdEndsWithDots)
{
    // A line holds ten characters.
    const auto fits = [](const CString& text) { return std::min(text.GetLength(), 10); };
    // The third line may run past the measured ten. In "third line goes on" the space at index 15
    // is the cut; in "ab cdefghijklmnopqrstu" the space at index 2 comes too early, so the line is
    // cut hard at 20 characters.
    struct Case
    {
        const char* name;
        const wchar_t* body;
        std::vector<CString> lines;
    } const cases[] = {
        {"line break", L"A\nBC", {L"A", L"BC"}},
        {"short third line", L"0123456789abcdefghijxyz", {L"0123456789", L"abcdefghij", L"xyz..."}},
        {"third line cut at its last space",
         L"0123456789abcdefghijthird line goes on",
         {L"0123456789", L"abcdefghij", L"third line goes..."}},
        {"a space too early is no cut",
         L"0123456789abcdefghijab cdefghijklmnopqrstu",
         {L"0123456789", L"abcdefghij", L"ab cdefghijklmnopqrs..."}},
        {"words kept whole",
         L"Trading on the night session resumes",
         {L"Trading on", L"the night", L"session resumes..."}},
        {"a break right after the fit", L"0123456789 next words", {L"0123456789", L"next words"}},
        {"a word longer than the line", L"abcdefghijklmno pq", {L"abcdefghij", L"klmno pq"}},
        {"leading breaks skipped", L"\r\n\nx", {L"x"}},
        {"empty", L"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoticeBodyLines(c.body, fits), c.lines) << c.name;
}

TEST(NoticePopupText, AHugeBodyIsCutWithoutReadingItWhole)
{
    long long measured = 0; // characters handed to the measure
    const auto fits = [&measured](const CString& text) {
        measured += text.GetLength();
        return std::min(text.GetLength(), 40);
    };
    const std::vector<CString> lines = NoticeBodyLines(CString(std::wstring(2'000'000, L'x').c_str()), fits);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].GetLength(), 40);
    // Handing over the body once would already count 2,000,000 characters, so this bound holds
    // only if the measure gets short pieces.
    EXPECT_LT(measured, 2'000);
}

// Characters without width (zero-width spaces) all fit one line: the text is measured in pieces
// that double, so the measure reads each character a bounded number of times, not once for every
// start of the line.
TEST(NoticePopupText, ALineOfCharactersWithoutWidthIsMeasuredInLinearTime)
{
    // The bound grows with the length, so a quadratic measure fails at the larger sizes: measuring
    // every start of a 64,000-character line would read about two billion characters, against the
    // 192,000 allowed here.
    for (const int length : {1'000, 16'000, 64'000}) {
        long long measured = 0;
        int calls = 0;
        const auto nothingIsWide = [&](const CString& text) {
            measured += text.GetLength();
            ++calls;
            return text.GetLength();
        };
        const CString body(std::wstring(static_cast<std::size_t>(length), L'\u200B').c_str());
        const std::vector<CString> lines = NoticeBodyLines(body, nothingIsWide);
        ASSERT_EQ(lines.size(), 1U) << length;
        EXPECT_EQ(lines[0].GetLength(), length);
        EXPECT_LE(measured, 3LL * length) << length;
        // Doubling from one character passes 64,000 after 16 steps, since 2 to the 16th is 65,536,
        // which leaves a few calls to spare.
        EXPECT_LE(calls, 20) << length;

        // The lambda counts into this variable by reference, so it must restart before the title
        // is measured.
        measured = 0;
        EXPECT_EQ(NoticeTitleStart(body, nothingIsWide).GetLength(), length);
        EXPECT_LE(measured, 3LL * length) << length;
    }
}

TEST(NoticePopupText, TheTitleKeepsWhatItsBoxCanShow)
{
    const auto twentyFit = [](const CString& text) { return std::min(text.GetLength(), 20); };
    EXPECT_EQ(NoticeTitleStart(L"\r\n\nShort title", twentyFit), CString(L"Short title"));
    CString words;
    for (int i = 0; i < 100'000; ++i)
        words += L"word ";
    // Four times "word " is exactly 20 characters. The title keeps its trailing space, unlike a
    // body line cut at a space.
    EXPECT_EQ(NoticeTitleStart(words, twentyFit), CString(L"word word word word "));
    EXPECT_EQ(NoticeTitleStart(L"", twentyFit), CString());
}

} // namespace
} // namespace pxr9::web
