/*
 * Checks the two text classifiers against fixed samples. IsEnglishText must accept ordinary words,
 * even beside a code in capitals, and refuse bare codes, numbers, addresses and texts with Chinese
 * characters, while HasHanCharacter must find one such character wherever it stands.
 */
#include "ui/TextLanguage.h"

#include <gtest/gtest.h>

#include <string>

namespace pxr9::ui {
namespace {

TEST(TextLanguage, EnglishWordsAreEnglishButCodesNamesNumbersAndAddressesAreNot)
{
    struct Case
    {
        const char32_t* text;
        bool english;
    } const cases[] = {
        {U"Commission", true},
        {U"My watchlist", true},
        {U"PXR9 Trading Terminal", true},
        {U"Ticks", true},
        {U"Spot Gold", true},
        {U"View details", true},
        {U"XAUUSD", false},
        {U"DJ30", false},
        {U"USOil1501", false},
        {U"MACD", false},
        {U"W&R", false},
        {U"OK", false},
        {U"1.00", false},
        {U"2026-12-16 09:30:00", false},
        {U"---", false},
        {U"12.5%", false},
        {U"30ms", false},
        {U"https://broker.example/news", false},
        {U"support@broker.example", false},
        {U"PXR9 交易终端", false},
        {U"MACD 指标", false},
        {U"", false},
    };
    for (const Case& c : cases) {
        const std::u32string text(c.text);
        // The message narrows each char32_t to one char, so a failing ASCII sample prints as
        // written but a Chinese one prints garbled.
        EXPECT_EQ(IsEnglishText(text), c.english) << std::string(text.begin(), text.end());
    }
}

TEST(TextLanguage, HanCharactersAreFoundAnywhereInTheText)
{
    EXPECT_TRUE(HasHanCharacter(U"PXR9 交易终端"));
    EXPECT_TRUE(HasHanCharacter(U"持\n仓"));
    EXPECT_FALSE(HasHanCharacter(U"Positions"));
}

} // namespace
} // namespace pxr9::ui
