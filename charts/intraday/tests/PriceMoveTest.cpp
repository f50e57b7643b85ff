// Whether a quote field holds a value the panels show: the store's missing mark never does; a value
// that rounds to zero at four decimals does only where zero is allowed.

#include "charts/intraday/PriceMove.h"
#include "marketdata/MarketData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace pxr9::intraday {
namespace {

TEST(HasNonZeroValue, ZeroIsAnythingThatRoundsToZeroAtFourDecimalsAndTheMissingMarkIsNeverAValue)
{
    CMarketData::SetInvalidMarker(CMarketData::kInvalidMarkerBits);
    const float missing = std::bit_cast<float>(CMarketData::kInvalidMarkerBits);
    const struct
    {
        float value;
        bool zeroAllowed;
        bool holds;
    } cases[] = {
        {missing, false, false},   {missing, true, false},     {0.0f, false, false},    {0.0f, true, true},
        {0.000004f, false, false}, {-0.000004f, false, false}, {0.000004f, true, true}, {0.0001f, false, true},
        {-0.0001f, false, true},   {0.00006f, false, true},    {1895.25f, false, true},
    };
    for (const auto& each : cases)
        EXPECT_EQ(HasNonZeroValue(each.value, each.zeroAllowed), each.holds) << each.value << " " << each.zeroAllowed;
}

} // namespace
} // namespace pxr9::intraday
