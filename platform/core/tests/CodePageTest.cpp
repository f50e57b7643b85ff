/*
 * Tests EncodeText and DecodeText for GBK, Big5 and UTF-8: exact bytes both ways, a substitute for
 * input that cannot be converted, and use from several threads at once. Decoding puts U+FFFD where
 * bytes make no character, and encoding puts a question mark where the code page lacks one; in
 * both cases the text around it survives.
 */
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace pxr9::core {
namespace {

struct RoundTrip
{
    const char* name;
    CodePage codePage;
    std::wstring text;
    std::string bytes;
};

TEST(CodePage, EncodesAndDecodesEachCodePage)
{
    const std::vector<RoundTrip> rows = {
        {"gbk chinese", CodePage::Gbk, L"黄金XAUUSD", "\xBB\xC6\xBD\xF0XAUUSD"},
        {"gbk ascii", CodePage::Gbk, L"plain text", "plain text"},
        {"big5 chinese", CodePage::Big5, L"黃金", "\xB6\xC0\xAA\xF7"},
        {"utf8 chinese", CodePage::Utf8, L"黄金", "\xE9\xBB\x84\xE9\x87\x91"},
        {"empty", CodePage::Gbk, L"", ""},
    };
    for (const RoundTrip& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EncodeText(row.text, row.codePage), row.bytes);
        EXPECT_EQ(DecodeText(row.bytes, row.codePage), row.text);
    }
}

// A lead byte without a valid second byte is replaced alone: in BB 20 61 the blank and the a are
// kept. Some literals are split because a hex escape takes in every hex digit after it, so a b
// following \xFF would become part of the number.
TEST(CodePage, UndecodableBytesBecomeReplacementCharacters)
{
    const struct
    {
        const char* name;
        CodePage codePage;
        std::string bytes;
        std::wstring text;
    } rows[] = {
        {"invalid gbk byte", CodePage::Gbk,
         "a\xFF"
         "b",
         L"a\uFFFDb"},
        {"gbk lead byte cut off at the end", CodePage::Gbk, "ab\xBB", L"ab\uFFFD"},
        {"gbk lead byte before a blank", CodePage::Gbk, "\xBB a", L"\uFFFD a"},
        {"invalid big5", CodePage::Big5,
         "\xFF"
         "x",
         L"\uFFFDx"},
        {"invalid utf8", CodePage::Utf8, "x\xC3", L"x\uFFFD"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DecodeText(row.bytes, row.codePage), row.text);
    }
}

TEST(CodePage, UnencodableCharactersBecomeQuestionMarks)
{
    // The Korean syllable has no GBK code and becomes a single mark, however many bytes it has
    // elsewhere.
    EXPECT_EQ(EncodeText(L"a한b", CodePage::Gbk), "a?b");
    EXPECT_EQ(EncodeText(L"\U0001F600金", CodePage::Big5), "?\xAA\xF7");
    // A lone surrogate is not a character, so it is replaced too.
    EXPECT_EQ(EncodeText(std::wstring(L"a\xD800"
                                      L"b"),
                         CodePage::Gbk),
              "a?b");
}

// Each thread alternates between the two code pages, so conversions for both overlap in time, and
// it also decodes GBK bytes made beforehand by the main thread.
TEST(CodePage, ConvertsOnManyThreadsAtOnce)
{
    const std::wstring text(2000, L'金'); // in both code pages
    const std::string bytes = EncodeText(text, CodePage::Gbk);
    std::vector<std::thread> threads;
    // One slot per thread: no two threads write the same element, so plain ints are enough, and
    // they are read only after the joins.
    std::vector<int> failures(4, 0);
    for (int thread = 0; thread < 4; ++thread) {
        // The loop variable is captured by value, because it changes while the threads run.
        threads.emplace_back([&, thread] {
            for (int i = 0; i < 200; ++i) {
                const CodePage codePage = (i % 2 == 0) ? CodePage::Gbk : CodePage::Big5;
                const std::string encoded = EncodeText(text, codePage);
                failures[thread] += DecodeText(encoded, codePage) == text ? 0 : 1;
                failures[thread] += DecodeText(bytes, CodePage::Gbk) == text ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
} // namespace pxr9::core
