/*
 * Checks the symbol dictionary: how delivered records become names, option chains and lookup
 * tables, and how these behave when the dictionary is applied again, cleared or read from other
 * threads. Most tests set up a MarketSandbox, deliver records with DeliverDict and query the CDict
 * held by CData. Settings that shape the result, such as enabled symbols, account currency or
 * client settings, are put into the sandbox before the delivery where applying the records depends
 * on them. Applying also has effects outside the table, namely notices, startup quote requests and
 * subscriptions, and these are read from the sandbox or a RecordingWindow. The last two tests call
 * OnRecvDict directly.
 */
#include "testsupport/MarketTestSupport.h"

#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/DisplayLanguage.h"
#include "marketdata/State.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pxr9::marketdata::testing {
namespace {

CDict& Dict()
{
    return CData::GetInstance()->GetDict();
}

CodeInfo Info(int codeId)
{
    CodeInfo info;
    // An ASSERT macro returns without a value and cannot be used in a function that returns one. A
    // failed lookup is therefore reported with its id and the test goes on with whatever info
    // holds.
    EXPECT_TRUE(Dict().GetCodeInfo(codeId, info)) << codeId;
    return info;
}

TEST(Dict, FuturesNamesGetTheContractMonthOfTheCurrentDecade)
{
    MarketSandbox sandbox; // the clock stands in January 2024
    DeliverDict({MakeDictRecord(1, 0x020301, u"SHFF5", u"Crude", u"原油"),
                 MakeDictRecord(2, 0x020302, u"SHFF5", u"Crude2"),
                 MakeDictRecord(3, 0x020302, u"SHFZ9", u"Crude3", u"油")});
    // The code ends in a month letter and a year digit: F5 gives month 01 and, with the clock in
    // 2024, year 2025; Z9 gives 2029/12. Key 0x020301 puts the word for futures before the date,
    // 0x020302 does not. Where no Chinese name was given, the code takes its place.
    EXPECT_EQ(Info(1).strSimplifiedName, L"原油期货2025/01");
    EXPECT_EQ(Info(1).strTraditionalName, L"SHFF5期貨2025/01");
    EXPECT_EQ(Info(2).strSimplifiedName, L"SHFF52025/01");
    EXPECT_EQ(Info(3).strSimplifiedName, L"油2029/12");
}

TEST(Dict, OptionsAreFiledInTheOptionChain)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(10, 0x030101, u"ABC24000A5", u"Call", u"甲"),
                 MakeDictRecord(11, 0x030101, u"ABC24000M5", u"Put", u"甲")});
    int call = 0;
    int put = 0;
    // ABC24000A5 splits into the underlying ABC, strike 24000, a letter and the year digit 5. The
    // letter tells both side and month: A is the January call and M the January put, so both ids
    // come back from one query.
    ASSERT_TRUE(Dict().GetOptionCodes(L"ABC", 2025, 1, 24000, call, put));
    EXPECT_EQ(call, 10);
    EXPECT_EQ(put, 11);
    EXPECT_EQ(Info(10).strSimplifiedName, L"甲24000认购期权2025/01");
    EXPECT_EQ(Info(11).strTraditionalName, L"24000認沽期權2025/01");
}

