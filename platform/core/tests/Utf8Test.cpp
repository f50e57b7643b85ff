/*
 * Checks UTF-8 decoding, validation and encoding against literal byte strings, then feeds encoded
 * text back to the decoder to confirm that nothing is lost.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase
{
    const char* name;
    std::string bytes;
    std::wstring expected;
};

TEST(Utf8, DecodesValidAndReplacesInvalidSequences)
{
    // An invalid sequence costs one U+FFFD per byte in these rows: the truncated E9 BB gives two,
    // the surrogate ED A0 80 three.
    const DecodeCase cases[] = {
        {"ascii", "abc", L"abc"},
        {"two byte", "\xC3\xA9", L"\u00E9"},
        {"three byte", "\xE9\xBB\x84", L"\u9EC4"},
        {"four byte", "\xF0\x9F\x98\x80", L"\U0001F600"},
        {"lone continuation", "a\x80z", L"a\uFFFDz"},
        {"truncated", "\xE9\xBB", L"\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pxr9::core::Utf8ToWide(c.bytes), c.expected) << c.name;
        // Validity is derived from the expected text, so a row whose input legitimately encodes
        // U+FFFD would not fit this table.
        EXPECT_EQ(pxr9::core::IsValidUtf8(c.bytes), c.expected.find(L'\uFFFD') == std::wstring::npos) << c.name;
    }
}

TEST(Utf8, EncodesEveryPlaneAndRoundTrips)
{
    const std::wstring text = L"a\u00E9\u9EC4\U0001F600";
    const std::string bytes = pxr9::core::WideToUtf8(text);
    EXPECT_EQ(bytes, "a\xC3\xA9\xE9\xBB\x84\xF0\x9F\x98\x80");
    EXPECT_EQ(pxr9::core::Utf8ToWide(bytes), text);
}

} // namespace
