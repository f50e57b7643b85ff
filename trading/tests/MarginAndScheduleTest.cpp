// Margin levels and the margin estimate, holidays and trade times with their day texts, and the
// display names of trade symbols.

#include "testsupport/TradingTestSupport.h"

#include "marketdata/CodeKey.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/ServerClock.h"
#include "marketdata/TradeSchedules.h"
#include "trading/InterfaceSymbol.h"
#include "trading/MarginEstimate.h"
#include "trading/MarginLevelTable.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/TradeTimeTexts.h"

namespace pxr9::trading::testing {
namespace {

// Exercises tiered margins, the margin estimate, schedules with their day texts, and symbol names.
// The tier, text and contract-name checks call functions or tables directly on hand-built records.
// Tests that need the shared store open a TradingSandbox first, then fill the CTradeData and
// CInterfaceSymbol singletons, from which the estimate, holiday and name lookups read. Level takes
// the uID before the symbol id; both are plain integers, so swapped arguments would still compile.
PXR9_SYMBOL_MARGIN_LEVEL Level(std::uint32_t uid, std::uint32_t symbolId, double from, double to, double margin)
{
    PXR9_SYMBOL_MARGIN_LEVEL level;
    level.uID = uid;
    level.symbolid = symbolId;
    level.RangeMin = from;
    level.rangeMax = to;
    level.MarginInit = margin;
    return level;
}

TEST(MarginLevels, TieredMarginChargesEachTier)
{
    // The upper tier is listed first, so the result cannot depend on the levels arriving in
    // ascending order.
    const std::vector<PXR9_SYMBOL_MARGIN_LEVEL> levels = {Level(2, 1, 10, 50, 200), Level(1, 1, 0, 10, 100)};
    struct Case
    {
        double volume;
        double margin;
    };
    // Each lot pays the rate of the tier it falls in: 15 lots cost 10 x 100 + 5 x 200 = 2000. Lots
    // above the highest rangeMax stay at the last rate, so 60 lots cost 10 x 100 + 50 x 200 =
    // 11000, not the 9000 that stopping at 50 would give.
    for (const Case c : {Case{15, 2000}, Case{60, 11000}, Case{0, 0}, Case{10, 1000}, Case{5, 500}})
        EXPECT_DOUBLE_EQ(CalcTieredMargin(c.volume, levels), c.margin) << c.volume;
    EXPECT_DOUBLE_EQ(CalcTieredMargin(5, {}), 0);
}

TEST(MarginLevels, KeepStoredLevelsUnlessUpdatedOrReplaced)
{
    MarginLevelTable table;
    table.Add(Level(1, 7, 0, 10, 100));
    // Add ignores a uID that is already stored, so the margin stays 100 and does not become 999.
    table.Add(Level(1, 7, 0, 10, 999));
    std::vector<PXR9_SYMBOL_MARGIN_LEVEL> levels;
    table.GetLevels(7, levels);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].MarginInit, 100);
    EXPECT_TRUE(table.Update(1, Level(1, 7, 0, 10, 150)));
    // Update changes stored uIDs only. The unknown uID 5 is refused and not inserted, which the
    // count of two levels after the next batch confirms.
    EXPECT_FALSE(table.Update(5, Level(5, 7, 0, 10, 150)));

    // With a nonzero last argument the batch is merged into what symbol 7 already has: uID 1 keeps
    // its 150 and only uID 3 is added.
    table.BatchUpdate({Level(1, 7, 0, 5, 1), Level(3, 7, 5, 10, 2)}, 7, 3);
    levels.clear();
    table.GetLevels(7, levels);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].MarginInit, 150); // a later page adds new uIDs only

    // A level of another symbol, there to show that replacing symbol 7's levels leaves symbol 8
    // alone.
    table.Add(Level(9, 8, 0, 1, 1));
    // A last argument of 0 replaces the symbol's levels: uIDs 1 and 3 go and uID 4 remains. With
    // uID 9 of symbol 8 the table then holds two.
    table.BatchUpdate({Level(4, 7, 0, 1, 3)}, 7, 0);
    levels.clear();
    table.GetLevels(7, levels);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].uID, 4u);
    EXPECT_EQ(table.GetCount(), 2u);
}