TEST(Dict, MalformedRecordsStillApplyWhole)
{
    MarketSandbox sandbox;
    // The 25 letters must come back complete, with nothing lost at the end and nothing read from
    // beyond the code.
    DictRecord unterminated = MakeDictRecord(20, 0x080301, u"ABCDEFGHIJKLMNOPQRSTUVWXY", u"Long");
    DeliverDict({unterminated, MakeDictRecord(21, 0x030101, u"AB", u"Short option"),
                 MakeDictRecord(22, 0x020301, u"", u"No code")});
    EXPECT_EQ(Info(20).strCode, L"ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(Info(21).strCode, L"AB");
    // An empty futures code has no month letter or year digit. The record is still applied, with
    // month 00 in its name instead of being dropped.
    EXPECT_EQ(Info(22).strSimplifiedName.Right(5), L"20/00");
}

TEST(Dict, FirstCodeOfAnEnglishNameKeepsTheName)
{
    MarketSandbox sandbox;
    // The higher id comes first on purpose, so the result shows that order of arrival decides
    // here. Lookup by code text differs: it takes the lowest id.
    DeliverDict({MakeDictRecord(31, 0x080301, u"A1", u"Same"), MakeDictRecord(30, 0x080301, u"A0", u"Same")});
    int codeId = 0;
    ASSERT_TRUE(Dict().GetCodeIdByName(L"Same", codeId));
    EXPECT_EQ(codeId, 31); // applied first
}

TEST(Dict, DisplayNamesFollowTheLanguage)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(40, 0x080301, u"XAU", u"Gold", u"黄金")});
    Dict().SetLanguage(0);
    EXPECT_EQ(Info(40).strDisplayName, L"黄金");
    // An unknown language number gives the simplified name, as language 0 does; 2 gives the
    // English name.
    Dict().SetLanguage(9999);
    EXPECT_EQ(Info(40).strDisplayName, L"黄金");
    Dict().SetLanguage(2);
    EXPECT_EQ(Info(40).strDisplayName, L"Gold");
}

TEST(Dict, CodeLookupByTextSkipsSymbolsHiddenFromTheBrand)
{
    MarketSandbox sandbox;
    sandbox.WriteClientSettings("[CONFIGVALUE]\ncompany-mode=2\n");
    DictRecord hidden = MakeDictRecord(80, 0x080301, u"XAU", u"Gold A");
    // With company-mode=2, a low mask of 2 shows a symbol and 1 hides it. The hidden record has
    // the lower id, so it would win the lookup if the mask were not looked at.
    hidden.nVisibleMaskLow = 1;
    hidden.nVisibleMaskHigh = 0;
    DictRecord shown = MakeDictRecord(81, 0x080301, u"XAU", u"Gold B");
    shown.nVisibleMaskLow = 2;
    shown.nVisibleMaskHigh = 0;
    DeliverDict({hidden, shown});
    CodeInfo info;
    ASSERT_TRUE(Dict().GetCodeInfoByName(L"XAU", info));
    EXPECT_EQ(info.nCodeId, 81);
    // The match on the code text is case-sensitive, unlike SearchCode, which finds XAU for a
    // lower-case x.
    EXPECT_FALSE(Dict().GetCodeInfoByName(L"xau", info));
}

TEST(Dict, CodeLookupByTextFindsTheLowestIdAndFollowsARenamedCode)
{
    MarketSandbox sandbox;
    sandbox.WriteClientSettings("[CONFIGVALUE]\ncompany-mode=2\n");
    const auto shown = [](int codeId, const char16_t* code) {
        DictRecord record = MakeDictRecord(codeId, 0x080301, code, u"Silver");
        record.nVisibleMaskLow = 2;
        record.nVisibleMaskHigh = 0;
        return record;
    };
    DeliverDict({shown(91, u"XAG"), shown(90, u"XAG")});
    CodeInfo info;
    ASSERT_TRUE(Dict().GetCodeInfoByName(L"XAG", info));
    EXPECT_EQ(info.nCodeId, 90); // the lowest id, though applied last

    // A later dictionary lists id 90 under another code: the old code finds the other id only.
    DeliverDict({shown(90, u"XAGCNH")});
    ASSERT_TRUE(Dict().GetCodeInfoByName(L"XAG", info));
    EXPECT_EQ(info.nCodeId, 91);
    ASSERT_TRUE(Dict().GetCodeInfoByName(L"XAGCNH", info));
    EXPECT_EQ(info.nCodeId, 90);
}

