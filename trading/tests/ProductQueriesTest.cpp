// Trade products, their lookups and the symbol questions of the trade windows.

#include "testsupport/TradingTestSupport.h"

#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/ServerClock.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/InterfaceSymbol.h"
#include "trading/SymbolFields.h"
#include "trading/SymbolQueries.h"
#include "marketdata/TradeSide.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/MarketTestSupport.h"
#include "trading/TradeData.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace pxr9::trading::testing {
namespace {

// The server time the trade tests run at. It is minute 184 of the day, so a trade time of 0 to
// 1439 on that weekday covers it.
constexpr std::int64_t kTuesday0304 = 1704164645; // 2024-01-02 03:04:05 UTC

// A product joined to a symbol record of the symbol table, as the symbol load makes it.
TradeProductPtr AddProduct(const PXR9_DATA_SYMBOL& symbol)
{
    // The symbol goes into the table before FindSymbol below can return it. The table keeps the
    // first record of an id, so a second call with a used id would join the new product to the
    // older record.
    CInterfaceSymbol::GetInstance()->AddSymbol(symbol);
    auto product = std::make_shared<TradeProduct>();
    product->name = CStringToAnsi(SymbolName(symbol));
    product->source = SymbolSourceAnsi(symbol);
    product->displayName = SymbolDisplayName(symbol);
    // The product shares the record the table returns instead of holding the caller's symbol,
    // which is what lets a test change or clear the table and look at the effect on the product.
    product->symbol = CInterfaceSymbol::GetInstance()->FindSymbol(symbol.id);
    // The code id comes from the source, not from the trade name: XAUUSD with source XAU is found
    // under KeyToId("XAU").
    product->codeId = KeyToId(product->source);
    CTradeData::GetInstance()->AddProduct(product);
    CTradeData::GetInstance()->AddAlias(product->name, CStringToAnsi(product->displayName));
    return product;
}

void OpenAllDay(std::uint32_t symbolId)
{
    // One record per weekday, open from minute 0 to 1439. The ids are symbolId * 10 + day, so
    // symbol 2 takes 20 to 26 and no two symbols share a record id.
    for (std::uint8_t day = 0; day < 7; ++day)
        CTradeData::GetInstance()->TradeTimes().AddOrUpdate(MakeTradeTime(symbolId * 10 + day, symbolId, day, 0, 1439));
}

TEST(TradeProducts, FindsProductsByTradeName)
{
    TradingSandbox sandbox;
    AddProduct(MakeSymbol(1, L"XAUUSD", L"XAU"));
    const CTradeData& store = *CTradeData::GetInstance();
    EXPECT_TRUE(store.GetProductByTradeName(L"XAUUSD"));
    // A part before the slash does not prevent the match, but a slash at the end does, because no
    // product name follows it.
    EXPECT_TRUE(store.GetProductByTradeName(L"prefix/XAUUSD"));
    EXPECT_FALSE(store.GetProductByTradeName(L"XAUUSD/"));
    EXPECT_TRUE(store.GetProductBySymbolName(L"XAUUSD"));
    EXPECT_EQ(store.GetCodeIdBySymbolName(L"XAUUSD"), KeyToId("XAU"));
    // 0 is the answer for an unknown name, so callers can test the id itself for "no product".
    EXPECT_EQ(store.GetCodeIdBySymbolName(L"NONE"), 0);
}

TEST(TradeProducts, TranslatesNamesThroughAliases)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    store.AddAlias("GOLD", "XAUUSD");
    store.AddAlias("GOLD", "OTHER"); // an existing name keeps its alias
    EXPECT_EQ(store.TranslateName("GOLD"), "XAUUSD");
    EXPECT_EQ(store.TranslateNameBack("XAUUSD"), "GOLD");
    // A name without an alias comes back unchanged, the empty name included, so callers need no
    // check of their own before translating.
    EXPECT_EQ(store.TranslateName("SILVER"), "SILVER");
    EXPECT_EQ(store.TranslateName(""), "");
}

// A symbol whose currencies are given apart from its name.
PXR9_DATA_SYMBOL MakeCurrencySymbol(std::uint32_t id, const std::wstring& name, const std::wstring& base,
                                    const std::wstring& profit)
{
    // The name also serves as the source, so the expected code id of a row is simply KeyToId of
    // the symbol's letter.
    PXR9_DATA_SYMBOL symbol = MakeSymbol(id, name, name);
    symbol.basecurrency.Set(base);
    symbol.profitcurrency.Set(profit);
    return symbol;
}