TEST(MarginEstimate, UsesLevelsOfTheOpenLots)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    PXR9_GROUP_INFO group;
    group.currency.Set(L"USD");
    // A levelmargin of 1 makes the estimate use the tiers; with 0 it charges the symbol's flat
    // margin per lot.
    group.levelmargin = 1;
    store.SetGroup(group);
    CInterfaceSymbol::GetInstance()->AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));
    auto product = std::make_shared<TradeProduct>();
    product->source = "XAU";
    product->codeId = KeyToId("XAU");
    product->symbol = CInterfaceSymbol::GetInstance()->FindSymbol(1);
    store.AddProduct(product);
    auto row = std::make_shared<TradePositionRow>();
    row->row.id.Set(L"1");
    row->row.dir = 1;
    row->row.lots = 8;
    row->SetProduct(product);
    store.Book().AddPositionRow(row);
    store.MarginLevels().Add(Level(1, 1, 0, 10, 100));
    store.MarginLevels().Add(Level(2, 1, 10, 50, 200));

    // The estimate is built once and still follows the later SetGroup, so it must read the group
    // from the store at each call and not keep a result from construction.
    const MarginEstimate estimate(store);
    EXPECT_DOUBLE_EQ(estimate.SumPositionLots(KeyToId("XAU"), 1), 8);
    // Lots are summed per direction; the only row has direction 1, so direction 0 has none.
    EXPECT_DOUBLE_EQ(estimate.SumPositionLots(KeyToId("XAU"), 0), 0);
    // 8 open + 7 new = 15 lots: 2000 in all, 800 already charged.
    EXPECT_DOUBLE_EQ(estimate.CalcMargin(KeyToId("XAU"), 1, 7), 1200);
    // A volume this small counts as no order. Charged at the first tier it would have given 0.0005
    // x 100 = 0.05.
    EXPECT_DOUBLE_EQ(estimate.CalcMargin(KeyToId("XAU"), 1, 0.0005), 0);

    group.levelmargin = 0;
    store.SetGroup(group);
    EXPECT_DOUBLE_EQ(estimate.CalcMargin(KeyToId("XAU"), 1, 2), 2000); // 1000 per lot
    // A code without a product yields 0 instead of failing.
    EXPECT_DOUBLE_EQ(estimate.CalcMargin(KeyToId("ZZZ"), 1, 2), 0);
}

// A yuan account whose dollar rate is 7: the estimate is converted at the rate of each lot, the
// open lots at the rate their margin was charged at, the new ones at today's rate.
TEST(MarginEstimate, ConvertsAtTheVolumeWeightedRateOfANonUsdAccount)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    PXR9_GROUP_INFO group;
    group.currency.Set(L"CNY");
    group.levelmargin = 1;
    store.SetGroup(group);
    auto usdCny = std::make_shared<TradeProduct>();
    // The group's profit product supplies today's rate through lastPrice, here 7 yuan a dollar.
    usdCny->lastPrice = 7;
    store.SetGroupProfitProduct(usdCny);
    CInterfaceSymbol::GetInstance()->AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));
    auto product = std::make_shared<TradeProduct>();
    product->source = "XAU";
    product->codeId = KeyToId("XAU");
    product->symbol = CInterfaceSymbol::GetInstance()->FindSymbol(1);
    store.AddProduct(product);
    store.MarginLevels().Add(Level(1, 1, 0, 10, 100));
    store.MarginLevels().Add(Level(2, 1, 10, 50, 80));
    const MarginEstimate estimate(store);

    // No open lots: 10 x 100 + 5 x 80 = 1400 dollars, 9800 yuan.
    EXPECT_DOUBLE_EQ(estimate.CalcMargin(KeyToId("XAU"), 1, 15), 9800);

    auto row = std::make_shared<TradePositionRow>();
    row->row.id.Set(L"1");
    row->row.dir = 1;
    row->row.lots = 10;
    // The rate belongs to the row, so these ten lots keep counting at 6 while new lots count at 7.
    row->SetConversionRate(6);
    row->SetProduct(product);
    store.Book().AddPositionRow(row);
    // 10 lots open at 6, 10 more at 7: after the order 1800 dollars at (10 x 6 + 10 x 7) / 20 = 6.5,
    // before it 1000 dollars at 6: 11700 - 6000.
    EXPECT_DOUBLE_EQ(estimate.CalcMargin(KeyToId("XAU"), 1, 10), 5700);
    // The bought lots do not weigh on a sale: 5 x 100 dollars at 7.
    EXPECT_DOUBLE_EQ(estimate.CalcMargin(KeyToId("XAU"), 0, 5), 3500);

    group.levelmargin = 0;
    store.SetGroup(group);
    EXPECT_DOUBLE_EQ(estimate.CalcMargin(KeyToId("XAU"), 1, 2), 14000); // 1000 dollars per lot at 7
}