TEST(Dict, UsdCrossTriesBothOrders)
{
    MarketSandbox sandbox;
    DeliverDict(
        {MakeDictRecord(50, 0x080301, u"EURUSD", u"EURUSD"), MakeDictRecord(51, 0x080301, u"USDJPY", u"USDJPY")});
    int codeId = 0;
    int reversed = -1;
    // The currency is tried in front of USD and behind it. EURUSD matches the first way and sets
    // reversed to 0, USDJPY the second way and sets it to 1. The pointer may be left out, as the
    // GBP call does.
    ASSERT_TRUE(Dict().GetUsdCrossCodeId(L"EUR", codeId, &reversed));
    EXPECT_EQ(codeId, 50);
    EXPECT_EQ(reversed, 0);
    ASSERT_TRUE(Dict().GetUsdCrossCodeId(L"JPY", codeId, &reversed));
    EXPECT_EQ(codeId, 51);
    EXPECT_EQ(reversed, 1);
    EXPECT_FALSE(Dict().GetUsdCrossCodeId(L"GBP", codeId));
}

TEST(Dict, SearchFilesCodesByTheirLeadingNumber)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(63, 0x080301, u"XAG", u"Silver"), MakeDictRecord(61, 0x080301, u"XAU", u"Gold"),
                 MakeDictRecord(62, 0x080301, u"00700X", u"Tencent")});
    std::multimap<int, CodeInfo> found;
    ASSERT_TRUE(Dict().SearchCode(L"x", found));
    std::vector<std::pair<int, int>> keysAndIds;
    for (const auto& [key, info] : found)
        keysAndIds.emplace_back(key, info.nCodeId);
    // The key is the number the code begins with: 00700X gives 700, and codes without leading
    // digits give 0. A multimap keeps equal keys in the order of insertion, so 61 before 63 shows
    // that symbols are added by id, not by arrival.
    EXPECT_EQ(keysAndIds, (std::vector<std::pair<int, int>>{{0, 61}, {0, 63}, {700, 62}}));
}

TEST(Dict, SearchSeesNamesChangedSinceTheLastSearch)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(70, 0x080301, u"XAU", u"Gold", u"黄金")});
    std::multimap<int, CodeInfo> found;
    // Search works on the name of the current language, so text prepared for an earlier search
    // must be renewed when the language changes. Otherwise Gold would still be found after the
    // switch to language 0.
    Dict().SetLanguage(2);
    ASSERT_TRUE(Dict().SearchCode(L"Gold", found));
    EXPECT_EQ(found.size(), 1u);
    Dict().SetLanguage(0);
    found.clear();
    // A search without a match still returns true; only the empty map tells that nothing was
    // found.
    ASSERT_TRUE(Dict().SearchCode(L"Gold", found));
    EXPECT_TRUE(found.empty());
    found.clear();
    ASSERT_TRUE(Dict().SearchCode(L"黄金", found));
    EXPECT_EQ(found.size(), 1u);
}

TEST(Dict, FirstAndSecondQueryCodesAreEnabledAndDistinct)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(1, 0x080301, u"A", u"A"), MakeDictRecord(2, 0x080301, u"B", u"B"),
                 MakeDictRecord(3, 0x080301, u"C", u"C")});
    sandbox.tradeSide.Enable(1);
    sandbox.tradeSide.Enable(3);
    EXPECT_EQ(Dict().GetFirstQueryCodeId(), 1);
    // Code 2 is not enabled and is passed over, so the second query code is 3.
    EXPECT_EQ(Dict().GetSecondQueryCodeId(), 3);
    sandbox.tradeSide.symbols.clear();
    sandbox.tradeSide.Enable(1);
    EXPECT_EQ(Dict().GetSecondQueryCodeId(), 0); // never the lowest code of the table
    int position = 0;
    // The position is both input and output, and the caller hands it back to go on. It moves
    // forward even on the call that returns 0 for no further code.
    EXPECT_EQ(Dict().NextTradableCode(position, 0), 1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(Dict().NextTradableCode(position, 0), 0);
    EXPECT_EQ(position, 2);
}

