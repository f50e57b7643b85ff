// The submit state of a trade dialog: one request at a time, the time-out, and the answer that
// comes after it.

#include "orders/TradeProgress.h"
#include "orders/TradeRequestWait.h"

#include <gtest/gtest.h>

namespace pxr9::orders {
namespace {

TEST(TradeRequestWait, AnAnswerWhileEditingIsIgnored)
{
    // Begin has not been called, so no request is open: the answer and the time-out are both
    // refused, and the state stays at editing.
    TradeRequestWait wait;
    EXPECT_FALSE(wait.Answer(0));
    EXPECT_TRUE(wait.IsEditing());
    EXPECT_FALSE(wait.TimeOut());
}

TEST(TradeRequestWait, TheFirstAnswerEndsTheWaitAndLaterOnesChangeNothing)
{
    TradeRequestWait wait;
    wait.Begin(7);
    EXPECT_TRUE(wait.ExpectsAnswer());
    EXPECT_TRUE(wait.Answer(134));
    EXPECT_EQ(134, wait.Result());
    // 0 is the code that reads as success, so letting this second answer through would turn the
    // stored refusal 134 into a success.
    EXPECT_FALSE(wait.Answer(0)) << "a doubled answer";
    EXPECT_EQ(134, wait.Result());
    EXPECT_FALSE(wait.TimeOut()) << "the time-out after the answer";
    EXPECT_EQ(134, wait.Result());
}

TEST(TradeRequestWait, AnAnswerAfterTheTimeOutReplacesTheNoAnswerPage)
{
    TradeRequestWait wait;
    wait.Begin(9);
    EXPECT_TRUE(wait.TimeOut());
    EXPECT_TRUE(wait.IsTimedOut());
    EXPECT_TRUE(wait.ExpectsAnswer()) << "the request is still routed";
    EXPECT_FALSE(wait.IsWaiting()) << "the trade dialogs are free again";
    // The late answer is still taken because the time-out frees the dialogs without ending the
    // request; only this answer ends it.
    EXPECT_TRUE(wait.Answer(0));
    EXPECT_TRUE(wait.IsSuccess());
    EXPECT_FALSE(wait.ExpectsAnswer());
}

TEST(TradeRequestWait, AServerCodeEqualToTheNoAnswerResultIsAnAnswerNotATimeOut)
{
    TradeRequestWait wait;
    wait.Begin(11);
    // The stored result now equals the one a time-out shows, so Result() alone cannot tell the two
    // cases apart.
    EXPECT_TRUE(wait.Answer(kNoAnswerResult));
    EXPECT_TRUE(wait.IsResultShown());
    EXPECT_FALSE(wait.IsTimedOut()) << "the failure page, not the no-answer page";
    EXPECT_FALSE(wait.ExpectsAnswer()) << "a second answer would replace the server's";
    EXPECT_FALSE(wait.Answer(0));
    EXPECT_EQ(kNoAnswerResult, wait.Result());
}

TEST(TradeRequestWait, TheProgressTextsCycleThroughOneSharedCounter)
{
    // The counter outlives a test, so it is reset before the first text is checked.
    ResetProgress();
    EXPECT_EQ(13828u, NextProgressTextId());
    EXPECT_EQ(13832u, NextProgressTextId());
    EXPECT_EQ(13836u, NextProgressTextId());
    EXPECT_EQ(13828u, NextProgressTextId());
    // One text of the second round is already used, so without this reset the next would be 13832.
    ResetProgress();
    EXPECT_EQ(13828u, NextProgressTextId());
}

} // namespace
} // namespace pxr9::orders