TEST(TradeTimeTexts, SplitsSegmentsAcrossMidnight)
{
    struct Case
    {
        std::uint8_t weekday;
        // Begin and end are minutes from midnight of the weekday; an end above 1440 runs into the
        // next day.
        std::int16_t begin;
        std::int16_t end;
        // Hours added to both ends before the segment is cut into days.
        int zone;
        std::vector<std::pair<int, const wchar_t*>> texts;
    };
    // 1320 to 1560 is 22:00 to 26:00, so it is cut at 24:00 and the rest goes to day 3. With zone
    // -1 the begin of 30 becomes -30, which is 23:30 of the day before. With zone 1, 1400 on day 6
    // becomes 1460, or 00:20 of day 7, which is shown as day 0.
    const Case cases[] = {
        {2, 1320, 1560, 0, {{2, L"22:00-24:00. "}, {3, L"00:00-02:00. "}}},
        {2, 30, 120, -1, {{1, L"23:30-24:00. "}, {2, L"00:00-01:00. "}}},
        {7, 60, 120, 0, {{0, L"01:00-02:00. "}}},
        {6, 1400, 1430, 1, {{0, L"00:20-00:50. "}}},
        {3, 600, 660, 0, {{3, L"10:00-11:00. "}}},
        {9, 600, 660, 0, {}}, // a weekday past the week is never shown
    };
    for (const Case& c : cases) {
        auto record = std::make_shared<const PXR9_TRADETIME_INFO>(MakeTradeTime(1, 5, c.weekday, c.begin, c.end));
        const DayTexts texts = BuildTradeTimeTexts({record}, 5, c.zone);
        DayTexts expected;
        for (const auto& [day, text] : c.texts)
            expected[day] = text;
        // The whole result is compared, so a text on an unexpected day fails too. The cast makes
        // the weekday print as a number, since a uint8_t would be streamed as a character.
        EXPECT_EQ(texts, expected) << int(c.weekday) << " " << c.begin << "-" << c.end;
    }
}

TEST(TradeTimeTexts, SkipsRecordsNotInForce)
{
    auto disabled = MakeTradeTime(1, 5, 1, 0, 60);
    disabled.Enable = 0;
    auto deleted = MakeTradeTime(2, 5, 1, 0, 60);
    deleted.state57 = 1;
    // Enabled and not deleted, but it belongs to symbol 6 while the texts are asked for symbol 5.
    auto other = MakeTradeTime(3, 6, 1, 0, 60);
    const DayTexts texts = BuildTradeTimeTexts({std::make_shared<const PXR9_TRADETIME_INFO>(disabled),
                                                std::make_shared<const PXR9_TRADETIME_INFO>(deleted),
                                                std::make_shared<const PXR9_TRADETIME_INFO>(other)},
                                               5, 0);
    EXPECT_EQ(texts, DayTexts{});
}

TEST(TradeTimes, UpdateReplacesAndRemoveForgets)
{
    TradeTimeTable table;
    table.AddOrUpdate(MakeTradeTime(1, 5, 1, 0, 60));
    table.AddOrUpdate(MakeTradeTime(2, 5, 2, 0, 60));
    // The same record id again replaces the stored record in its place: the list stays at two and
    // its first entry now ends at 90.
    table.AddOrUpdate(MakeTradeTime(1, 5, 1, 0, 90));
    ASSERT_EQ(table.GetList().size(), 2u);
    EXPECT_EQ(table.GetList()[0]->end, 90);
    table.Remove(1);
    // Removing an id that is not stored changes nothing.
    table.Remove(77);
    ASSERT_EQ(table.GetList().size(), 1u);
    table.RemoveSymbol(5);
    EXPECT_TRUE(table.GetList().empty());
}