TEST(Dict, FirstApplicationAsksForStartupQuotesAndAnnouncesTheLoad)
{
    MarketSandbox sandbox;
    RecordingWindow window;
    Dict().AddWnd(window.Handle());
    sandbox.tradeSide.Enable(1);
    sandbox.tradeSide.Enable(2);
    const auto records = {MakeDictRecord(1, 0x080301, u"A", u"A"), MakeDictRecord(2, 0x080302, u"B", u"B")};
    DeliverDict(records);
    Pump();
    // The order of the notices is part of the check: applied, then changed, then loaded.
    EXPECT_EQ(window.notices,
              (std::vector<RecordingWindow::Notice>{{DN_DICT_APPLIED, 0}, {DN_DICT_CHANGED, 0}, {DN_DICT_LOADED, 0}}));
    EXPECT_EQ(sandbox.market.ziXuans.size(), 2u); // the first and second symbol
    EXPECT_EQ(sandbox.market.markets.size(), 4u); // the four startup categories

    // A repeated dictionary must not ask for the startup quotes again. CData::Clear makes the next
    // delivery count as the first, so two more requests bring the total to 4 and the apply count
    // starts over at 1.
    DeliverDict(records);
    EXPECT_EQ(sandbox.market.ziXuans.size(), 2u);
    CData::GetInstance()->Clear();
    DeliverDict(records);
    EXPECT_EQ(sandbox.market.ziXuans.size(), 4u);
    EXPECT_EQ(Dict().GetApplyCount(), 1);
}

TEST(Dict, ReapplyUsesTheRawCopyOnce)
{
    MarketSandbox sandbox;
    DeliverDict({MakeDictRecord(1, 0x080301, u"A", u"A")});
    // Clear empties the table but leaves the raw copy of the delivery, from which ReapplyDict
    // rebuilds it. Rebuilding uses the copy up, so after the second Clear nothing comes back,
    // while IsDictReceived stays true.
    Dict().Clear();
    Dict().ReapplyDict();
    EXPECT_TRUE(Dict().IsCodeExist(1));
    Dict().Clear();
    Dict().ReapplyDict();
    EXPECT_FALSE(Dict().IsCodeExist(1));
    EXPECT_TRUE(Dict().IsDictReceived());
}

TEST(Dict, YuanAccountsSubscribeTheYuanQuote)
{
    MarketSandbox sandbox;
    // The currency is set before the delivery because the subscription is made while the records
    // are applied. The count of 1 also shows that it is made only once.
    sandbox.tradeSide.accountCurrency = L"CNY";
    DeliverDict({MakeDictRecord(77, 0x080301, u"USDCNY", u"USDCNY")});
    EXPECT_EQ(CDataInterface::GetInstance()->GetSubscribeSet().GetCount(77), 1);
}

TEST(Dict, PastDictionaryKeepsExpiredSymbolsApart)
{
    MarketSandbox sandbox;
    const auto records = {MakeDictRecord(90, 0x080301, u"OLD", u"Old")};
    const auto block = Block(DictDelivery{1}, std::vector<DictRecord>(records));
    // Past records take their own entry point and are found through GetPastCodeInfo only;
    // IsCodeExist must not report them as current symbols.
    CDataInterface::GetInstance()->OnPastDictNotify(&As<DictDelivery>(block));
    CodeInfo info;
    EXPECT_TRUE(Dict().GetPastCodeInfo(90, info));
    EXPECT_EQ(info.strSimplifiedName, L"Old");
    EXPECT_FALSE(Dict().IsCodeExist(90));
}

TEST(Dict, SpreadItemsFillTheFirstThreeKeys)
{
    MarketSandbox sandbox;
    SpreadInfoRecord record;
    // Zeroing the record gives the counts not set below the value 0, so those blocks add no items.
    std::memset(&record, 0, sizeof(record));
    record.aKeys[0] = 5;
    record.aKeys[1] = 6;
    record.aKeys[2] = 5;
    record.aCounts[0] = 2;
    record.aCounts[1] = 200; // more than a block holds
    record.aCounts[2] = 1;
    Dict().OnRecvSpreadInfo(record);
    // Blocks with the same key share one list: key 5 occurs twice with counts 2 and 1, which gives
    // 3. The count of 200 for key 6 is cut to 51.
    EXPECT_EQ(Dict().GetSpreadItems(0).size(), 3u);
    EXPECT_EQ(Dict().GetSpreadItems(1).size(), 51u);
}

} // namespace

