// The number boxes of the formula dialogs: which typed keys pass, the mending of a minus typed
// after the first place, and which texts count as numbers when the dialog reads a box.

#include "formulaui/FloatEditRules.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

namespace pxr9::formulaui {
namespace {

// The verdict depends on the text before the key, not on the cursor. A first minus after "12" is
// therefore accepted, giving "12-" when typed at the end, and WithoutStrayMinus takes it out
// again.
TEST(FloatEditRules, LetsThroughOnlyTheKeysOfASignedDecimal)
{
    struct Case
    {
        const char* what;
        const wchar_t* before;
        UINT key;
        FloatKey verdict;
    };
    const Case cases[] = {
        {"a digit", L"12", L'7', FloatKey::Accepted},
        {"backspace", L"12", 8, FloatKey::Accepted},
        {"the first minus", L"12", L'-', FloatKey::Accepted},
        {"a second minus", L"-12", L'-', FloatKey::Refused},
        {"the first point", L"-1", L'.', FloatKey::Accepted},
        {"a second point", L"-1.5", L'.', FloatKey::Refused},
        {"a letter", L"1", L'e', FloatKey::Refused},
        {"a plus", L"", L'+', FloatKey::Refused},
        {"a space", L"1", L' ', FloatKey::Refused},
        {"a comma", L"1", L',', FloatKey::Refused},
        {"a full-width digit", L"", 0xFF11, FloatKey::Refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeFloatKey(c.before, c.key), c.verdict) << c.what;
    }
}

// A minus in the first place stays and later ones go, so "--5" becomes "-5". No value means that
// the text needs no change, which also holds for an empty one.
TEST(FloatEditRules, AMinusAnywhereButFirstIsTakenOut)
{
    EXPECT_EQ(WithoutStrayMinus(L"12-"), std::optional<CString>(L"12"));
    EXPECT_EQ(WithoutStrayMinus(L"1-2"), std::optional<CString>(L"12"));
    EXPECT_EQ(WithoutStrayMinus(L"--5"), std::optional<CString>(L"-5"));
    EXPECT_EQ(WithoutStrayMinus(L"-12"), std::nullopt);
    EXPECT_EQ(WithoutStrayMinus(L""), std::nullopt);
}

// At least one digit is needed, before or after the point; spaces around the number are allowed.
// The C library's float reader would take "inf", "nan", "1e5" and "0x10", so these are listed as
// refused. Sixty nines, about 1e60, exceed a float's largest value of about 3.4e38.
TEST(FloatEditRules, ReadsOnlyPlainDecimalNumbers)
{
    struct Case
    {
        const wchar_t* text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {L"12", 12.0f},          {L"-1.5", -1.5f},         {L"0.5", 0.5f},           {L".5", 0.5f},
        {L"7.", 7.0f},           {L" 26 ", 26.0f},         {L"", std::nullopt},      {L"-", std::nullopt},
        {L".", std::nullopt},    {L"-.", std::nullopt},    {L"1.2.3", std::nullopt}, {L"1-2", std::nullopt},
        {L"abc", std::nullopt},  {L"inf", std::nullopt},   {L"nan", std::nullopt},   {L"1e5", std::nullopt},
        {L"0x10", std::nullopt}, {L"1,000", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseFloatText(c.text), c.value) << CString(c.text).ToUtf8();
    }
    // More digits than a float holds is no number either.
    EXPECT_EQ(ParseFloatText(CString(L'9', 60)), std::nullopt);
}

} // namespace
} // namespace pxr9::formulaui
