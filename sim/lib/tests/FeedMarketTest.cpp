/*
 * Checks the quotes and depth that FeedMarket makes and the user names that IsValidFeedUser
 * accepts, as plain calls with no server or socket. The time is an argument of Quote, so the tests
 * pick fixed moments and need no clock. Expected prices are worked out from the market's own
 * PricePath, and Depth is given a quote that Quote returned before.
 */
#include "sim/lib/FeedMarket.h"

#include "sim/lib/FeedSession.h"
#include "sim/lib/TradingDay.h"

#include <gtest/gtest.h>

namespace pxr9::sim {
namespace {

// A whole number of days, 19724 times 86400 seconds, so it can name a trading day. Quote takes
// milliseconds, hence the factor of 1000 at the calls.
constexpr std::int64_t kDay = 1704153600;
const std::int32_t kOil = SymbolCatalog::MakeCodeId("142");

TEST(FeedMarket, QuoteOpensAtTheTradingDaysFirstPriceAndTracksItsRange)
{
    const SymbolCatalog catalog;
    FeedMarket market(catalog, 4);
    const PricePath& path = *market.FindPath(kOil);
    // The extra 250 ms tell two uses of the time apart: the price is read from the path at the
    // fraction of a second, while nTime drops it.
    const std::int64_t nowMs = (TradingDayBegin(kDay) + 5 * 3600) * 1000 + 250;

    const MarketInfo quote = market.Quote(kOil, nowMs);
    const float opening =
        static_cast<float>(RoundToDigits(path.PriceAt(static_cast<double>(TradingDayBegin(kDay))), 2));
    EXPECT_FLOAT_EQ(quote.fOpen, opening);
    EXPECT_FLOAT_EQ(quote.fPreClose, opening);
    EXPECT_FLOAT_EQ(quote.fPrice, static_cast<float>(RoundToDigits(path.PriceAt(nowMs / 1000.0), 2)));
    EXPECT_FLOAT_EQ(quote.fChange, quote.fPrice - quote.fPreClose);
    // The raw price in both fields: the trade symbol's spread makes the ask.
    EXPECT_FLOAT_EQ(quote.fBuy, quote.fPrice);
    EXPECT_FLOAT_EQ(quote.fSell, quote.fPrice);
    EXPECT_GE(quote.fHigh, std::max(quote.fOpen, quote.fPrice));
    EXPECT_LE(quote.fLow, std::min(quote.fOpen, quote.fPrice));
    EXPECT_GT(quote.fVolume, 0.0f);
    EXPECT_EQ(quote.nTime, static_cast<std::int32_t>(nowMs / 1000));
    EXPECT_EQ(quote.nCodeId, kOil);
    EXPECT_EQ(quote.nCategoryHigh, 8);
    EXPECT_EQ(quote.nCategoryMiddle, 3);
    EXPECT_EQ(quote.nCategoryLow, 4);

    // Asking again at the same time, or from a fresh market, gives the same quote.
    const MarketInfo again = market.Quote(kOil, nowMs);
    FeedMarket fresh(catalog, 4);
    const MarketInfo other = fresh.Quote(kOil, nowMs);
    // Comparing raw bytes takes in whatever padding the record has, so it must be filled the same
    // way each time.
    EXPECT_EQ(std::memcmp(&quote, &again, sizeof quote), 0);
    EXPECT_EQ(std::memcmp(&quote, &other, sizeof quote), 0);
}

TEST(FeedMarket, ANewTradingDayStartsItsRangeAndVolumeAfresh)
{
    const SymbolCatalog catalog;
    FeedMarket market(catalog, 4);
    // Twenty hours into one day against one minute into the next: a volume that ran on would have
    // grown, not shrunk.
    const MarketInfo late = market.Quote(kOil, (TradingDayBegin(kDay) + 20 * 3600) * 1000);
    const MarketInfo next = market.Quote(kOil, (TradingDayBegin(kDay + kSecondsPerDay) + 60) * 1000);
    EXPECT_LT(next.fVolume, late.fVolume);
    EXPECT_NE(next.fOpen, late.fOpen);
}

TEST(FeedMarket, DepthLaddersAwayFromTheQuote)
{
    const SymbolCatalog catalog;
    FeedMarket market(catalog, 4);
    const MarketInfo quote = market.Quote(kOil, kDay * 1000);
    const BuySellRecord depth = market.Depth(quote);
    const double spread = market.FindPath(kOil)->Spec().spread;
    EXPECT_FLOAT_EQ(depth.buy.aLevels[0].fPrice, quote.fBuy);
    // The first ask is the quote's raw price plus the spread, rounded to 2 digits.
    EXPECT_FLOAT_EQ(depth.sell.aLevels[0].fPrice, static_cast<float>(RoundToDigits(quote.fBuy + spread, 2)));
    for (int level = 1; level < 5; ++level) {
        EXPECT_LT(depth.buy.aLevels[level].fPrice, depth.buy.aLevels[level - 1].fPrice);
        EXPECT_GT(depth.sell.aLevels[level].fPrice, depth.sell.aLevels[level - 1].fPrice);
        EXPECT_GE(depth.sell.aLevels[level].fVolume, 1.0f);
    }
}

TEST(FeedSession, AcceptsOnlyPlainUserNames)
{
    for (const wchar_t* good : {L"8001", L"demo.8001", L"user_1@broker-x"})
        EXPECT_TRUE(IsValidFeedUser(good)) << good;
    for (const wchar_t* bad : {L"", L"a b", L"x;drop", L"名字", L"../etc", L"tab\t"})
        EXPECT_FALSE(IsValidFeedUser(bad));
    // The length limit lies between these two: 63 characters pass, 64 do not.
    EXPECT_TRUE(IsValidFeedUser(std::wstring(63, L'a')));
    EXPECT_FALSE(IsValidFeedUser(std::wstring(64, L'a')));
}

} // namespace
} // namespace pxr9::sim
