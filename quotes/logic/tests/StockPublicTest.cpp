/*
 * Checks the column lists, caption maps and width fitting of CStockPublic. The instance is shared
 * by the whole process, so the fixture releases it and runs Init before a test and releases it
 * again afterwards; otherwise column edits would carry over. Several page keys lead to the same
 * list, which is why the tests often write through one key and read through another.
 */
#include "quotes/logic/StockPublic.h"

#include <gtest/gtest.h>

namespace pxr9::quotes {
namespace {

class StockPublicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Releasing first makes GetInstance return fresh tables. One test also calls SetUp in the
        // middle of its body, and the pointer has to be fetched again there because the old
        // instance is gone.
        CStockPublic::ReleaseInstance();
        tables = CStockPublic::GetInstance();
        tables->Init();
    }
    void TearDown() override { CStockPublic::ReleaseInstance(); }

    CStockPublic* tables = nullptr;
};

TEST_F(StockPublicTest, FreshTablesHoldTheDefaultLists)
{
    EXPECT_EQ(tables->GetColumnList(kKeyForex), (ReportColumnList{{8, 110}, {3, 75}, {2, 75}, {21, 45}}));
    EXPECT_EQ(tables->GetColumnList(kKeyMetals), (ReportColumnList{{8, 110}, {3, 65}, {2, 65}, {21, 45}}));
    EXPECT_EQ(tables->GetColumnList(0x010000), (ReportColumnList{{8, 110}, {2, 65}, {3, 65}, {17, 65}}));
    EXPECT_EQ(tables->GetColumnList(0x030000).size(), 20u);
    EXPECT_EQ(tables->GetColumnList(0x030000).front(), (ReportColumn{0, 80}));
}

TEST_F(StockPublicTest, CaptionMapsFollowTheKeyRule)
{
    EXPECT_EQ(tables->GetMasterCaptions().size(), 38u);
    struct Case
    {
        int key;
        std::size_t fields;
    };
    for (const Case& row : {Case{0x040000, 16}, Case{kKeyForex, 16}, Case{kKeyDollar, 16}, Case{kKeyEnergy, 17},
                            Case{0x010000, 23}, Case{0x020000, 20}, Case{0x030000, 21}, Case{kWatchListKey, 16}})
        EXPECT_EQ(tables->GetCaptionMap(row.key).size(), row.fields) << std::hex << row.key;
    EXPECT_TRUE(tables->GetCaptionMap(0x080302).contains(kFieldQuickTradeQuantity));
    EXPECT_FALSE(tables->GetCaptionMap(0x080302).contains(kFieldAmount));
    // The amount is a known field, but the map of this key has no entry for it, so its caption
    // comes back empty.
    EXPECT_TRUE(tables->GetFieldCaption(kFieldAmount, 0x080302).IsEmpty()) << "a field the map lacks";
}

TEST_F(StockPublicTest, ColumnEditsComeBackOnThePageThatMadeThem)
{
    const ReportColumnList edited{{0, 90}, {8, 120}};
    struct Case
    {
        int written;
        int readBack;
    };
    // A kind-3 page's edit lands in the kind-3 list, not the watch list's (one key rule both ways).
    for (const Case& row : {Case{kKeyIndices, kKeyForex}, Case{kKeyMetals, 0x040000}, Case{kWatchListKey, 0x000007},
                            Case{0x030000, 0x030001}}) {
        // Starts each case from the default lists, so an edit left by the previous case cannot
        // make this one pass.
        SetUp();
        tables->SetColumns(row.written, edited);
        EXPECT_EQ(tables->GetColumnList(row.readBack), edited) << std::hex << row.written;
    }
    SetUp();
    tables->SetColumns(0x030000, edited);
    EXPECT_NE(tables->GetColumnList(kWatchListKey), edited);
}

