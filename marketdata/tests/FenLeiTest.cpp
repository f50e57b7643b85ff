/*
 * Checks the category index, which files codes under a category key, keeps them ordered by text
 * and steps from one enabled code to the next. The first test fills the store's own index through
 * a delivered dictionary; the others call AddCode on a local CFenLei. Which codes count as enabled
 * comes from the sandbox's trade side, not from the index.
 */
#include "testsupport/MarketTestSupport.h"

#include "marketdata/Data.h"
#include "marketdata/FenLei.h"

namespace pxr9::marketdata::testing {
namespace {

TEST(FenLei, DictionaryFilesCodesUnderTheirKeyAndTheirMarketKind)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(101, 0x080301, u"XAUUSD", u"Gold")});
    const CFenLei& categories = CData::GetInstance()->GetFenLei();
    // One record is filed twice: under its full key 0x080301 and under 0x080000, the same key with
    // its low 16 bits cleared.
    EXPECT_TRUE(categories.HasCode(0x080301, 101));
    EXPECT_TRUE(categories.HasCode(0x080000, 101));
    EXPECT_FALSE(categories.HasCode(0x080302, 101));
}

TEST(FenLei, StoresEachCodeTextAndIdPairOnce)
{
    CFenLei categories;
    categories.AddCode(1, L"AAA", 10);
    categories.AddCode(1, L"AAA", 10);
    EXPECT_EQ(categories.GetCodeCount(1), 1);
    // Text and id together make the duplicate check, so the same text with id 11 is a second
    // entry.
    categories.AddCode(1, L"AAA", 11);
    EXPECT_EQ(categories.GetCodeCount(1), 2);
}

TEST(FenLei, OrdersCodesByTextAndMasksKeysExceptForGetCodeAt)
{
    CFenLei categories;
    categories.AddCode(0x080301, L"ZZZ", 1);
    categories.AddCode(0x080301, L"AAA", 2);
    std::vector<int> ids;
    ASSERT_TRUE(categories.GetCodeList(0x7F080301, ids));
    EXPECT_EQ(ids, (std::vector<int>{2, 1}));
    // The list and the count ignore the key's top byte, so 0x7F080301 reaches 0x080301; GetCodeAt
    // takes the key as given and answers 0 on a miss.
    EXPECT_EQ(categories.GetCodeCount(0x7F080301), 2);
    EXPECT_EQ(categories.GetCodeAt(0x080301, 0), 2);
    EXPECT_EQ(categories.GetCodeAt(0x7F080301, 0), 0);
    EXPECT_EQ(categories.GetCodeAt(0x080301, 5), 0);
    std::vector<int> untouched{7};
    EXPECT_FALSE(categories.GetCodeList(0x1234, untouched));
    EXPECT_EQ(untouched, std::vector<int>{7});
}

TEST(FenLei, StepsThroughEnabledCodesWrappingAround)
{
    MarketSandbox sandbox;
    CFenLei categories;
    categories.AddCode(5, L"A", 1);
    categories.AddCode(5, L"B", 2);
    categories.AddCode(5, L"C", 3);
    categories.AddCode(5, L"D", 4);
    sandbox.tradeSide.Enable(1);
    sandbox.tradeSide.Enable(3);

    struct Case
    {
        const char* name;
        int current;
        bool forward;
        int expected;
    };
    // With 1 and 3 enabled, going back from 1 wraps to 4, which is disabled, and ends at 3.
    const Case cases[] = {
        {"next skips disabled", 1, true, 3},
        {"next from last wraps to first enabled", 4, true, 1},
        {"previous from first wraps to last enabled", 1, false, 3},
        {"previous skips disabled", 3, false, 1},
        {"code not in category stays", 99, true, 99},
    };
    for (const Case& c : cases) {
        const int result =
            c.forward ? categories.NextTradableCode(c.current, 5) : categories.PrevTradableCode(c.current, 5);
        EXPECT_EQ(result, c.expected) << c.name;
    }
    EXPECT_EQ(categories.GetVisibleCodeCount(5), 2);
}

TEST(FenLei, OnlyEnabledCodeIsReturnedAfterAFullTurn)
{
    MarketSandbox sandbox;
    CFenLei categories;
    categories.AddCode(5, L"A", 1);
    categories.AddCode(5, L"B", 2);
    sandbox.tradeSide.Enable(1);
    // Code 2 is disabled, so the search wraps and ends on its starting code.
    EXPECT_EQ(categories.NextTradableCode(1, 5), 1);
}

} // namespace
} // namespace pxr9::marketdata::testing
