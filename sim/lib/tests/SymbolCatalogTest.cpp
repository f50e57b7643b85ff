/*
 * Checks the symbol catalogue that the simulator's feed is built on: how code ids come from text,
 * that ids stay unique, how categories select symbols and what a dictionary record carries.
 * Lookups go through the id made from a symbol's numeric source text, not through its trading
 * code.
 */
#include "sim/lib/SymbolCatalog.h"

#include "sim/lib/SymbolRecords.h"

#include "outside/barfetch/Utf16Field.h"

#include <gtest/gtest.h>

#include <set>

namespace pxr9::sim {
namespace {

TEST(SymbolCatalog, CodeIdsAreTheBytesOfTheirSourceText)
{
    // The characters 1, 2, 1 are the bytes 0x31, 0x32, 0x31, which together make 0x313231.
    EXPECT_EQ(SymbolCatalog::MakeCodeId("121"), 0x313231);
    EXPECT_EQ(SymbolCatalog::MakeCodeId("101"), 0x313031);
    EXPECT_EQ(SymbolCatalog::MakeCodeId(""), 0);
}

TEST(SymbolCatalog, HoldsTheBrokersSymbolsOnceEachWithTheirCategories)
{
    const SymbolCatalog catalog;
    std::set<std::int32_t> ids;
    std::set<std::string> codes;
    for (const SymbolSpec& spec : catalog.All()) {
        ids.insert(spec.codeId);
        codes.insert(spec.code);
        // The market kind sits above the low 16 bits: 0x080000 >> 16 is 8.
        EXPECT_EQ(spec.categoryKey >> 16, 8u) << spec.code;
        EXPECT_GT(spec.basePrice, 0) << spec.code;
        EXPECT_GT(spec.spread, 0) << spec.code;
    }
    // A set drops repeats, so equal sizes mean that no id occurs twice.
    EXPECT_EQ(ids.size(), catalog.All().size());
    for (const char* code : {"XAUUSD", "XAGUSD", "USDX", "DJ30", "HK50", "USDCNH", "UKOIL", "USOIL", "EURUSD", "GBPUSD",
                             "USDJPY", "AUDUSD", "USDCHF", "USDCNY"})
        EXPECT_TRUE(codes.contains(code)) << code;

    const auto metals = catalog.InCategory(kCategoryMetals);
    ASSERT_EQ(metals.size(), 2u);
    EXPECT_EQ(metals[0]->code, "XAUUSD");
    EXPECT_EQ(catalog.InCategory(0x080000).size(), catalog.All().size()); // the whole market kind
    EXPECT_TRUE(catalog.InCategory(0x020000).empty());
    EXPECT_EQ(catalog.Find(12345), nullptr);
}

TEST(SymbolCatalog, DictionaryRecordCarriesCodeNamesCategoryAndVisibility)
{
    const SymbolCatalog catalog;
    // Find returns null for an unknown id, so this dereference needs 152 to stay in the standard
    // catalogue.
    const DictRecord record = MakeDictRecord(*catalog.Find(SymbolCatalog::MakeCodeId("152")));
    EXPECT_EQ(record.nCategory, kCategoryIndices);
    EXPECT_EQ(barfetch::ReadUtf16Field(record.szCode, sizeof record.szCode), L"HK50");
    EXPECT_EQ(barfetch::ReadUtf16Field(record.szEnglishName, sizeof record.szEnglishName), L"Hang Seng Index");
    EXPECT_EQ(barfetch::ReadUtf16Field(record.szTraditionalName, sizeof record.szTraditionalName), L"恆生指數");
    // Minus one has every bit set, in both halves of the mask.
    EXPECT_EQ(record.nVisibleMaskLow, -1);
    EXPECT_EQ(record.nVisibleMaskHigh, -1);
}

TEST(SymbolCatalog, SyntheticSymbolsEachHaveACodeIdOfTheirOwn)
{
    // The synthetic symbols come on top of the standard ones, so the expected total is derived and
    // not fixed.
    const std::size_t standard = SymbolCatalog().All().size();
    const SymbolCatalog catalog = SymbolCatalog::WithSyntheticSymbols(2000);
    ASSERT_EQ(catalog.All().size(), standard + 2000);
    std::set<std::int32_t> ids;
    std::set<std::string> codes;
    for (const SymbolSpec& spec : catalog.All()) {
        ids.insert(spec.codeId);
        codes.insert(spec.code);
        // Comparing addresses shows that Find returns the catalogue's own entry and not a copy.
        EXPECT_EQ(catalog.Find(spec.codeId), &spec) << spec.code;
    }
    EXPECT_EQ(ids.size(), catalog.All().size());
    EXPECT_EQ(codes.size(), catalog.All().size());
    EXPECT_EQ(codes.count("SYN1999"), 1u);
}

} // namespace
} // namespace pxr9::sim
