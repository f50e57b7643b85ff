/*
 * Checks the table that BuildSpecificationRows makes from a product's JSON text and a SpecContext.
 * The JSON supplies the product's figures, while the context supplies the account currency, the
 * session language and, for tiered margins, a callback that returns the tiers. Rows are looked up
 * by their caption, which is compared with the text resource of a given number, so the
 * expectations follow the loaded resources. Most tests start from kGold and change the context;
 * the last one feeds in broken and sparse JSON.
 */
#include "quotes/logic/SpecificationRows.h"

#include "outside/glossa/TextRes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pxr9::quotes {
namespace {

CString Text(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

// Several tests depend on details of this text: the trade times have five entries for seven
// weekdays, the end time is empty, and the symbol type is written without a space after the colon,
// because one test finds and replaces exactly that piece.
const char* const kGold =
    R"({"symbolID":7,"showName":"Gold","contractSize":"100.00","baseCurrency":"XAU","profitCurrency":"USD",
  "marginCurrency":"USD","digits":2,"pointDiff":"floating","minVolume":"0.01","maxVolume":"50.00",
  "minSLRange":"0.50","volumeStep":"0.01","marginInitial":1000,"holidayMarginInitial":2000,"marginHedged":50,
  "buyRate":"-1.20%","saleRate":"0.30%","threeDayInterest":"Wednesday","symbolType":0,"endTime":"",
  "tradeTime":["a","b","c","d","e"]})";

// Returns the first row with the caption, or null when there is none. The pointer leads into the
// table's own rows, so it is valid only while that table lives and its rows stay unchanged.
const SpecRow* RowCaptioned(const SpecTable& table, UINT id)
{
    const auto found = std::find_if(table.rows.begin(), table.rows.end(),
                                    [id](const SpecRow& row) { return row.caption == Text(id); });
    return found == table.rows.end() ? nullptr : &*found;
}

TEST(SpecificationRows, SymbolTypeChoosesTheCurrencyRows)
{
    SpecContext context;
    context.accountCurrency = L"USD";
    const SpecTable forex = BuildSpecificationRows(kGold, context);
    ASSERT_TRUE(forex.parsed);
    EXPECT_EQ(forex.heading, CString(L"Gold"));
    ASSERT_NE(RowCaptioned(forex, 13383), nullptr);
    EXPECT_EQ(RowCaptioned(forex, 13383)->value, CString(L"XAU"));
    EXPECT_EQ(RowCaptioned(forex, 13387)->value, CString(L"USD"));
    EXPECT_EQ(RowCaptioned(forex, 13511), nullptr);

    std::string other = kGold;
    // The 14 characters are the whole text from the opening quote of the key to the 0, so only the
    // symbol type changes and the rest of the JSON stays as it was.
    other.replace(other.find("\"symbolType\":0"), 14, "\"symbolType\":2");
    const SpecTable cfd = BuildSpecificationRows(other, context);
    EXPECT_EQ(RowCaptioned(cfd, 13383), nullptr);
    EXPECT_EQ(RowCaptioned(cfd, 13387), nullptr);
    ASSERT_NE(RowCaptioned(cfd, 13511), nullptr);
    EXPECT_EQ(RowCaptioned(cfd, 13511)->value, CString(L"USD"));
}

TEST(SpecificationRows, FlatMarginsFollowTheAccountCurrency)
{
    struct Case
    {
        const wchar_t* currency;
        bool rows;
        CString normal;
    };
    const CString lot = Text(13852);
    // The lower-case "usd" shows that the currency is matched without regard to case. USD and CNY
    // differ in the unit text after the same 1000.00, which is the JSON's marginInitial, and EUR
    // gives no margin row.
    for (const Case& row : {Case{L"usd", true, L"1000.00" + Text(13451) + L"/" + lot},
                            Case{L"CNY", true, L"1000.00" + Text(13455) + L"/" + lot}, Case{L"EUR", false, L""}}) {
        SpecContext context;
        context.accountCurrency = row.currency;
        const SpecTable table = BuildSpecificationRows(kGold, context);
        const SpecRow* margin = RowCaptioned(table, 13443);
        // Both outcomes are checked here: a missing row fails for USD and CNY, and a present row
        // fails for EUR. The value is then read only when there is a row.
        ASSERT_EQ(margin != nullptr, row.rows);
        if (margin != nullptr) {
            EXPECT_EQ(margin->value, row.normal);
        }
    }
}