// Two dictionaries read on one thread each answer from their own table, and a cleared one at once
// from its empty table.
TEST(Dict, EachDictionaryAnswersFromItsOwnTable)
{
    MarketSandbox sandbox;
    CDict first;
    CDict second;
    const std::vector<DictRecord> one{MakeDictRecord(1, 0x080301, u"A", u"A", u"", 4)};
    const std::vector<DictRecord> two{MakeDictRecord(2, 0x010101, u"B", u"B")};
    first.OnRecvDict(1, one.data());
    second.OnRecvDict(1, two.data());
    // Reads alternate between the two dictionaries, and the second round repeats them after both
    // have answered. A result remembered for the thread instead of for the dictionary would show
    // up here.
    for (int round = 0; round < 2; ++round) {
        int key = 0;
        int digits = 0;
        EXPECT_TRUE(first.GetCategoryKey(1, key));
        EXPECT_EQ(key, 0x080301);
        EXPECT_FALSE(second.IsCodeExist(1));
        EXPECT_TRUE(second.GetDigits(2, digits));
        EXPECT_EQ(digits, 2);
        EXPECT_FALSE(first.GetDigits(2, digits));
    }
    first.Clear();
    EXPECT_FALSE(first.IsCodeExist(1));
    EXPECT_TRUE(second.IsCodeExist(2));
}

// The quote path looks codes up on the feed threads while the dictionary is applied again and
// cleared: every lookup sees the code unknown or whole, with its one category key and digits.
TEST(Dict, LookupsWhileTheDictionaryChangesSeeWholeRecords)
{
    MarketSandbox sandbox;
    const std::vector<DictRecord> small{MakeDictRecord(7, 0x080301, u"SEVEN", u"Seven", u"", 3)};
    std::vector<DictRecord> large = small;
    for (int codeId = 1000; codeId < 1400; ++codeId) {
        const std::string digits = std::to_string(codeId);
        // The digits are plain ASCII, so copying them char by char into a UTF-16 string is enough.
        large.push_back(MakeDictRecord(codeId, 0x010101, std::u16string(digits.begin(), digits.end()), u"Other"));
    }
    Dict().OnRecvDict(static_cast<int>(small.size()), small.data());

    std::atomic<bool> done{false};
    std::atomic<long> wrong{0};
    std::atomic<long> found{0};
    const auto lookUp = [&] {
        for (int n = 0;; ++n) { // at least once after the last application
            // The flag is read before the lookups. If it is true, the final application has
            // finished, so this last pass has to find code 7, and found ends above 0 however the
            // threads were scheduled.
            const bool last = done.load();
            int key = 0;
            int digits = 0;
            // Not finding the code is fine, since a Clear may have just run. Only a code found
            // with the wrong key or digits counts as wrong.
            if (Dict().GetCategoryKey(7, key)) {
                found.fetch_add(1);
                wrong.fetch_add(key != 0x080301 ? 1 : 0);
            }
            if (Dict().GetDigits(7, digits))
                wrong.fetch_add(digits != 3 ? 1 : 0);
            int otherKey = 0;
            if (Dict().GetCategoryKey(1000 + n % 400, otherKey))
                wrong.fetch_add(otherKey != 0x010101 ? 1 : 0);
            if (last)
                return;
        }
    };
    std::thread reader1(lookUp);
    std::thread reader2(lookUp);
    // Each round goes from the large table to an empty one to the small one, so code 7 comes and
    // goes while the readers run. The last step leaves the small table, which is why code 1000
    // must be unknown at the end.
    for (int round = 0; round < 30; ++round) {
        Dict().OnRecvDict(static_cast<int>(large.size()), large.data());
        Dict().Clear();
        Dict().OnRecvDict(static_cast<int>(small.size()), small.data());
    }
    done.store(true);
    reader1.join();
    reader2.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(found.load(), 0);
    EXPECT_TRUE(Dict().IsCodeExist(7));
    EXPECT_FALSE(Dict().IsCodeExist(1000));
}

} // namespace pxr9::marketdata::testing
