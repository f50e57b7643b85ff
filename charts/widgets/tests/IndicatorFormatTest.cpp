/*
 * Checks how indicator values become text. A formula's name leads to a table entry with two
 * precision codes and optional level values, and a code then decides the form of a value or its
 * number of decimals. Codes from 0 up are decimal counts, while the named ones select the price,
 * volume and amount forms. The value tests need the marker for missing values, which is shared
 * state in CMarketData, so their fixture sets it before each test and clears it afterwards.
 */
#include "charts/widgets/IndicatorFormat.h"

#include "marketdata/MarketData.h"

#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

TEST(IndicatorFormatTable, FindsAnEntryByItsExactName)
{
    const IndicatorFormatEntry* kdj = FindIndicatorFormat(L"KDJ");
    ASSERT_NE(kdj, nullptr);
    EXPECT_EQ(kdj->scalePrecision, 0);
    EXPECT_EQ(kdj->valuePrecision, 2);
    ASSERT_EQ(kdj->levelCount, 5);
    // The levels are a bare pointer with a separate count, so they are copied into a vector to
    // compare values and order together.
    EXPECT_EQ(std::vector<float>(kdj->levels, kdj->levels + kdj->levelCount),
              (std::vector<float>{0.0f, 20.0f, 50.0f, 80.0f, 100.0f}));
    EXPECT_EQ(FindIndicatorFormat(L"kdj"), nullptr) << "names are compared case-sensitively";
    EXPECT_EQ(FindIndicatorFormat(L"VOL2"), nullptr);
    EXPECT_EQ(FindIndicatorFormat(L""), nullptr);
    EXPECT_EQ(FindIndicatorFormat(L"KDJ"), kdj) << "the entry stays where it is";
}

// One row per formula: its name, the two expected precision codes and the number of levels.
struct EntryCase
{
    const wchar_t* name;
    int scale;
    int value;
    int levels;
};

TEST(IndicatorFormatTable, EntriesCarryTheirPrecisionsAndLevels)
{
    const EntryCase cases[] = {
        {L"DDI", 2, 4, 0},   {L"MACD", -1, -1, 0}, {L"PRICEOSC", 1, 2, 0}, {L"DBCD", 3, 4, 0}, {L"W&R", 0, 2, 5},
        {L"LW&R", 0, 2, 5},  {L"RSI", 0, 2, 5},    {L"MFI", 0, 2, 5},      {L"PSY", 2, 2, 0},  {L"VOL", 0, 2, 0},
        {L"ATR", -1, -1, 0}, {L"QSS", 3, 4, 0},    {L"BDDTQ", 2, 3, 0},    {L"DMI", 0, 2, 0},  {L"LONG", 0, 2, 0},
    };
    for (const EntryCase& c : cases) {
        const IndicatorFormatEntry* entry = FindIndicatorFormat(c.name);
        ASSERT_NE(entry, nullptr) << CString(c.name).ToUtf8();
        EXPECT_EQ(entry->scalePrecision, c.scale) << CString(c.name).ToUtf8();
        EXPECT_EQ(entry->valuePrecision, c.value) << CString(c.name).ToUtf8();
        EXPECT_EQ(entry->levelCount, c.levels) << CString(c.name).ToUtf8();
        // The pointer is null exactly when the count is 0, so code that reads levels has to go by
        // the count.
        EXPECT_EQ(entry->levels == nullptr, c.levels == 0) << CString(c.name).ToUtf8();
    }
    // Formulas outside the table: the callers write them with the price digits.
    for (const wchar_t* name : {L"MA", L"BOLL", L"EXPMA", L"ZVOL"}) {
        EXPECT_EQ(FindIndicatorFormat(name), nullptr) << CString(name).ToUtf8();
    }
}

// One row per value. The digits are the symbol's and matter to the price code; the plain decimal
// counts ignore them.
struct ValueCase
{
    int precision;
    float value;
    int digits;
    const wchar_t* text;
};

// The quote store marks a missing value as the program does.
class IndicatorValueText : public ::testing::Test
{
protected:
    void SetUp() override { CMarketData::SetInvalidMarker(CMarketData::kInvalidMarkerBits); }
    void TearDown() override { CMarketData::SetInvalidMarker(0); }
};

TEST_F(IndicatorValueText, WritesByThePrecisionCode)
{
    // 1234.5 becomes 1.2345 thousand and is written 1.23K; 1500000 would be 1.50M and loses its
    // zero. Values below a thousand keep theirs, as 1.500 shows. A tiny negative value is written
    // 0.00 without a minus sign.
    const ValueCase cases[] = {
        // Decimals, with thousands and millions abbreviated and their trailing zeros dropped.
        {2, 1234.5f, 2, L"1.23K"},
        {2, 1000000.0f, 2, L"1M"},
        {2, 1500000.0f, 2, L"1.5M"},
        {2, -2500.0f, 2, L"-2.5K"},
        {2, -1500.0f, 2, L"-1.5K"},
        {2, 999.994f, 2, L"999.99"},
        {2, 5e-9f, 2, L"0.00"},
        {2, -5e-9f, 2, L"0.00"},
        {2, 1000.0f, 2, L"1K"},
        {0, 12.6f, 2, L"13"},
        {4, 0.123456f, 2, L"0.1235"},
        {3, 1.5f, 2, L"1.500"},
        {0, 25000000.0f, 2, L"25M"},
        // The price code writes with the symbol's digits, zero included.
        {kPrecisionPrice, 0.0f, 3, L"0.000"},
        {kPrecisionPrice, 1.23456f, 4, L"1.2346"},
        {kPrecisionPrice, std::bit_cast<float>(CMarketData::kInvalidMarkerBits), 4, L"---"},
        // The volume and amount codes take the quote views' forms.
        {kPrecisionVolume, 1500000.0f, 2, L"1.5M"},
        {kPrecisionVolume, 999.0f, 2, L"999"},
        {kPrecisionAmount, 12000.0f, 2, L"12K"},
    };
    for (const ValueCase& c : cases) {
        // Starts with other text, so a function that appended to the string or left it alone would
        // fail.
        CString text = L"old";
        const CString& written = FormatIndicatorValue(text, c.precision, c.value, c.digits);
        EXPECT_EQ(&written, &text) << "the caller's string is written";
        EXPECT_EQ(text, CString(c.text)) << c.precision << " " << c.value;
    }
}

// The price code hands back the 5 digits it was given, volume and amount have no decimals, and a
// plain count such as 3 is returned as it is.
TEST_F(IndicatorValueText, ScaleDecimalsOfAPrecisionCode)
{
    EXPECT_EQ(DecimalsOfPrecision(kPrecisionPrice, 5), 5);
    EXPECT_EQ(DecimalsOfPrecision(kPrecisionVolume, 5), 0);
    EXPECT_EQ(DecimalsOfPrecision(kPrecisionAmount, 5), 0);
    EXPECT_EQ(DecimalsOfPrecision(3, 5), 3);
    EXPECT_EQ(DecimalsOfPrecision(0, 5), 0);
}

} // namespace
