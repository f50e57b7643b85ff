// The composition of the trade messages at their edges: which events give a message, the stop and
// point texts, the removed stops, and the traditional forms of text and title.

#include "tradelists/TradeMsgTexts.h"

#include "testsupport/TempProgramFolder.h"

#include "outside/glossa/TextRes.h"
#include "trading/TradeData.h"
#include "trading/session/TradeTexts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pxr9::tradelists {
namespace {

using pxr9::trading::session::LangText;

// Checks which deals, order and position changes and request responses yield a trade message, and
// what its text, title, category and time are. Before each test SetUp copies the text resources
// into a temporary folder, starts a fresh text singleton in simplified Chinese and sets the
// store's first server time; TearDown drops the singleton again. Expected texts come mostly from
// the same tables through T, so a test fixes which text ids are joined and how, while amounts,
// spacing and traditional forms are written out. The last test uses no fixture, because it passes
// complete strings to MakeTraditionalForms.
class TradeMsgTextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On Linux this link names the running executable, so the resources are found beside the
        // test binary whatever the working directory is.
        const std::filesystem::path shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
        std::filesystem::copy(shipped, folder.Path("Glossa"), std::filesystem::copy_options::recursive);
        // The singleton outlives a fixture, so an instance left from before is dropped and
        // GetInstance has to build a new one for this test.
        CTextRes::DestroyInstance();
        CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
        store.m_nFirstServerTime = kFirstServerTime;
    }
    void TearDown() override { CTextRes::DestroyInstance(); }

    static PXR9_DATA_DEAL Deal(std::uint8_t reason, std::int64_t time)
    {
        PXR9_DATA_DEAL deal;
        // The three ids differ so that an expected text proves which one was used: 42 names the
        // position, 9 appears for an opened pending order, 7 for a closing deal.
        deal.id = 7;
        deal.posid = 42;
        deal.orderid = 9;
        deal.dr = 1;
        deal.Reason = reason;
        deal.Symbol.Set(L"GBPUSD");
        deal.volume = 0.1;
        deal.price = 1.25;
        deal.time = time;
        return deal;
    }
    static CString T(unsigned id) { return LangText(id); }

    static constexpr std::int64_t kFirstServerTime = 1'700'000'000;
    // Ten minutes after the first server time, so it cannot be mistaken for a zero time or for an
    // order's own placement time.
    static constexpr std::int64_t kEventTime = kFirstServerTime + 600;
    core::testing::TempProgramFolder folder{"pxr9-msgtexts"};
    CTradeData store;
    // Built from store, so it must stay declared after it: members are constructed in declaration
    // order and destroyed in reverse.
    TradeMsgTexts texts{store};
};

TEST_F(TradeMsgTextsTest, ADealIsNewOnlyAfterTheSessionsFirstServerTime)
{
    // The limit itself counts as old: a deal at 1,700,000,000 gives nothing, one a second later
    // gives a message.
    EXPECT_FALSE(texts.Deal(Deal(1, kFirstServerTime))) << "a deal replayed at login";
    EXPECT_TRUE(texts.Deal(Deal(1, kFirstServerTime + 1)));
    EXPECT_FALSE(texts.Deal(Deal(3, kFirstServerTime + 1))) << "a reason without a message";
}

TEST_F(TradeMsgTextsTest, EachDealReasonHasItsCategoryTitleAndSide)
{
    struct Case
    {
        std::uint8_t reason;
        std::uint8_t category;
        unsigned title;
        const wchar_t* tail; // what follows the reason word
    };
    // Reasons are matched as whole values, not as bits: 160 is 128 + 32 yet has its own category,
    // and 3 gives no message although 1 and 2 do. With the same dr, the opening row reads as a buy
    // and the closing rows as a sell. The spacing before the bracket and after the @ differs
    // between rows and is compared exactly.
    const Case cases[] = {
        {2, kMsgPendingOpened, 13663, L"(#9 买入 0.10手 @ 1.25000)"},
        {8, kMsgClosePosition, 13667, L"(#7 卖出 0.10手 @1.25000)"},
        {16, kMsgStopLossClose, 13675, L" (#7 卖出 0.10手 @1.25000)"},
        {32, kMsgTakeProfitClose, 13679, L" (#7 卖出 0.10手 @1.25000)"},
        {128, kMsgStopOut, 13671, L"(#7 卖出 0.10手 @1.25000)"},
        {160, kMsgSystemClose, 13683, L"(#7 卖出 0.10手 @1.25000)"},
    };
    for (const Case& c : cases) {
        const std::optional<TradeMsgInfo> message = texts.Deal(Deal(c.reason, kFirstServerTime + 5));
        // ASSERT ends the test here, since the lines below dereference the optional.
        ASSERT_TRUE(message) << int(c.reason);
        EXPECT_EQ(c.category, message->logtype) << int(c.reason);
        EXPECT_EQ(T(c.title), message->type);
        EXPECT_EQ(L"GBPUSD #42 " + T(c.title) + c.tail, message->content) << int(c.reason);
        EXPECT_EQ(kFirstServerTime + 5, message->time);
        EXPECT_EQ("GBPUSD", message->symbol);
    }
}