// The first listed symbol (id 1) is updated in place by the symbol list to USD/HKD, as a symbol
// update of a login does.
void UpdateFirstToUsdHkd(CTradeData& store)
{
    // The update keeps the name USDCNH, by which the table finds the record to change. Its source
    // differs from the listed CNH, yet the rows that use it still expect the code id of CNH: an
    // update does not move a product to another code.
    const PXR9_DATA_SYMBOL update = MakeCurrencySymbol(1, L"USDCNH", L"USD", L"HKD");
    CInterfaceSymbol::GetInstance()->UpdateSymbol(update);
    // The table is updated first and the store second, so the store files the product under its
    // new currencies when the record already holds them.
    store.UpdateProductFromSymbol(update);
}

// One question about a currency's USD cross: the listed symbols, an optional change and the
// expected answer. A null change becomes an empty std::function, which the loop tests before
// calling.
struct UsdCrossCase
{
    const char* name;
    std::vector<PXR9_DATA_SYMBOL> symbols;
    std::function<void(CTradeData&)> change; // what happens to the list before the question
    const wchar_t* currency;
    const char* crossSource; // null: no cross
    bool inverted;
};

TEST(TradeProducts, FindsTheUsdCrossOfACurrency)
{
    // AUDUSD ends in USD, so it prices AUD directly. USDCNH starts with USD, so it answers for CNH
    // with the inverted flag set.
    const std::vector<PXR9_DATA_SYMBOL> standard = {MakeSymbol(1, L"USDCNH", L"CNH"), MakeSymbol(2, L"AUDUSD", L"AUD"),
                                                    MakeSymbol(3, L"XAUUSD", L"XAU")};
    // Among several crosses the store takes the first by product name, whatever its direction and
    // the order of adding. With B = USD/CAD added before A = CAD/USD the answer is A, direct; with
    // A = USD/CAD and B = CAD/USD it is A again, now inverted. The locked table, tested further
    // down, has a different rule.
    const std::vector<UsdCrossCase> cases = {
        {"direct", standard, nullptr, L"AUD", "AUD", false},
        {"inverse", standard, nullptr, L"CNH", "CNH", true},
        {"none", standard, nullptr, L"JPY", nullptr, false},
        {"both listed: the direct one first by name",
         {MakeCurrencySymbol(1, L"B", L"USD", L"CAD"), MakeCurrencySymbol(2, L"A", L"CAD", L"USD")},
         nullptr,
         L"CAD",
         "A",
         false},
        {"both listed: the inverse one first by name",
         {MakeCurrencySymbol(1, L"A", L"USD", L"CAD"), MakeCurrencySymbol(2, L"B", L"CAD", L"USD")},
         nullptr,
         L"CAD",
         "A",
         true},
        {"two direct ones: the first by name",
         {MakeCurrencySymbol(1, L"B", L"CAD", L"USD"), MakeCurrencySymbol(2, L"A", L"CAD", L"USD")},
         nullptr,
         L"CAD",
         "A",
         false},
        {"the cross deleted", standard, [](CTradeData& store) { store.DeleteProductBySymbolId(2); }, L"AUD", nullptr,
         false},
        {"the cross deleted, another left",
         {MakeCurrencySymbol(1, L"A", L"CAD", L"USD"), MakeCurrencySymbol(2, L"B", L"USD", L"CAD")},
         [](CTradeData& store) { store.DeleteProductBySymbolId(1); },
         L"CAD",
         "B",
         true},
        {"the list cleared", standard, [](CTradeData& store) { store.ClearProducts(); }, L"AUD", nullptr, false},
        {"the symbol updated away from the currency", standard, UpdateFirstToUsdHkd, L"CNH", nullptr, false},
        {"the symbol updated to the currency", standard, UpdateFirstToUsdHkd, L"HKD", "CNH", true},
    };
    for (const UsdCrossCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A sandbox per row keeps the products and changes of one row out of the next.
        TradingSandbox sandbox;
        for (const PXR9_DATA_SYMBOL& symbol : row.symbols)
            AddProduct(symbol);
        CTradeData& store = *CTradeData::GetInstance();
        if (row.change)
            row.change(store);
        int codeId = 0;
        bool inverted = false;
        // The return value alone says whether a cross exists. An assertion is used because the
        // code id and the direction mean nothing when this answer is wrong.
        ASSERT_EQ(store.FindUsdCross(row.currency, codeId, &inverted), row.crossSource != nullptr);
        if (row.crossSource == nullptr)
            continue;
        EXPECT_EQ(codeId, KeyToId(row.crossSource));
        EXPECT_EQ(inverted, row.inverted);
        // The same product must also be found by its pair, written in the expected direction:
        // AUDUSD for a direct cross, USDCNH for an inverted one. After the update to HKD the pair
        // is USDHKD while the product is still named USDCNH, so this lookup goes by currencies and
        // not by name.
        const CString pair = row.inverted ? CString(L"USD") + row.currency : CString(row.currency) + L"USD";
        const TradeProductPtr byPair = store.GetProductByCurrencyPair(pair);
        ASSERT_TRUE(byPair);
        EXPECT_EQ(byPair->codeId, codeId);
    }
}

