/*
 * Checks Base64Encode's text, its returned length and its refusals, with a helper that turns the
 * raw output buffer into a string.
 */
#include "foundation/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Encode(const std::string& bytes)
{
    // The spare 8 characters cover the last partial group: 11 bytes give 3 * 4 + 8 = 20 places for
    // the 16 written.
    std::wstring out(bytes.size() / 3 * 4 + 8, L'#');
    const int length =
        Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), out.data());
    EXPECT_GE(length, 0);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

TEST(Base64, EncodesWithTheStandardAlphabetAndPadding)
{
    struct Case
    {
        std::string bytes;
        const wchar_t* text;
    } const cases[] = {
        {"abc", L"YWJj"},
        {"ab", L"YWI="},
        {"a", L"YQ=="},
        {"", L""},
        {std::string("\xFB\xFF\xBF", 3), L"+/+/"},
        {"hello world", L"aGVsbG8gd29ybGQ="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.bytes), c.text) << c.bytes;
}

TEST(Base64, NullOutputAsksForTheLength)
{
    const unsigned char bytes[7] = {};
    // Seven bytes make two full groups and a padded one, 3 * 4 = 12 characters.
    EXPECT_EQ(Base64Encode(bytes, 7, nullptr), 12);
    EXPECT_EQ(Base64Encode(bytes, 0, nullptr), 0);
}

TEST(Base64, RefusesNullInputAndNegativeLength)
{
    wchar_t out[8];
    const unsigned char bytes[3] = {1, 2, 3};
    EXPECT_EQ(Base64Encode(nullptr, 3, out), -1);
    EXPECT_EQ(Base64Encode(bytes, -1, out), -1);
}

TEST(Base64, WritesNothingBeyondTheReturnedLength)
{
    wchar_t out[8];
    std::fill(std::begin(out), std::end(out), L'#');
    const unsigned char bytes[2] = {'a', 'b'};
    ASSERT_EQ(Base64Encode(bytes, 2, out), 4);
    // The filler survives right after the text, so no terminating zero is written and callers must
    // use the returned length.
    EXPECT_EQ(out[4], L'#');
}

} // namespace