TEST_F(TradeMsgTextsTest, AModificationNamesOnlyTheFieldsThatChanged)
{
    PXR9_DATA_ORDER old;
    old.id = 5;
    old.symbol.Set(L"GBPUSD");
    old.volume = 0.1;
    old.price = 1.2;
    old.takeprofit = 1.3;
    PXR9_DATA_ORDER order = old;
    order.takeprofit = 0;
    // A price of 0 reads as the word for "not set" instead of 0.00000. The unchanged volume and
    // price do not appear.
    EXPECT_EQ(L"GBPUSD #5   " + T(10062) + L"\uFF1A1.30000 -> " + T(11485),
              texts.OrderModify(order, old, kEventTime).content);

    order = old;
    // With usedip set the stop is taken from losspoint, so the change runs from "not set" to 30
    // with the point unit behind it.
    order.usedip = 1;
    order.losspoint = 30;
    EXPECT_EQ(L"GBPUSD #5   " + T(10058) + L"\uFF1A" + T(11485) + L" -> 30" + T(13772),
              texts.OrderModify(order, old, kEventTime).content)
        << "a stop given in points shows its points";
    EXPECT_EQ(CString(L"GBPUSD #5 "), texts.OrderModify(old, old, kEventTime).content)
        << "nothing changed: the bare name";
}

TEST_F(TradeMsgTextsTest, ARemovedStopReadsAsCancelledByWhoeverRemovedIt)
{
    // The row holds the stops before the change and the position those after it. Here the stop
    // loss goes from 1.2 to 0 while the take profit stays at 1.3.
    PXR9_CHICANG_INDENT row;
    row.id.Set(L"42");
    row.code.Set("GBPUSD");
    row.stoploss = 1.2;
    row.takeprofit = 1.3;
    _st_Data2_Pos position;
    position.symbol.Set(L"GBPUSD");
    position.stoploss = 0;
    position.takeprofit = 1.3;
    TradeMsgInfo mine = texts.PositionStops(row, position, true, kEventTime);
    EXPECT_EQ(T(8600), mine.type);
    EXPECT_EQ(kEventTime, mine.time) << "an open position's close time is 0: the time of the change";
    EXPECT_EQ(L"GBPUSD #42 " + T(9234) + T(9890), mine.content);
    EXPECT_EQ(T(8604), texts.PositionStops(row, position, false, kEventTime).type);

    // Now the take profit moves as well, from 1.3 to 1.35, so the message is no longer a plain
    // cancellation: it takes the modification title and lists both fields with old and new values.
    position.takeprofit = 1.35;
    const TradeMsgInfo changed = texts.PositionStops(row, position, true, kEventTime);
    EXPECT_EQ(T(12894), changed.type);
    EXPECT_EQ(L"GBPUSD #42 " + T(9938) + L"\uFF1A 1.20000 --> " + T(11485) + L" " + T(61031) +
                  L"\uFF1A 1.30000 --> 1.35000",
              changed.content);

    const TradeMsgInfo cleared = texts.PositionStopsCleared(row, position, kEventTime);
    EXPECT_EQ(L"GBPUSD #42 " + T(9234) + T(9938) + T(9942), cleared.content);
}