TEST(TradeProducts, DeletingTheGroupProfitProductForgetsIt)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    // The test keeps its own pointer, so the product stays alive after the delete. The store has
    // to drop its group profit product by itself and cannot rely on the object being gone.
    const TradeProductPtr product = AddProduct(MakeSymbol(1, L"USDCNH", L"CNH"));
    store.SetGroupProfitProduct(product);
    // The result is the number of products deleted: 1 here, and 0 for the same id below, once
    // nothing is left under it.
    EXPECT_EQ(store.DeleteProductBySymbolId(1), 1);
    EXPECT_FALSE(store.GetGroupProfitProduct());
    EXPECT_FALSE(store.GetProduct("CNH"));
    EXPECT_EQ(store.DeleteProductBySymbolId(1), 0);
}

TEST(TradeProducts, ClearingTheSymbolTableLeavesProductRecordsValid)
{
    TradingSandbox sandbox;
    const TradeProductPtr product = AddProduct(MakeSymbol(1, L"XAUUSD", L"XAU"));
    // Clearing and then destroying the table releases the table's hold on the record. The product
    // owns a share of it, so the record must stay readable.
    CInterfaceSymbol::GetInstance()->Clear();
    CInterfaceSymbol::DestroyInstance();
    ASSERT_TRUE(product->symbol);
    EXPECT_EQ(SymbolName(*product->symbol), L"XAUUSD");
}

TEST(SymbolQueries, DigitsFallBackToTheConfiguredDefault)
{
    TradingSandbox sandbox;
    AddProduct([] {
        auto symbol = MakeSymbol(1, L"XAUUSD", L"XAU");
        // Set apart from the 2 digits MakeSymbol gives, so the answer is known to come from the
        // record.
        symbol.digits = 3;
        return symbol;
    }());
    const SymbolQueries queries(*CTradeData::GetInstance());
    EXPECT_EQ(queries.GetDigitsByName("XAUUSD"), 3);
    // Without a product the fallback depends on the question: 5 for an unknown name, 3 for XAGUSD
    // and for the yen pair EURJPY, but 2 when asked by a code id that has no product.
    EXPECT_EQ(queries.GetDigitsByName("UNKNOWN1"), 5);
    EXPECT_EQ(queries.GetDigitsByName("XAGUSD"), 3);
    EXPECT_EQ(queries.GetDigitsByName("EURJPY"), 3);
    EXPECT_EQ(queries.GetDigits(KeyToId("XAU")), 3);
    EXPECT_EQ(queries.GetDigits(KeyToId("ZZZ")), 2);
}

TEST(SymbolQueries, DisplayDigitsAreOneLessWithExceptions)
{
    TradingSandbox sandbox;
    DeliverDictionary({{KeyToId("ONE"), u"ONE"}, {KeyToId("XAU"), u"XAUUSD"}});
    struct Case
    {
        const wchar_t* name;
        const char* source;
        std::uint8_t digits;
        int shown;
    };
    // The rule is one digit less than the symbol has, 3 to 2 and 1 to 0. Two cases leave it: 0
    // digits show 1 instead of a negative count, and XAUUSD shows 2 although 5 digits would give
    // 4.
    const Case cases[] = {
        {L"THREE", "THR", 3, 2}, {L"ONE", "ONE", 1, 0}, {L"ZERO", "ZER", 0, 1}, {L"XAUUSD", "XAU", 5, 2}};
    std::uint32_t id = 1;
    // All products are listed before the first question, with ids counted up from 1 so that the
    // symbol table does not drop one as a duplicate.
    for (const Case& c : cases) {
        auto symbol = MakeSymbol(id++, c.name, CString(c.source).Str());
        symbol.digits = c.digits;
        AddProduct(symbol);
    }
    for (const Case& c : cases)
        EXPECT_EQ(GetDisplayDigits(KeyToId(c.source)), c.shown) << c.source;
}