TEST(SpecificationRows, TiersSortByLowerBoundAndTheLastReadsAbove)
{
    SpecContext context;
    context.levelMargin = true;
    context.accountCurrency = L"USD";
    std::vector<unsigned> asked;
    context.tiersOf = [&asked](unsigned symbolId) {
        asked.push_back(symbolId);
        // Each tier holds lower bound, upper bound, normal margin and holiday margin. They are
        // given out of order, so the expected rows 0 to 10, 10 to 50 and 50 to 100 appear only if
        // the build sorts them.
        return std::vector<SpecMarginTier>{{10, 50, 1500, 3000}, {0, 10, 1000, 2000}, {50, 100, 2500, 5000}};
    };
    const SpecTable table = BuildSpecificationRows(kGold, context);
    // One build asks for the tiers twice, both times with the symbolID 7 from the JSON; the table
    // likewise has two headlines, normal and holiday.
    EXPECT_EQ(asked, (std::vector<unsigned>{7, 7}));
    const auto headline = std::find_if(table.rows.begin(), table.rows.end(),
                                       [](const SpecRow& row) { return row.kind == SpecRowKind::MarginHeadline; });
    ASSERT_NE(headline, table.rows.end());
    EXPECT_EQ(headline->caption, Text(13443));
    EXPECT_EQ(headline->tierCount, 3);
    EXPECT_EQ(headline->value, Text(13459) + L"1000.00" + Text(13451) + L"/" + Text(13852));
    // Headline, tier header and three tiers make five rows. The check comes before the indexing
    // below, which would otherwise run past the end of a shorter table.
    ASSERT_GE(table.rows.end() - headline, 5);
    EXPECT_EQ(headline[1].kind, SpecRowKind::TierHeader);
    const CString lots = Text(11184);
    EXPECT_EQ(headline[2].value, L"0.00<" + lots + L"\u226410.00|1000.00" + Text(13451) + L"/" + Text(13852));
    // The last tier, 50 to 100, drops its upper bound and reads as above 50.00. Left keeps the
    // lots text plus the six characters of ">50.00", so the margin that follows is not compared.
    EXPECT_EQ(headline[4].value.Left(lots.GetLength() + 6), lots + L">50.00");
    // The holiday headline follows with its own figures.
    const auto holiday = std::find_if(headline + 1, table.rows.end(),
                                      [](const SpecRow& row) { return row.kind == SpecRowKind::MarginHeadline; });
    ASSERT_NE(holiday, table.rows.end());
    EXPECT_EQ(holiday->caption, Text(13447));
    EXPECT_NE(holiday->value.Find(L"2000.00"), -1);

    // A single tier gives a plain margin row: its 800.00 replaces the JSON's 1000, the tier count
    // is 0 and no tier rows follow.
    context.tiersOf = [](unsigned) { return std::vector<SpecMarginTier>{{0, 100, 800, 900}}; };
    const SpecTable single = BuildSpecificationRows(kGold, context);
    const SpecRow* one = RowCaptioned(single, 13443);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->tierCount, 0);
    EXPECT_EQ(one->value, L"800.00" + Text(13451) + L"/" + Text(13852));
    EXPECT_TRUE(std::none_of(single.rows.begin(), single.rows.end(),
                             [](const SpecRow& row) { return row.kind == SpecRowKind::Tier; }));
}

TEST(SpecificationRows, SevenWeekdayRowsAndTheEmptyEndTime)
{
    SpecContext context;
    context.sessionLanguage = 2;
    const SpecTable table = BuildSpecificationRows(kGold, context);
    const auto first = std::find_if(table.rows.begin(), table.rows.end(),
                                    [](const SpecRow& row) { return row.caption == Text(13483); });
    ASSERT_GE(table.rows.end() - first, 7);
    // The broker's weekdays start on Sunday (0): the shipped names label them so.
    EXPECT_EQ(first[0].value, CString(L"星期日:a"));
    EXPECT_EQ(first[3].value, CString(L"星期三:d"));
    EXPECT_EQ(first[4].value, CString(L"星期四:e"));
    // The five trade times fill Sunday to Thursday. Friday and Saturday have no entry, yet their
    // rows still exist, with empty values.
    EXPECT_TRUE(first[5].value.IsEmpty());
    EXPECT_TRUE(first[6].value.IsEmpty());
    // The empty end time reads "none" in the session's language: 2 simplified Chinese, 3
    // traditional Chinese, 1 English.
    const struct
    {
        int sessionLanguage;
        const wchar_t* none;
    } languages[] = {{2, L"无"}, {3, L"無"}, {1, L"None"}};
    for (const auto& language : languages) {
        context.sessionLanguage = language.sessionLanguage;
        EXPECT_EQ(BuildSpecificationRows(kGold, context).rows.back().value, CString(language.none))
            << language.sessionLanguage;
    }
}

TEST(SpecificationRows, BrokenOrHostileJsonLeavesOnlyTheHeader)
{
    // The 100000 open brackets would take a parser that recurses without a limit very deep into
    // the stack. "[1,2]" is valid JSON but not an object, so it is refused as well.
    const std::string deep(100000, '[');
    for (const std::string& text : {std::string("{\"showName\":"), std::string("[1,2]"), deep, std::string()}) {
        const SpecTable table = BuildSpecificationRows(text, {});
        EXPECT_FALSE(table.parsed);
        EXPECT_TRUE(table.rows.empty());
        EXPECT_TRUE(table.heading.IsEmpty());
    }
    // Missing keys and keys of the wrong type read as empty or 0.
    const SpecTable sparse = BuildSpecificationRows(R"({"digits":"two","tradeTime":5})", {});
    ASSERT_TRUE(sparse.parsed);
    EXPECT_EQ(RowCaptioned(sparse, 13507)->value, CString(L"0"));
    // Without margin rows (no account currency): eleven figures, seven weekdays, settlement, end.
    EXPECT_EQ(sparse.rows.size(), 20U);
}

} // namespace
} // namespace pxr9::quotes