TEST_F(TradeMsgTextsTest, AnUnknownRequestKindGivesNoMessage)
{
    EXPECT_FALSE(texts.Response(0, 6, 0));
    // The arguments are the error code, the request kind and a time in milliseconds: 2,000 becomes
    // second 2 in the message, and code 3 ends the text in brackets.
    const std::optional<TradeMsgInfo> refused = texts.Response(3, 5, 2'000);
    ASSERT_TRUE(refused);
    EXPECT_EQ(2, refused->time);
    EXPECT_EQ(T(11685) + L"\uFF01" + T(9466) + L"(3)", refused->content);
    EXPECT_EQ(CString(L"平倉失敗\uFF01尚未登入(3)"), refused->contentTrad)
        << "the traditional text takes the error's traditional form";
}

TEST_F(TradeMsgTextsTest, ASuccessReadsAsOneInEveryKindNeverAsAFailureOrACode)
{
    // Kind 6 is left out because it gives no message, as the test before this one checks.
    const struct
    {
        int kind;
        CString expected;
    } cases[] = {
        {1, T(11617)}, {2, T(11617)}, {3, T(11625)}, {4, T(11621)}, {5, T(9190)}, {7, T(12894) + T(26924)},
        {8, T(91521)},
    };
    for (const auto& c : cases) {
        const std::optional<TradeMsgInfo> message = texts.Response(0, c.kind, 5'000);
        ASSERT_TRUE(message) << c.kind;
        EXPECT_EQ(c.expected, message->content) << c.kind;
        // Find returns -1 when the text is absent. A refusal ends in its code, such as (3), but a
        // success must not end in (0).
        EXPECT_EQ(-1, message->content.Find(L"(0)")) << c.kind;
        EXPECT_EQ(-1, message->content.Find(L"失败")) << c.kind;
        EXPECT_EQ(-1, message->contentTrad.Find(L"失敗")) << c.kind;
        EXPECT_EQ(-1, message->contentTrad.Find(L"设置")) << "the traditional form is traditional: " << c.kind;
        // If a text id gave an empty string, two empty strings would compare equal above, so the
        // expected text itself must hold something.
        EXPECT_FALSE(c.expected.IsEmpty()) << c.kind << ": the success text is in the tables";
    }
}

TEST_F(TradeMsgTextsTest, AnEndedOrderCarriesTheTimeItEndedAndSaysWhoEndedIt)
{
    PXR9_DATA_ORDER order;
    order.id = 5;
    order.symbol.Set(L"GBPUSD");
    order.time = kFirstServerTime - 3'600; // placed an hour before
    // Status 5 takes its wording from the flag, 8600 for false and 8604 for true, while status 6
    // below has a text of its own.
    const TradeMsgInfo mine = texts.OrderStatus(order, 5, false, kEventTime);
    EXPECT_EQ(kEventTime, mine.time) << "the time of the cancel, not of the placement";
    EXPECT_EQ(L"GBPUSD #5 " + T(8600), mine.content);
    EXPECT_EQ(L"GBPUSD #5 " + T(8604), texts.OrderStatus(order, 5, true, kEventTime).content)
        << "no note: nothing after the word";
    EXPECT_EQ(L"GBPUSD #5 " + T(11713), texts.OrderStatus(order, 6, true, kEventTime).content);
    order.Comment.Set(L"expired");
    EXPECT_EQ(L"GBPUSD #5 " + T(8604) + L" expired", texts.OrderStatus(order, 5, true, kEventTime).content);
    EXPECT_EQ(kEventTime, texts.OrderModify(order, order, kEventTime).time);
}

TEST(TradeMsgTraditionalForms, NamesAndFixedWordsTurnTraditionalInTheirOwnForms)
{
    struct Case
    {
        const char* name;
        const wchar_t* type;
        const wchar_t* content;
        const wchar_t* contentTrad; // given before the conversion
        const wchar_t* expectedContent;
        const wchar_t* expectedTrad;
        const wchar_t* expectedTypeTrad;
    };
    // With an empty contentTrad the traditional text is made from the content; a given one is
    // converted by itself, so the "x" of the third row does not reach it. The second row shows the
    // product name also being turned back to its simplified form in the content.
    const Case cases[] = {
        {"words", L"市价开仓", L"现货黄金 买入 没有设置 价格 点数 失败", L"", L"现货黄金 买入 没有设置 价格 点数 失败",
         L"現貨黃金 買入 沒有設置 價格 點數 失敗", L"市價開倉"},
        {"the traditional name in the simplified text", L"撤单", L"現貨黃金 卖出", L"", L"现货黄金 卖出",
         L"現貨黃金 賣出", L"撤單"},
        {"a given traditional text is the start", L"闪电", L"现货黄金 x", L"现货黄金 拒绝", L"现货黄金 x",
         L"現貨黃金 拒絕", L"閃電"},
        {"English stays as it is", L"Market order", L"Spot Gold Buy", L"", L"Spot Gold Buy", L"Spot Gold Buy",
         L"Market order"},
    };
    for (const Case& c : cases) {
        TradeMsgInfo message;
        message.type = c.type;
        message.content = c.content;
        message.contentTrad = c.contentTrad;
        MakeTraditionalForms(message, L"现货黄金", L"現貨黃金");
        EXPECT_EQ(CString(c.expectedContent), message.content) << c.name;
        EXPECT_EQ(CString(c.expectedTrad), message.contentTrad) << c.name;
        EXPECT_EQ(CString(c.expectedTypeTrad), message.typeTrad) << c.name;
    }
}

} // namespace
} // namespace pxr9::tradelists