TEST(SymbolQueries, CanOpenRefusesWithReasons)
{
    TradingSandbox sandbox;
    auto contract = MakeSymbol(1, L"CLF5", L"CLF");
    // Type 2 makes the start and end times count as a validity window. It ends one second before
    // the server time set below, so the contract has just expired.
    contract.type = 2;
    contract.starttime = 1700000000;
    contract.endtime = kTuesday0304 - 1;
    AddProduct(contract);
    auto closeOnly = MakeSymbol(2, L"XAGUSD", L"XAG");
    // The refusal expected for this symbol is 3, the same number as its trade state.
    closeOnly.tradestate = 3;
    AddProduct(closeOnly);
    AddProduct(MakeSymbol(3, L"XAUUSD", L"XAU"));
    AddProduct(MakeSymbol(4, L"USDX", L"USX"));
    // Symbol 4 gets no trade times on purpose and must be refused for that. The expired contract
    // does get them, so its validity window is what refuses it.
    for (std::uint32_t id : {1u, 2u, 3u})
        OpenAllDay(id);
    // The validity window and the trade times are both judged at this server time, so it has to be
    // set before the questions.
    pxr9::marketdata::SetTradeServerTime(kTuesday0304);
    const SymbolQueries queries(*CTradeData::GetInstance());

    struct Case
    {
        const char* source;
        bool open;
        int reason;
    };
    const Case cases[] = {{"CLF", false, kRefuseOutsideValidity},
                          {"XAG", false, 3},
                          {"XAU", true, 1},
                          {"USX", false, kRefuseOutsideTradeTime},
                          {"NON", false, kRefuseNoProduct}};
    for (const Case& c : cases) {
        // -1 is none of the expected reasons, so a call that leaves the reason unwritten is
        // noticed. The reason is written for an allowed open too, as the 1 of XAU shows.
        int reason = -1;
        EXPECT_EQ(queries.CanOpen(KeyToId(c.source), &reason), c.open) << c.source;
        EXPECT_EQ(reason, c.reason) << c.source;
    }
    // The state that refuses opening still allows closing: a position in XAGUSD can be closed but
    // no new one opened.
    EXPECT_TRUE(queries.CanCloseByName("XAGUSD"));
    EXPECT_FALSE(queries.CanOpenByName(nullptr, "XAGUSD"));
}

TEST(SymbolQueries, ValidityWindowIncludesItsEnd)
{
    TradingSandbox sandbox;
    auto contract = MakeSymbol(1, L"CLF5", L"CLF");
    contract.type = 2;
    contract.starttime = 1700000000;
    // The window ends exactly at the server time. Opening must still be allowed in that second,
    // and refused once the clock has moved past it.
    contract.endtime = kTuesday0304;
    AddProduct(contract);
    // Open all day, so the trade times cannot be what refuses the second question.
    OpenAllDay(1);
    pxr9::marketdata::SetTradeServerTime(kTuesday0304);
    int reason = 0;
    EXPECT_TRUE(SymbolQueries(*CTradeData::GetInstance()).CanOpen(KeyToId("CLF"), &reason));
    sandbox.clock.Advance(1000);
    EXPECT_FALSE(SymbolQueries(*CTradeData::GetInstance()).CanOpen(KeyToId("CLF"), &reason));
    EXPECT_EQ(reason, kRefuseOutsideValidity);
}

TEST(SymbolQueries, PipSizeAndVolumeLimits)
{
    TradingSandbox sandbox;
    auto symbol = MakeSymbol(1, L"XAUUSD", L"XAU");
    symbol.volumes.Set({0.1, 0.5});
    AddProduct(symbol);
    const SymbolQueries queries(*CTradeData::GetInstance());
    // The pip is ten times the smallest price step: 2 digits give a step of 0.01 and a pip of 0.1.
    // An unknown name gives 1.0, which leaves a value unchanged when multiplied or divided by it.
    EXPECT_DOUBLE_EQ(queries.GetPipSizeByName("XAUUSD"), 0.1);
    EXPECT_DOUBLE_EQ(queries.GetPipSizeByName("NONE"), 1.0);
    double minimum = 0;
    double maximum = 0;
    std::vector<double> figures;
    queries.GetVolumeLimits(KeyToId("XAU"), minimum, maximum, figures);
    EXPECT_DOUBLE_EQ(minimum, 0.01);
    EXPECT_DOUBLE_EQ(maximum, 50);
    EXPECT_EQ(figures, (std::vector<double>{0.1, 0.5}));
    // The variables still hold the limits of XAU, so a maximum of 1.0 shows that an unknown
    // product overwrites the 50 with a default.
    queries.GetVolumeLimits(KeyToId("NON"), minimum, maximum, figures);
    EXPECT_DOUBLE_EQ(maximum, 1.0);
}

