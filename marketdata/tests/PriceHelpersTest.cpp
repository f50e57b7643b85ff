/*
 * Checks the helpers that turn prices, volumes and amounts into text, along with the decimal
 * arithmetic, code keys and trade status. Most tests compare a helper's result with a fixed
 * answer; the first builds its expected text with swprintf over a grid of values and digit counts.
 * Two tests touch state beyond their own locals: the invalid marker, which is set and then put
 * back to 0, and the trade side reached through a MarketSandbox.
 */
#include "testsupport/MarketTestSupport.h"

#include "marketdata/CodeKey.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/MarketData.h"
#include "marketdata/PriceText.h"

#include <cmath>
#include <cwchar>

namespace pxr9::marketdata::testing {
namespace {

// The price texts are the C library's "%.nf" texts of the nudged value, whatever the size and
// sign of the price and the number of digits.
TEST(PriceHelpers, PriceTextsMatchTheFixedPointFormatOfEveryDigitCount)
{
    const double values[] = {0.125, 1.5, -1.005, 2030.354999, 1e-9, -1e-9, 123456789.125, 1e20, -7.25, 0.5};
    for (const double value : values) {
        for (int digits = 0; digits <= 8; ++digits) {
            // With 2 digits the nudge is 0.0001, so 1.5 becomes 1.5001 and still prints as 1.50.
            const double nudged = value + std::pow(10.0, -(digits + 2));
            wchar_t expected[128];
            std::swprintf(expected, 128, L"%.*f", digits, nudged);
            // A value that counts as zero prints as 0.00 at every digit count, even 0 or 8, so the
            // swprintf text does not apply.
            if (IsZeroAt(digits, value))
                EXPECT_EQ(FormatPrice(digits, value), L"0.00") << value << " " << digits;
            else
                EXPECT_EQ(FormatPrice(digits, value), CString(expected)) << value << " " << digits;
            // Going through float first gives the expected text the same precision loss as the
            // argument. No nudge is added here, and sizes below 1e-8 become 0.0, so -1e-9 prints
            // without a minus sign.
            const auto single = static_cast<double>(static_cast<float>(value));
            std::swprintf(expected, 128, L"%.*f", digits, std::fabs(single) < 1e-8 ? 0.0 : single);
            EXPECT_EQ(FormatFloatPrice(digits, static_cast<float>(value), true), CString(expected))
                << value << " " << digits;
        }
    }
    // A price too long for a short text still comes out whole.
    EXPECT_EQ(FormatFloatPrice(2, 3.0e38f, true).GetLength(), 42);
}

// The nudge of a hundredth of the last digit rounds a stored halfway price up, as a trader reads it:
// 1.005 is stored a little below itself, and a plain fixed-point format would show 1.00.
TEST(PriceHelpers, FormatsPricesWithTheHalfNudge)
{
    // The price is 0 in both calls, so the flag alone chooses between dashes and a number.
    EXPECT_EQ(FormatPriceOrDash(false, 2, 0), L"---");
    EXPECT_EQ(FormatPriceOrDash(true, 2, 0), L"0.00");
    // The nudge is added, not moved away from zero: -7.25 at 1 digit becomes -7.249 and shows
    // -7.2.
    const struct
    {
        int digits;
        double value;
        const wchar_t* shown;
    } cases[] = {{2, 1.005, L"1.01"},  {2, 2030.354999, L"2030.36"}, {0, 0.5, L"1"},
                 {3, 0.125, L"0.125"}, {1, -7.25, L"-7.2"},          {5, 1.234565, L"1.23457"},
                 {2, 0.004, L"0.00"},  {2, 0.125, L"0.13"},          {3, 1.5, L"1.500"},
                 {2, 0, L"0.00"}};
    for (const auto& each : cases)
        EXPECT_EQ(FormatPrice(each.digits, each.value), CString(each.shown)) << each.value << " " << each.digits;
}

TEST(PriceHelpers, FormatsVolumesAndAmountsWithSuffixes)
{
    // The marker is static and outlives the test, hence the reset to 0 at the end.
    CMarketData::SetInvalidMarker(CMarketData::kInvalidMarkerBits);
    struct Case
    {
        float value;
        const wchar_t* volume;
        const wchar_t* amount;
    };
    // Only the volume text shortens a negative number: -2000 gives -2K, but the amount stays
    // -2000.
    const Case cases[] = {
        {1'500'000, L"1.5M", L"1.5M"}, {2000, L"2K", L"2K"},      {12'000, L"12K", L"12K"},
        {999, L"999", L"999"},         {-2000, L"-2K", L"-2000"}, {0, L"0", L"0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatVolume(c.value), c.volume) << c.value;
        EXPECT_EQ(FormatAmount(c.value), c.amount) << c.value;
    }
    float invalid = 0;
    const std::uint32_t bits = CMarketData::kInvalidMarkerBits;
    // Copying the bytes keeps the exact bit pattern; a cast would convert the integer's numeric
    // value instead.
    std::memcpy(&invalid, &bits, sizeof(invalid));
    EXPECT_EQ(FormatVolume(invalid), L"---");
    EXPECT_EQ(FormatFloatPrice(2, invalid, true), L"---");
    EXPECT_EQ(FormatFloatPrice(2, std::nanf(""), true), L"---");
    EXPECT_EQ(FormatFloatPrice(2, -std::nanf(""), true), L"---");
    EXPECT_EQ(FormatFloatPrice(2, 0, false), L"---");
    EXPECT_EQ(FormatFloatPrice(2, 0, true), L"0.00");
    CMarketData::SetInvalidMarker(0);
}

TEST(PriceHelpers, RoundsHalfAwayFromZero)
{
    EXPECT_DOUBLE_EQ(RoundHalfUp(2, 1.2351), 1.24);
    EXPECT_DOUBLE_EQ(RoundHalfUp(2, -1.2351), -1.24);
    EXPECT_DOUBLE_EQ(RoundHalfUp(2, 1.2349), 1.23);
    // No nudge here: 1.005 shows 1.00, where FormatPrice gives 1.01.
    EXPECT_EQ(FormatTwoDecimals(1.005), L"1.00");
    EXPECT_EQ(FormatTwoDecimals(0.0001), L"0.00");
}

TEST(PriceHelpers, DecimalArithmeticAddsUpAtFixedDecimals)
{
    // Dividing by zero yields 0, not infinity.
    EXPECT_DOUBLE_EQ(DecimalDivide(2, 1, 0), 0);
    EXPECT_NEAR(DecimalDivide(2, 1, 4), 0.25, 1e-12);
    EXPECT_NEAR(DecimalAdd(2, 0.1, 0.2), 0.3, 1e-12);
    EXPECT_NEAR(DecimalSubtract(2, 1.0, 0.99), 0.01, 1e-12);
    EXPECT_NEAR(DecimalMultiply(2, 1.5, 2.0), 3.0, 1e-12);
    EXPECT_EQ(CountDigits(12345), 4);
    // The difference is counted in units of the last digit: 0.05 at 2 digits is 5 points.
    EXPECT_EQ(PointDiff(2, 1.25, 1.20), 5);
    EXPECT_NEAR(CalcPointDiff(-2, 0, 1.5, 1.0), 0.005, 1e-12);
    EXPECT_NEAR(CalcPointDiff(1, 2, 1.5, 1.0), 2.5, 1e-12);
}

TEST(PriceHelpers, KeysAreTheCodeIdsCharacters)
{
    // The lowest byte comes first, and the zero top byte adds no character, leaving three.
    EXPECT_EQ(IdToKey(0x00313233), std::string("\x33\x32\x31"));
    EXPECT_EQ(KeyToId(std::string("\x33\x32\x31")), 0x00313233);
    EXPECT_EQ(KeyToId(IdToKey(0x41424344)), 0x41424344);
    EXPECT_EQ(GetUrlFileName(L"http://host/a/b.zip"), L"b.zip");
    EXPECT_EQ(GetUrlFileNameA("plain"), "plain");
}

TEST(PriceHelpers, TradeStatusComesFromTheTradeSide)
{
    MarketSandbox sandbox;
    // Before the trade side knows symbol 5, the status is 3.
    EXPECT_EQ(GetSymbolTradeStatus(5), 3);
    sandbox.tradeSide.Enable(5);
    sandbox.tradeSide.symbols[5].digits = 1;
    EXPECT_EQ(GetSymbolTradeStatus(5), 1);
}

} // namespace
} // namespace pxr9::marketdata::testing
