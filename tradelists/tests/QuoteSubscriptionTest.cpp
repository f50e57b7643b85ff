// The quotes a list of the panel keeps subscribed: a reference per row's product, released when
// the rows go, and the subscription sent after each change.

#include "tradelists/QuoteSubscription.h"

#include "marketdata/SubscribeSet.h"

#include <gtest/gtest.h>

namespace pxr9::tradelists {
namespace {

TEST(QuoteSubscription, EachRowHoldsOneReferenceToItsProduct)
{
    CSubscribeSet set;
    int sends = 0;
    {
        QuoteSubscription positions(set, [&] { ++sends; });
        positions.Replace({7, 7, 9}); // two rows of product 7
        EXPECT_EQ(2, set.GetCount(7));
        EXPECT_EQ(1, set.GetCount(9));
        positions.Replace({7, 9}); // one of them closed
        EXPECT_EQ(1, set.GetCount(7));
        positions.Replace({7, 9});
        EXPECT_EQ(2, sends) << "nothing changed: nothing sent";
        QuoteSubscription orders(set, [&] { ++sends; });
        orders.Replace({9});
        EXPECT_EQ(2, set.GetCount(9)) << "the lists count apart";
    }
    EXPECT_EQ(0, set.GetCount(7)) << "a list lets go of its references when it ends";
    EXPECT_EQ(0, set.GetCount(9));
}

} // namespace
} // namespace pxr9::tradelists