TEST(Holidays, OnlyAnUpdateTellsTheDepthWindows)
{
    TradingSandbox sandbox;
    RecordingWindow depth;
    CDeepReportData::GetInstance()->AddWnd(depth.Handle());
    PXR9_HOLIDAY_INFO holiday;
    holiday.id = 4;
    // The first arrival of id 4 is stored without a notice.
    CTradeData::GetInstance()->AddOrUpdateHoliday(holiday);
    Pump();
    EXPECT_TRUE(depth.Notices(DN_TRADE_SYMBOLS).empty());
    // The same id with a changed field now counts as an update, which sends exactly one notice.
    holiday.Enable = 1;
    CTradeData::GetInstance()->AddOrUpdateHoliday(holiday);
    Pump();
    EXPECT_EQ(depth.Notices(DN_TRADE_SYMBOLS).size(), 1u);
    EXPECT_EQ(CTradeData::GetInstance()->Holidays().GetList().front()->Enable, 1);
}

TEST(Schedules, ReachTheMarketDataChecksWhileTheStoreLives)
{
    constexpr std::int64_t kTuesday0304 = 1704164645; // 2024-01-02 03:04:05 UTC
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    store.TradeTimes().AddOrUpdate(MakeTradeTime(1, 5, 2, 180, 240)); // Tuesday 03:00-04:00
    PXR9_TRADETIME_INFO suspended = MakeTradeTime(2, 6, 2, 180, 240);
    suspended.state57 = 1;
    store.TradeTimes().AddOrUpdate(suspended);
    PXR9_HOLIDAY_INFO holiday;
    holiday.id = 9;
    holiday.Enable = 1;
    holiday.FromTime = kTuesday0304 - 60;
    holiday.ToTime = kTuesday0304 + 60;
    // The holiday names its symbols in one comma-separated text; XAGUSD stands second, so the
    // check must look past the first name.
    holiday.text33.Set(L"XAUUSD,XAGUSD");
    store.AddOrUpdateHoliday(holiday);
    // The checks compare against this server time, which lies inside both the trade time and the
    // holiday, so the computer's clock does not matter.
    pxr9::marketdata::SetTradeServerTime(kTuesday0304);

    EXPECT_TRUE(pxr9::marketdata::IsInTradeTime(5));
    EXPECT_FALSE(pxr9::marketdata::IsInTradeTime(6));
    EXPECT_TRUE(pxr9::marketdata::IsHoliday(L"XAGUSD"));
    EXPECT_FALSE(pxr9::marketdata::IsHoliday(L"EURUSD"));
    // Once the store is gone both checks answer false, so they must not keep using its schedules.
    CTradeData::DestroyInstance();
    EXPECT_FALSE(pxr9::marketdata::IsInTradeTime(5));
    EXPECT_FALSE(pxr9::marketdata::IsHoliday(L"XAGUSD"));
}

TEST(ShowNames, FormatsContractCodes)
{
    struct Case
    {
        const wchar_t* code;
        bool result;
        const wchar_t* out;
    };
    // The letter before the year digit is the futures month code: Z is December, so BZ4 becomes
    // 1412, and F is January, so CLF5 becomes 1501. A is no month code, so BA4 keeps only the
    // year. A true result does not mean the text changed, as HK50 shows.
    const Case cases[] = {{L"BZ4", true, L"UKOil1412"},  {L"CLF5", true, L"USOil1501"}, {L"BA4", true, L"UKOil14"},
                          {L"XAUUSD", false, L"XAUUSD"}, {L"HK50", true, L"HK50"},      {L"my-DJ30", true, L"my-DJ30"}};
    for (const Case& c : cases) {
        CString out;
        EXPECT_EQ(FormatContractName(c.code, out), c.result) << CString(c.code).ToUtf8();
        // The output is filled on a false result too, with the code unchanged.
        EXPECT_EQ(out, c.out);
    }
}

TEST(ShowNames, FallsBackToTheProductName)
{
    TradingSandbox sandbox;
    DeliverDictionary({{KeyToId("XAU"), u"XAUUSD"}});
    AddGoldProduct();

    CString simplified;
    CString traditional;
    CString english;
    TradeShowNames(*CTradeData::GetInstance()).GetShowNames(simplified, traditional, english, "XAUUSD");
    EXPECT_EQ(traditional, L"XAUUSD"); // the dictionary has no traditional name
    EXPECT_EQ(english, L"XAUUSD");
    // The name starts after the last slash, not the first.
    EXPECT_EQ(GetNameAfterSlash("a/b/XAGUSD"), L"XAGUSD");
    EXPECT_EQ(GetNameAfterSlash(""), L"");
}

} // namespace
} // namespace pxr9::trading::testing
