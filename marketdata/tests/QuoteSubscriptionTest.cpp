// The quotes an owner keeps subscribed (a list of the panel, a trade dialog): a reference per
// product named, released when the products go, and the subscription sent after each change;
// references kept in the set of the feed adapter in use when an account switch replaces the adapter.

#include "marketdata/QuoteSubscription.h"

#include "marketdata/DataInterface.h"
#include "marketdata/SubscribeSet.h"
#include "marketdata/TradeSide.h"
#include "testsupport/MarketTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pxr9::marketdata {
namespace {

// The feed adapter's set as the panel reaches it; `Replace` stands for an account switch, which
// deletes the adapter (and its set) and lets the next login make a new one.
struct FeedStandIn
{
    std::shared_ptr<CSubscribeSet> set = std::make_shared<CSubscribeSet>();
    int sends = 0;

    QuoteSubscription::FeedSet Source()
    {
        return [this] { return set; };
    }
    std::function<void()> Sender()
    {
        return [this] { ++sends; };
    }
    void Replace() { set = std::make_shared<CSubscribeSet>(); }
};

TEST(QuoteSubscription, EachRowHoldsOneReferenceToItsProduct)
{
    FeedStandIn feed;
    CSubscribeSet& set = *feed.set;
    {
        QuoteSubscription positions(feed.Source(), feed.Sender());
        positions.Replace({7, 7, 9}); // two rows of product 7
        EXPECT_EQ(2, set.GetCount(7));
        EXPECT_EQ(1, set.GetCount(9));
        positions.Replace({7, 9}); // one of them closed
        EXPECT_EQ(1, set.GetCount(7));
        positions.Replace({7, 9});
        EXPECT_EQ(2, feed.sends) << "nothing changed: nothing sent";
        QuoteSubscription orders(feed.Source(), feed.Sender());
        orders.Replace({9});
        EXPECT_EQ(2, set.GetCount(9)) << "the lists count apart";
    }
    EXPECT_EQ(0, set.GetCount(7)) << "a list lets go of its references when it ends";
    EXPECT_EQ(0, set.GetCount(9));
}

// A row's profit in a currency that names no USD (EURJPY's yen) converts at the rate of its cross
// product (USDJPY): the list keeps that product's quotes too, and lets them go with the row.
TEST(QuoteSubscription, ARowsCrossProductIsSubscribedWithItAndReleasedWithIt)
{
    testing::FakeTradeSide tradeSide;
    tradeSide.crossCodes[7] = 11; // product 7 converts through product 11
    SetTradeSide(&tradeSide);
    FeedStandIn feed;
    CSubscribeSet& set = *feed.set;
    set.Update(+1, false, CSubscribeSet::kNoOwner, std::vector<int>{11}); // a board shows product 11
    {
        QuoteSubscription positions(feed.Source(), feed.Sender());
        positions.Replace({7, 7, 9});
        EXPECT_EQ(2, set.GetCount(7));
        EXPECT_EQ(3, set.GetCount(11)) << "the board's reference and one for each row";
        EXPECT_EQ(0, set.GetCount(0));
        positions.Replace({9});
        EXPECT_EQ(1, set.GetCount(11)) << "the rows went";
        positions.Replace({7});
        EXPECT_EQ(2, set.GetCount(11));
    }
    EXPECT_EQ(1, set.GetCount(11)) << "the board keeps its reference";
    EXPECT_EQ(0, set.GetCount(7));
    SetTradeSide(nullptr);
}

// A row's cross is found after the row came (the product data were brought up to date later) or
// changes while the row stays: the list takes the new cross at its next refresh and lets go of
// exactly the codes it took, never of a board's reference to another code.
TEST(QuoteSubscription, ACrossFoundOrChangedLaterIsTakenAndOnlyTheTakenCodesAreReleased)
{
    testing::FakeTradeSide tradeSide;
    SetTradeSide(&tradeSide);
    FeedStandIn feed;
    CSubscribeSet& set = *feed.set;
    set.Update(+1, false, CSubscribeSet::kNoOwner, std::vector<int>{11, 12}); // a board shows 11 and 12
    {
        QuoteSubscription positions(feed.Source(), feed.Sender());
        positions.Replace({7});
        EXPECT_EQ(1, set.GetCount(11));
        tradeSide.crossCodes[7] = 11; // the cross is found
        positions.Replace({7});
        EXPECT_EQ(2, set.GetCount(11)) << "the cross found later is taken";
        tradeSide.crossCodes[7] = 12; // the cross changes while the row stays
        positions.Release();
        EXPECT_EQ(1, set.GetCount(11)) << "the cross taken is let go";
        EXPECT_EQ(1, set.GetCount(12)) << "the board's reference stays";
        positions.Replace({7});
        EXPECT_EQ(2, set.GetCount(12));
        tradeSide.crossCodes.erase(7);
    }
    EXPECT_EQ(1, set.GetCount(11));
    EXPECT_EQ(1, set.GetCount(12)) << "the list let go of its reference to the cross it took";
    EXPECT_EQ(0, set.GetCount(7));
    SetTradeSide(nullptr);
}

// The switch deletes the adapter while the list holds references in its set. The list's next rows
// are subscribed in the new adapter's set, and the old references are never taken out of it (where
// they would take away another window's).
TEST(QuoteSubscription, AfterTheFeedAdapterIsReplacedTheRowsAreSubscribedInTheNewSet)
{
    FeedStandIn feed;
    QuoteSubscription positions(feed.Source(), feed.Sender());
    positions.Replace({7, 9});
    const std::weak_ptr<CSubscribeSet> old = feed.set;
    feed.Replace();
    ASSERT_TRUE(old.expired()) << "the old set is gone with its adapter";
    CSubscribeSet& fresh = *feed.set;
    fresh.Update(+1, false, CSubscribeSet::kNoOwner, std::vector<int>{7}); // the board shows product 7

    positions.Replace({7, 9}); // the new account's rows name the same products
    EXPECT_EQ(2, fresh.GetCount(7)) << "the board's reference and the row's";
    EXPECT_EQ(1, fresh.GetCount(9));
    positions.Replace({7});
    EXPECT_EQ(0, fresh.GetCount(9));
    positions.Release();
    EXPECT_EQ(1, fresh.GetCount(7)) << "the board keeps its reference";
}

// Emptied after its set went (the switch empties the panel), the list releases nothing anywhere and
// its next rows count once.
TEST(QuoteSubscription, AListEmptiedAfterItsSetWentReleasesNothingAndCountsItsNextRowsOnce)
{
    FeedStandIn feed;
    QuoteSubscription orders(feed.Source(), feed.Sender());
    orders.Replace({5});
    feed.Replace();
    feed.set->Update(+1, false, CSubscribeSet::kNoOwner, std::vector<int>{5});
    const int sends = feed.sends;
    orders.Release();
    EXPECT_EQ(1, feed.set->GetCount(5)) << "another window's reference stays";
    EXPECT_EQ(sends, feed.sends) << "nothing changed in the feed's set";
    orders.Replace({5});
    EXPECT_EQ(2, feed.set->GetCount(5));
}

CSubscribeSet& AdaptersSet()
{
    return CDataInterface::GetInstance()->GetSubscribeSet();
}

// A dialog follows a product whose profit converts through a cross (7 through 11) and is hidden
// after the cross lookup answers otherwise or the feed adapter was replaced: it lets go of exactly
// the codes it took, never of a board's reference (12, and 7 in a new adapter's set).
TEST(QuoteSubscription, AFollowedProductLetsGoOfExactlyTheCodesItTook)
{
    struct Case
    {
        const char* name;
        std::function<void(testing::MarketSandbox&)> meanwhile;
        int product; // the followed product's count after the release
    };
    const Case cases[] = {
        {"the product list was reloaded", [](testing::MarketSandbox& box) { box.tradeSide.crossCodes[7] = 12; }, 0},
        {"the cross is no longer found", [](testing::MarketSandbox& box) { box.tradeSide.crossCodes.erase(7); }, 0},
        {"the account was switched",
         [](testing::MarketSandbox& box) {
             CDataInterface::DestroyInstance();
             CDataInterface::GetInstance()->SetInterfaces(&box.history, &box.market);
             AdaptersSet().Update(+1, false, CSubscribeSet::kNoOwner, std::vector<int>{7, 12}); // a board's
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MarketSandbox sandbox;
        sandbox.tradeSide.crossCodes[7] = 11;
        AdaptersSet().Update(+1, false, CSubscribeSet::kNoOwner, std::vector<int>{12}); // a board shows 12
        QuoteSubscription dialog;
        dialog.Follow(7);
        ASSERT_EQ(1, AdaptersSet().GetCount(7));
        ASSERT_EQ(1, AdaptersSet().GetCount(11));
        c.meanwhile(sandbox);
        dialog.Release();
        EXPECT_EQ(0, AdaptersSet().GetCount(11)) << "the cross taken is held still";
        EXPECT_EQ(1, AdaptersSet().GetCount(12)) << "the board's reference was taken";
        EXPECT_EQ(c.product, AdaptersSet().GetCount(7));
    }
}

} // namespace
} // namespace pxr9::marketdata