TEST_F(StockPublicTest, ColumnWidthGoesToTheFirstColumnOfTheField)
{
    // Field 8 appears twice, and only its first column takes the new width of 200; the second
    // keeps 40.
    tables->SetColumns(kKeyForex, {{8, 110}, {3, 75}, {8, 40}});
    tables->SetColumnWidth(8, 200, kKeyForex);
    EXPECT_EQ(tables->GetColumnList(kKeyForex), (ReportColumnList{{8, 200}, {3, 75}, {8, 40}}));
    tables->SetColumnWidth(kFieldTime, 99, kKeyForex);
    EXPECT_EQ(tables->GetColumnList(kKeyForex)[1].width, 75) << "no column of the field: nothing changes";
}

TEST(StockPublicFit, FitsWidthsToTheClientWidth)
{
    struct Case
    {
        const char* name;
        int width;
        bool changed;
        ReportColumnList expected;
    };
    const ReportColumnList general{{8, 110}, {3, 75}, {2, 75}, {21, 45}};
    // The starting widths add up to 305 and the defaults to 285. At 500 the room is 195, and 195 /
    // 4 gives 48 for each column, so 110 becomes 158 and the remaining 3 pixels stay unused. At
    // 400 the share is 95 / 4 = 23. At 305 there is no room left over the current widths, so the
    // fit starts from the defaults and adds 20 / 4 = 5. At 200 even the defaults do not fit, and
    // they are used unchanged.
    const Case cases[] = {
        {"wider: every column grows by a quarter of the room", 500, true, {{8, 158}, {3, 123}, {2, 123}, {21, 93}}},
        {"narrower than the defaults: back to the defaults", 200, true, {{8, 110}, {3, 65}, {2, 65}, {21, 45}}},
        {"a little wider", 400, true, {{8, 133}, {3, 98}, {2, 98}, {21, 68}}},
        {"as wide, but wider than the defaults: defaults plus a share",
         305,
         true,
         {{8, 115}, {3, 70}, {2, 70}, {21, 50}}},
        {"no width", 0, false, general},
    };
    for (const Case& row : cases) {
        ReportColumnList columns = general;
        EXPECT_EQ(CStockPublic::FitColumnWidths(columns, row.width), row.changed) << row.name;
        EXPECT_EQ(columns, row.expected) << row.name;
    }
    ReportColumnList empty;
    EXPECT_FALSE(CStockPublic::FitColumnWidths(empty, 500));
    // The sum counts the default widths of the listed fields, 110 + 65 + 65 + 45, not the widths
    // stored in the list, which would give 305.
    EXPECT_EQ(CStockPublic::GetDefaultWidthSum(general), 285);
}

TEST_F(StockPublicTest, StoredListsUseTheBlobKinds)
{
    const std::vector<foundation::QuoteColumn> stored{{8, 100}, {2, 60}};
    // Stored lists arrive through this interface. Its SetColumns ignores an empty list, so a blank
    // stored entry cannot wipe the columns of a page.
    foundation::IQuoteColumnsLink& link = *tables;
    link.SetColumns(0x080305, stored);
    EXPECT_EQ(tables->GetColumnList(0x020000), (ReportColumnList{{8, 100}, {2, 60}})) << "blob 111 is the kind-2 list";
    EXPECT_EQ(tables->GetColumns(0x080302).size(), 4u);
    link.SetColumns(0x080302, {});
    EXPECT_EQ(tables->GetColumns(0x080302).size(), 4u) << "an empty blob leaves the list";
    EXPECT_EQ(tables->GetMarketCodes(),
              (std::vector<DWORD>{0x080302, 0x080301, 0x080304, 0x080305, 0x080303, 255, 0x010000, 0x030000}));
    // Report kinds 1 and 3 are stored and read back as their own lists.
    tables->SetColumnWidth(kFieldName, 150, 0x010000);
    tables->SetColumns(0x030000, {{0, 90}, {8, 180}});
    EXPECT_EQ(tables->GetColumns(0x010000).front(), (foundation::QuoteColumn{kFieldName, 150}));
    EXPECT_EQ(tables->GetColumns(0x030000), (std::vector<foundation::QuoteColumn>{{0, 90}, {8, 180}}));
    // This replaces the whole list, including the width of 150 set above.
    link.SetColumns(0x010000, stored);
    EXPECT_EQ(tables->GetColumnList(0x010000), (ReportColumnList{{8, 100}, {2, 60}}));
}

} // namespace
} // namespace pxr9::quotes