TEST(FormatPriceStep, RoundsUpToTheNextStep)
{
    struct Case
    {
        int digits;
        bool roundUp;
        double value;
        const wchar_t* text;
    };
    // The step is one decimal coarser than the digits, while the text keeps all digits. With 2
    // digits the step is 0.1: 1.234 goes up to 1.30 or down to 1.20, and 1.2 already lies on a
    // step, so rounding up leaves it there.
    const Case cases[] = {
        {2, true, 1.234, L"1.30"}, {2, true, 1.2, L"1.20"}, {2, false, 1.234, L"1.20"}, {3, true, 0.5, L"0.500"}};
    for (const Case& c : cases) {
        CString out;
        FormatPriceStep(out, c.digits, c.roundUp, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

TEST(InterfaceSymbol, KeepsTheFirstRecordOfAnId)
{
    TradingSandbox sandbox;
    CInterfaceSymbol& table = *CInterfaceSymbol::GetInstance();
    table.AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));
    // Adding an id that is already present changes nothing; new values for a known symbol have to
    // go through UpdateSymbol.
    table.AddSymbol(MakeSymbol(1, L"OTHER", L"OTH"));
    EXPECT_EQ(SymbolName(*table.FindSymbol(1)), L"XAUUSD");
}

TEST(InterfaceSymbol, UpdateKeepsIdAndFirstDisplayName)
{
    TradingSandbox sandbox;
    CInterfaceSymbol& table = *CInterfaceSymbol::GetInstance();
    table.AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));

    // The name matches the stored record but the fourth argument does not, and that is enough for
    // the update to be refused with 0.
    auto otherGroup = MakeSymbol(9, L"XAUUSD", L"XAU", 8);
    EXPECT_EQ(table.UpdateSymbol(otherGroup), 0);

    // The record is found by name, not by id: this update carries id 9 and still changes record 1.
    // The stored id has to stay, because products and later lookups refer to it.
    auto update = MakeSymbol(9, L"XAUUSD", L"XAU");
    update.displayname.Set(L"Gold");
    update.digits = 3;
    EXPECT_EQ(table.UpdateSymbol(update), 1);
    const auto stored = table.FindSymbol(1);
    EXPECT_EQ(stored->id, 1u);
    EXPECT_EQ(stored->digits, 3);
    // The display name of the first load stays in use, and the updated one is kept beside it in
    // newdisplayname.
    EXPECT_EQ(SymbolDisplayName(*stored), L"XAUUSD");
    EXPECT_EQ(CString(stored->newdisplayname.Get()), L"Gold");
    // The id of the update must not become a second entry for the same symbol.
    EXPECT_FALSE(table.FindSymbol(9));
}

