// Texts of the session: result codes and trade times.

#include "testsupport/SessionTestSupport.h"

#include "marketdata/DayHelpers.h"
#include "trading/session/ChannelController.h"
#include "trading/session/TradeTexts.h"

#include <limits>

namespace pxr9::trading::session::testing {
namespace {

// Compares the session's text formatters with exact expected strings, as UTF-8 on both sides.
// Error texts are looked up in the language table by number, so the cases fix which text belongs
// to which code and not its wording. Trade times also depend on a display zone set outside the
// call, so the time test sets it before formatting and puts it back to 0 at the end.
class SessionTexts : public ::testing::Test
{
protected:
    TradingSandbox sandbox;
};

TEST_F(SessionTexts, ErrorTextsNameTheCodeAfterItsLanguageText)
{
    struct Case
    {
        int code;
        unsigned textId; // 0: no text
    };
    const Case cases[] = {{0, 0},   {1, 8009},   {2, 9462},   {13, 7997},  {14, 8013},  {50, 9654}, {100, 9854},
                          {101, 0}, {102, 9702}, {105, 9858}, {108, 9862}, {109, 9862}, {-5, 0}};
    for (const Case& c : cases) {
        CString expected;
        // A code without a text leaves only the number: 101 gives "(101)", while 1 gives text 8009
        // followed by "(1)".
        expected.Format(L"%s(%d)", c.textId != 0 ? LangText(c.textId).GetString() : L"", c.code);
        EXPECT_EQ(expected.ToUtf8(), GetErrorText(c.code).ToUtf8()) << "code " << c.code;
    }
}

TEST_F(SessionTexts, ServerErrorPairsTakeTheNextTextForTheDetail)
{
    const auto [title, detail] = FormatServerErrorPair(13);
    EXPECT_EQ((LangText(7997) + L"(13)").ToUtf8(), title.ToUtf8());
    EXPECT_EQ((LangText(7998) + L"(13)").ToUtf8(), detail.ToUtf8());
    const auto [unknownTitle, unknownDetail] = FormatServerErrorPair(0);
    EXPECT_EQ("(0)", unknownTitle.ToUtf8());
    EXPECT_EQ("(0)", unknownDetail.ToUtf8());
}

TEST_F(SessionTexts, TradeTimesAreShiftedByTheDisplayZoneAndEndAt32535244800)
{
    marketdata::SetDisplayTimeZone(0);
    EXPECT_EQ("1970-01-01 00:00:00", FormatTradeTime(0).ToUtf8());
    EXPECT_EQ("3001-01-01 07:59:59", FormatTradeTime(32'535'244'799).ToUtf8());
    EXPECT_TRUE(FormatTradeTime(32'535'244'800).IsEmpty());
    marketdata::SetDisplayTimeZone(8);
    EXPECT_EQ("1970-01-01 08:00:00", FormatTradeTime(0).ToUtf8());
    // The smallest 64-bit value leaves no room to take twelve hours off, so a shift made before
    // the range check would overflow.
    marketdata::SetDisplayTimeZone(-12);
    EXPECT_TRUE(FormatTradeTime(std::numeric_limits<std::int64_t>::min()).IsEmpty()) << "a broken record's time";
    marketdata::SetDisplayTimeZone(0);
}

} // namespace
} // namespace pxr9::trading::session::testing
