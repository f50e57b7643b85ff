// The quote panel's fields: which values each kind of symbol shows, how high that makes the panel,
// and how each value is written and coloured.

#include "charts/intraday/QuoteFields.h"
#include "marketdata/MarketData.h"
#include "marketdata/QuoteBytes.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pxr9::intraday {
namespace {

// Builds the quote panel's field list from a small hand-made quote and checks the count, text and
// colour of the fields. The fixture fills the quote before each test; a test then changes single
// values and calls Build again, since a list already built does not follow the quote. Fields are
// addressed by their position, so moving one in a kind's list shifts the indexes used here. The
// five colours all differ, so a match identifies one role.
constexpr QuoteFieldColours kColours{RGB(1, 1, 1), RGB(6, 6, 6), RGB(35, 0, 0), RGB(36, 36, 36), RGB(0, 37, 0)};

// Turns an id into text such as #20684, so a test can tell which caption was asked for without
// loading string resources.
CString Caption(UINT id)
{
    CString text;
    text.Format(L"#%u", id);
    return text;
}

class QuoteFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMarketData::SetInvalidMarker(CMarketData::kInvalidMarkerBits); // as the program starts its stores
        // Clears the values that the lines below do not set, including those that tests later
        // write by byte offset.
        std::memset(&quote, 0, sizeof(quote));
        quote.fPreClose = 1.1000f;
        quote.fOpen = 1.1010f;
        quote.fHigh = 1.1050f;
        quote.fLow = 1.0950f;
        quote.fPrice = 1.1020f;
        quote.fChange = 0.0020f;
    }

    [[nodiscard]] std::vector<QuoteField> Build(int kind, bool valid = true) const
    {
        return BuildQuoteFields(kind, quote, valid, 4, 4, kColours, Caption);
    }

    MarketInfo quote{};
};

TEST_F(QuoteFieldsTest, EachKindShowsItsFieldsAndNeedsItsHeight)
{
    struct Case
    {
        int kind;
        std::size_t fields;
        int height;
        UINT lastCaption;
    };
    // The heights match 20 pixels for every two fields, with an odd count rounded up: 14 fields
    // give 140, and 11 need as much as 12, namely 120. Kinds 0 and 5 have no fields and no height.
    for (const Case& c : {Case{1, 14, 140, 20684}, Case{2, 12, 120, 20732}, Case{3, 11, 120, 20728},
                          Case{4, 8, 80, 20628}, Case{8, 8, 80, 20628}, Case{0, 0, 0, 0}, Case{5, 0, 0, 0}}) {
        SCOPED_TRACE(c.kind);
        const std::vector<QuoteField> fields = Build(c.kind);
        ASSERT_EQ(fields.size(), c.fields);
        EXPECT_EQ(QuoteFieldsHeight(c.kind), c.height);
        // Calling back() on an empty vector is undefined, and two of the kinds give one.
        if (!fields.empty()) {
            EXPECT_EQ(fields.back().caption, Caption(c.lastCaption));
        }
    }
}

TEST_F(QuoteFieldsTest, PricesAreColouredAgainstThePreviousClose)
{
    const std::vector<QuoteField> fields = Build(8);
    EXPECT_EQ(fields[0].value, CString(L"1.1020")); // last, above the close
    EXPECT_EQ(fields[0].colour, kColours.rising);
    EXPECT_EQ(fields[2].value, CString(L"1.1000")); // the close itself, always neutral
    EXPECT_EQ(fields[2].colour, kColours.neutral);
    EXPECT_EQ(fields[7].colour, kColours.falling); // low, below the close
}

TEST_F(QuoteFieldsTest, AZeroChangeIsWrittenWithTheDigitsInTheFlatColour)
{
    quote.fChange = 0.0f;
    // The field is copied because the vector returned by Build is gone after this statement.
    const QuoteField change = Build(8)[1];
    EXPECT_EQ(change.value, CString(L"0.0000"));
    EXPECT_EQ(change.colour, kColours.flat);
}

TEST_F(QuoteFieldsTest, AZeroChangeRatioIsNeutralNotFlat)
{
    marketdata::SetQuoteFloat(quote, 64, 0.0f);
    const QuoteField ratio = Build(8)[3];
    EXPECT_EQ(ratio.value, CString(L"0.00%"));
    EXPECT_EQ(ratio.colour, kColours.neutral);
    // The ratio is held as a fraction and shown times 100, so -0.0125 reads -1.25%.
    marketdata::SetQuoteFloat(quote, 64, -0.0125f);
    EXPECT_EQ(Build(8)[3].value, CString(L"-1.25%"));
    EXPECT_EQ(Build(8)[3].colour, kColours.falling);
}

TEST_F(QuoteFieldsTest, WithoutALastPriceTheChangeAndRatioShowDashes)
{
    // The change is still 0.0020 here, so the dashes come from the missing last price alone.
    quote.fPrice = 0.0f;
    const std::vector<QuoteField> fields = Build(8);
    EXPECT_EQ(fields[1].value, CString(L"---"));
    EXPECT_EQ(fields[3].value, CString(L"---"));
    EXPECT_EQ(fields[1].colour, kColours.neutral);
}

TEST_F(QuoteFieldsTest, NumberFieldsFollowTheirFormatsAndDashAMissingValue)
{
    marketdata::SetQuoteFloat(quote, 68, 0.5f);     // shown with two decimals
    marketdata::SetQuoteFloat(quote, 112, 12.345f); // rounded to tenths
    // The unset marker is a bit pattern, so it is written as a raw word and not as a float.
    marketdata::SetQuoteWord(quote, 72, marketdata::kUnsetBits);
    const std::vector<QuoteField> fields = Build(1);
    EXPECT_EQ(fields[11].value, CString(L"0.50"));
    EXPECT_EQ(fields[12].value, CString(L"12.3"));
    EXPECT_EQ(fields[13].value, CString(L"---"));
    EXPECT_EQ(fields[13].colour, kColours.number);
    marketdata::SetQuoteFloat(quote, 112, 0.0f); // zero is no value here
    EXPECT_EQ(Build(1)[12].value, CString(L"---"));
}

TEST_F(QuoteFieldsTest, AnInvalidQuoteKeepsTheCaptionsWithEmptyValues)
{
    const std::vector<QuoteField> fields = Build(1, false);
    ASSERT_EQ(fields.size(), 14u);
    for (const QuoteField& field : fields) {
        EXPECT_FALSE(field.caption.IsEmpty());
        EXPECT_TRUE(field.value.IsEmpty());
    }
    // The last price still lies above the close, yet an invalid quote must not colour it as
    // rising.
    EXPECT_EQ(fields[0].colour, kColours.neutral); // a price
    EXPECT_EQ(fields[6].colour, kColours.number);  // a volume
}

TEST(ChangeRatioOffset, FollowsTheKindsLayout)
{
    EXPECT_EQ(ChangeRatioOffset(1), 76u);
    EXPECT_EQ(ChangeRatioOffset(2), 84u);
    EXPECT_EQ(ChangeRatioOffset(3), 76u);
    EXPECT_EQ(ChangeRatioOffset(4), 64u);
    // A kind without a ratio gives an empty optional, so callers must test it before use.
    EXPECT_FALSE(ChangeRatioOffset(0).has_value());
}

} // namespace
} // namespace pxr9::intraday