// The locked table finds a currency's USD cross through its pair index (it walked every symbol per
// question, which profit figures ask per non-USD product): the direct pair first, then the inverse,
// the smallest code id among several, and the index follows updates, deletes and a clear.
TEST(InterfaceLockSymbol, FindsTheUsdCrossOfACurrencyByItsPair)
{
    using Change = std::function<void(CInterfaceLockSymbol&)>;
    const std::vector<PXR9_DATA_SYMBOL> standard = {MakeSymbol(1, L"USDCNH", L"CNH"), MakeSymbol(2, L"AUDUSD", L"AUD"),
                                                    MakeSymbol(3, L"XAUUSD", L"XAU")};
    // Code ids need not sort like their letters, so the expected id is computed instead of
    // assuming that A comes before B.
    const auto smaller = [](const char* a, const char* b) { return std::min(KeyToId(a), KeyToId(b)); };
    // Direction comes before order here. With A = USD/CAD and B = CAD/USD the locked table answers
    // B, the direct pair, where the product store answers A. The update rows again expect the code
    // id of CNH, which an update with another source leaves in place.
    const struct
    {
        const char* name;
        std::vector<PXR9_DATA_SYMBOL> symbols;
        Change change;
        const wchar_t* currency;
        int codeId; // 0: none
        bool inverted;
    } cases[] = {
        {"direct", standard, nullptr, L"AUD", KeyToId("AUD"), false},
        {"inverse", standard, nullptr, L"CNH", KeyToId("CNH"), true},
        {"none", standard, nullptr, L"JPY", 0, false},
        {"both listed: the direct one",
         {MakeCurrencySymbol(1, L"A", L"USD", L"CAD"), MakeCurrencySymbol(2, L"B", L"CAD", L"USD")},
         nullptr,
         L"CAD",
         KeyToId("B"),
         false},
        {"two direct ones: the smaller code id",
         {MakeCurrencySymbol(1, L"A", L"CAD", L"USD"), MakeCurrencySymbol(2, L"B", L"CAD", L"USD")},
         nullptr,
         L"CAD",
         smaller("A", "B"),
         false},
        {"the cross deleted", standard, [](CInterfaceLockSymbol& table) { table.DeleteSymbol(2); }, L"AUD", 0, false},
        {"the cross deleted, another left",
         {MakeCurrencySymbol(1, L"A", L"CAD", L"USD"), MakeCurrencySymbol(2, L"B", L"USD", L"CAD")},
         [](CInterfaceLockSymbol& table) { table.DeleteSymbol(1); },
         L"CAD",
         KeyToId("B"),
         true},
        {"the table cleared", standard, [](CInterfaceLockSymbol& table) { table.Clear(); }, L"AUD", 0, false},
        {"the symbol updated away from the currency", standard,
         [](CInterfaceLockSymbol& table) { table.UpdateSymbol(MakeCurrencySymbol(1, L"USDCNH", L"USD", L"HKD")); },
         L"CNH", 0, false},
        {"the symbol updated to the currency", standard,
         [](CInterfaceLockSymbol& table) { table.UpdateSymbol(MakeCurrencySymbol(1, L"USDCNH", L"USD", L"HKD")); },
         L"HKD", KeyToId("CNH"), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TradingSandbox sandbox;
        CInterfaceLockSymbol& table = *CInterfaceLockSymbol::GetInstance();
        // The table is one shared instance, so each row starts by emptying it; symbols left from
        // the row before would add crosses of their own.
        table.Clear();
        for (const PXR9_DATA_SYMBOL& symbol : row.symbols)
            table.AddSymbol(symbol);
        if (row.change)
            row.change(table);
        // Starts as the opposite of the expected direction, so a call that finds the cross but
        // forgets to write the flag fails.
        bool inverted = !row.inverted;
        EXPECT_EQ(table.FindUsdCrossCodeId(row.currency, &inverted), row.codeId);
        // Without a cross the flag has no meaning, so it is not checked.
        if (row.codeId != 0) {
            EXPECT_EQ(inverted, row.inverted);
        }
    }
    CInterfaceLockSymbol::GetInstance()->Clear();
}

TEST(InterfaceLockSymbol, UpdatesReplaceTheSnapshotReadersHold)
{
    TradingSandbox sandbox;
    CInterfaceLockSymbol& table = *CInterfaceLockSymbol::GetInstance();
    table.AddSymbol(MakeSymbol(1, L"XAUUSD", L"XAU"));
    // GetSymbol takes a code id, while DeleteSymbol below takes the symbol id. The record held
    // here stands for a reader that fetched it before the update.
    const auto before = table.GetSymbol(KeyToId("XAU"));
    auto update = MakeSymbol(1, L"XAUUSD", L"XAU");
    update.digits = 4;
    EXPECT_TRUE(table.UpdateSymbol(update));
    // An update puts a new record in place instead of writing into the old one. A reader keeps a
    // consistent symbol with 2 digits while the next lookup gets 4; changing the record in place
    // would alter it under readers on other threads.
    EXPECT_EQ(before->digits, 2);
    EXPECT_EQ(table.GetSymbol(KeyToId("XAU"))->digits, 4);

    EXPECT_EQ(table.DeleteSymbol(77), 0); // unknown id: nothing changes
    EXPECT_TRUE(table.GetSymbol(KeyToId("XAU")));
    table.DeleteSymbol(1);
    EXPECT_FALSE(table.GetSymbol(KeyToId("XAU")));
}

} // namespace
} // namespace pxr9::trading::testing

namespace pxr9::trading::testing {
namespace {

TEST(TradeSideLink, AnswersMarketDataFromTheLockedTable)
{
    TradingSandbox sandbox;
    static_cast<void>(CTradeData::GetInstance()); // installs the store's answers
    auto gold = MakeSymbol(1, L"XAUUSD", L"XAU");
    gold.spread = 30;
    CInterfaceLockSymbol::GetInstance()->AddSymbol(gold);
    CInterfaceLockSymbol::GetInstance()->AddSymbol(MakeSymbol(2, L"USDJPY", L"JPY"));
    CInterfaceLockSymbol::GetInstance()->AddSymbol(MakeSymbol(3, L"EURJPY", L"EUJ"));

    auto& installed = pxr9::marketdata::GetTradeSide();
    EXPECT_TRUE(installed.IsLockSymbolKnown(KeyToId("XAU")));
    EXPECT_FALSE(installed.IsLockSymbolKnown(KeyToId("ZZZ")));
    // An assertion, because the next line dereferences the optional pricing.
    ASSERT_TRUE(installed.GetProductPricing(KeyToId("XAU")));
    EXPECT_EQ(installed.GetProductPricing(KeyToId("XAU"))->spreadBuy, 30);
    EXPECT_EQ(installed.GetSymbolInfo(KeyToId("XAU"))->displayName, L"XAUUSD");
    PXR9_GROUP_INFO group;
    group.currency.Set(L"CNY");
    CTradeData::GetInstance()->SetGroup(group);
    EXPECT_EQ(installed.GetAccountCurrency(), L"CNY");

    CTradeData::DestroyInstance(); // the default answers know nothing
    // The trade side is fetched again instead of using the reference from above, which belongs to
    // the answers of the store just destroyed.
    EXPECT_FALSE(pxr9::marketdata::GetTradeSide().IsLockSymbolKnown(KeyToId("XAU")));
}

// The contract name is the trade store's rule, or none, so the lookup and the product chooser can
// fall back to the product's own name.
TEST(TradeSideLink, GivesAContractNameOnlyForAContract)
{
    TradingSandbox sandbox;
    static_cast<void>(CTradeData::GetInstance()); // installs the store's answers
    struct Case
    {
        const wchar_t* english;
        const wchar_t* contract;
    } const cases[] = {{L"CLF5", L"USOil1501"}, {L"BZ4", L"UKOil1412"}, {L"HK50", L"HK50"},
                       {L"Spot Gold", L""},     {L"Dow Jones 30", L""}, {L"XAUUSD", L""}};
    for (const Case& c : cases)
        EXPECT_EQ(pxr9::marketdata::GetTradeSide().FormatContractName(c.english), CString(c.contract))
            << CString(c.english).ToUtf8();
}

// The quote store keeps each code's pricing until the installed side's pricing generation moves:
// every change of the locked table must move it, or a quote would be rounded at old digits.
TEST(TradeSideLink, EveryChangeOfTheLockedTableMovesThePricingGeneration)
{
    TradingSandbox sandbox;
    static_cast<void>(CTradeData::GetInstance()); // installs the store's answers
    CInterfaceLockSymbol& table = *CInterfaceLockSymbol::GetInstance();
    const auto& installed = pxr9::marketdata::GetTradeSide();
    const int gold = KeyToId("XAU");
    // Digits and spread both differ from one add or update to the next, so pricing left over from
    // an earlier step cannot pass for the new one.
    auto withDigits = [](int digits, int spread) {
        auto symbol = MakeSymbol(1, L"XAUUSD", L"XAU");
        symbol.digits = digits;
        symbol.spread = spread;
        return symbol;
    };
    // The steps build on each other and must stay in this order: the update and the delete need
    // the symbol added before them, and the clear needs the one added again. An empty digits value
    // means that no pricing may be left after the step.
    const struct
    {
        const char* change;
        std::function<void()> apply;
        std::optional<int> digits;
        int spread;
    } changes[] = {
        {"added", [&] { table.AddSymbol(withDigits(2, 30)); }, 2, 30},
        {"updated", [&] { EXPECT_TRUE(table.UpdateSymbol(withDigits(3, 45))); }, 3, 45},
        {"deleted", [&] { table.DeleteSymbol(1); }, std::nullopt, 0},
        {"added again", [&] { table.AddSymbol(withDigits(1, 5)); }, 1, 5},
        {"cleared", [&] { table.Clear(); }, std::nullopt, 0},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        const std::uint64_t before = installed.GetPricingGeneration();
        change.apply();
        // The generation only has to differ. A reader compares it with the value it kept, so
        // neither the direction nor the size of the move matters.
        EXPECT_NE(installed.GetPricingGeneration(), before);
        const auto pricing = installed.GetProductPricing(gold);
        ASSERT_EQ(pricing.has_value(), change.digits.has_value());
        if (pricing) {
            EXPECT_EQ(pricing->digits, *change.digits);
            EXPECT_EQ(pricing->spreadBuy, change.spread);
        }
    }
}

TEST(TradeSideLink, NamesAProductInTheInterfaceLanguage)
{
    TradingSandbox sandbox;
    static_cast<void>(CTradeData::GetInstance()); // installs the store's answers
    const int gold = KeyToId("XAU");
    pxr9::marketdata::testing::DeliverDict(
        {pxr9::marketdata::testing::MakeDictRecord(gold, 0x080301, u"XAUUSD", u"Spot Gold", u"现货黄金")});
    // The dictionary entry alone is not enough for a name; the code also needs a product, as the
    // last expectation shows for ZZZ.
    AddGoldProduct();

    const auto& installed = pxr9::marketdata::GetTradeSide();
    CTextRes& texts = *CTextRes::GetInstance();
    // The language belongs to the shared text resources, so it is put back at the end. The checks
    // in between are expectations, not assertions, so a failing one still reaches that line.
    const int language = texts.GetLangType();
    texts.SetLangType(0);
    EXPECT_EQ(installed.GetShowName(gold), std::optional<CString>(L"现货黄金"));
    texts.SetLangType(2);
    EXPECT_EQ(installed.GetShowName(gold), std::optional<CString>(L"Spot Gold"));
    texts.SetLangType(language);
    EXPECT_FALSE(installed.GetShowName(KeyToId("ZZZ"))) << "no product: no name";
}

// One symbol and whether a subscription to it should bring its USD cross along. crossFound is what
// the product was told, expectCross what the trade side must answer.
struct SubscriptionCrossCase
{
    const char* name;
    const wchar_t* symbolName;
    std::uint8_t type;
    bool crossFound;
    bool expectCross;
};

class SubscriptionCross : public ::testing::TestWithParam<SubscriptionCrossCase>
{};

// A subscription also takes the USD cross of a plain symbol quoted in neither currency as USD; the
// cross is the one the product was given, "USD" is found in any case.
TEST_P(SubscriptionCross, FollowsTheProductsCrossOnlyForPlainNonUsdSymbols)
{
    TradingSandbox sandbox;
    CTradeData* store = CTradeData::GetInstance();
    const SubscriptionCrossCase& row = GetParam();
    auto symbol = MakeSymbol(1, row.symbolName, L"SUB");
    symbol.type = row.type;
    // The product is built by hand instead of through AddProduct above, so its cross can be set
    // freely with no JPY symbol listed.
    auto product = std::make_shared<TradeProduct>();
    product->name = "SUB";
    product->source = "SUB";
    product->displayName = row.symbolName;
    product->symbol = std::make_shared<PXR9_DATA_SYMBOL>(symbol);
    // The cross code is filled in for every row, even when crossFound is 0. The row without a
    // cross therefore shows that the flag decides and not a non-zero code.
    product->crossCodeId = KeyToId("JPY");
    product->crossFound = row.crossFound ? 1 : 0;
    store->AddProduct(product);

    EXPECT_EQ(pxr9::marketdata::GetTradeSide().GetSubscriptionCrossCode(KeyToId("SUB")),
              row.expectCross ? KeyToId("JPY") : 0);
    EXPECT_EQ(pxr9::marketdata::GetTradeSide().GetSubscriptionCrossCode(KeyToId("ZZZ")), 0); // no product
}

// EURJPY of type 0 with a cross found is the one row that expects a cross; each other row changes
// one condition. XAUusd and usdJPY have USD on either side in small letters. The row names become
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Symbols, SubscriptionCross,
    ::testing::Values(SubscriptionCrossCase{"PlainCrossPair", L"EURJPY", 0, true, true},
                      SubscriptionCrossCase{"ContractWithValidityWindow", L"EURJPY", 2, true, false},
                      SubscriptionCrossCase{"OtherSymbolType", L"EURJPY", 3, true, false},
                      SubscriptionCrossCase{"NoCrossFound", L"EURJPY", 0, false, false},
                      SubscriptionCrossCase{"LowerCaseUsdProfit", L"XAUusd", 0, true, false},
                      SubscriptionCrossCase{"LowerCaseUsdBase", L"usdJPY", 0, true, false}),
    [](const ::testing::TestParamInfo<SubscriptionCrossCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pxr9::trading::testing
