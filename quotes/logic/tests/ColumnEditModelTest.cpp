/*
 * Checks the column editor's model together with the real CStockPublic tables. Each test puts
 * column lists into the tables, opens pages with SetPages, edits a page's chosen and available
 * lists by row, and reads the outcome, the moved rows or, after Apply, the tables themselves. The
 * tables are one shared object, so the fixture discards it before and after each test.
 */
#include "quotes/logic/ColumnEditModel.h"

#include "quotes/logic/StockPublic.h"

#include <gtest/gtest.h>

#include <functional>

namespace pxr9::quotes {
namespace {

class ColumnEditModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever an earlier test left in the shared object; Init then fills the captions
        // and default columns, without which a page would have no fields to offer.
        CStockPublic::ReleaseInstance();
        tables = CStockPublic::GetInstance();
        tables->Init();
    }
    void TearDown() override { CStockPublic::ReleaseInstance(); }

    // The forex page showing name, sell, buy, spread and change percent; the watch-list page.
    void OpenForexAndWatchList()
    {
        // These five fields, in this order, are the starting point that the button cases below
        // call opened.
        tables->SetColumns(kKeyForex, {{8, 110}, {3, 75}, {2, 75}, {21, 45}, {14, 65}});
        model.SetPages({{L"Forex", 0, kKeyForex}, {L"Mine", 0, kWatchListKey}}, *tables);
    }

    static std::vector<int> Fields(const std::vector<ColumnChoice>& list)
    {
        std::vector<int> fields;
        for (const ColumnChoice& entry : list)
            fields.push_back(entry.fieldId);
        return fields;
    }

    CStockPublic* tables = nullptr;
    ColumnEditModel model;
};

TEST_F(ColumnEditModelTest, EachPageOpensWithItsOwnColumnsAndTheFieldsItCanStillShow)
{
    tables->SetColumns(kWatchListKey, {{0, 80}, {8, 100}, {3, 70}});
    OpenForexAndWatchList();
    ASSERT_EQ(model.PageCount(), 2U);
    EXPECT_EQ(model.Page(0).name, CString(L"Forex"));
    EXPECT_EQ(Fields(model.Page(0).chosen), (std::vector<int>{8, 3, 2, 21, 14}));
    // The 16 fields of a trade page's captions less the five chosen leave these 11, in ascending
    // field id. The add cases below rely on this order for their row numbers.
    EXPECT_EQ(Fields(model.Page(0).available), (std::vector<int>{0, 1, 4, 5, 9, 10, 11, 12, 17, 26, 30}));
    EXPECT_EQ(Fields(model.Page(1).chosen), (std::vector<int>{0, 8, 3})) << "the watch list's own list";
    EXPECT_EQ(model.Page(0).chosen[1].caption, tables->GetFieldCaption(kFieldSell, kKeyForex));
}

TEST_F(ColumnEditModelTest, AFieldThePageCannotNameKeepsItsFieldAndAReadableCaption)
{
    // The amount (13) is no field of a trade page's captions: it stays field 13, never "no field".
    tables->SetColumns(kKeyForex, {{8, 110}, {13, 90}, {3, 75}});
    model.SetPages({{L"Forex", 0, kKeyForex}}, *tables);
    ASSERT_EQ(Fields(model.Page(0).chosen), (std::vector<int>{8, 13, 3}));
    EXPECT_FALSE(model.Page(0).chosen[1].caption.IsEmpty());
    // The page's own captions lack the amount, so its text comes from the master captions.
    EXPECT_EQ(model.Page(0).chosen[1].caption, tables->GetMasterCaptions().at(kFieldAmount));

    // Row 2 is the last of three and cannot go down. Removing it then takes out field 3, and the
    // amount has to come through Apply with its width of 90.
    ASSERT_EQ(model.MoveDown(0, {2}).outcome, ColumnEditOutcome::Unchanged);
    ASSERT_EQ(model.Remove(0, {2}).outcome, ColumnEditOutcome::Moved);
    model.Apply(*tables);
    EXPECT_EQ(tables->GetColumnList(kKeyForex), (ReportColumnList{{8, 110}, {13, 90}}));
}

TEST_F(ColumnEditModelTest, ButtonsMoveColumnsByTheEditorsRules)
{
    using Operation = std::function<ColumnEditResult(ColumnEditModel&)>;
    struct Case
    {
        const char* name;
        Operation operation;
        ColumnEditOutcome outcome;
        std::vector<int> chosen;
        std::vector<int> movedRows;
    };
    const std::vector<int> opened{8, 3, 2, 21, 14};
    // Rows count from 0. Operations take chosen rows, except Add, which takes available rows: row
    // 0 is field 0, row 3 is field 5 and row 10 is field 30, the quick-trade quantity. The rows in
    // a result point into the list that received the columns, so the first removed column lands in
    // row 11, behind the 11 available ones. A refused Add moves nothing, not even the harmless
    // field 0 chosen with it.
    const Case cases[] = {
        {"remove every row keeps the first",
         [](auto& m) {
             return m.Remove(0, {0, 1, 2, 3, 4});
         },
         ColumnEditOutcome::Moved,
         {8},
         {11, 12, 13, 14}},
        {"remove two",
         [](auto& m) {
             return m.Remove(0, {3, 1});
         },
         ColumnEditOutcome::Moved,
         {8, 2, 14},
         {11, 12}},
        {"up on row 2 does nothing",
         [](auto& m) { return m.MoveUp(0, {2}); },
         ColumnEditOutcome::Unchanged,
         opened,
         {}},
        {"up on row 3 swaps rows 2 and 3",
         [](auto& m) { return m.MoveUp(0, {3}); },
         ColumnEditOutcome::Moved,
         {8, 3, 21, 2, 14},
         {2}},
        {"up on a split selection closes it",
         [](auto& m) {
             return m.MoveUp(0, {4, 3});
         },
         ColumnEditOutcome::Moved,
         {8, 3, 21, 14, 2},
         {2, 3}},
        {"down on the last row does nothing",
         [](auto& m) { return m.MoveDown(0, {4}); },
         ColumnEditOutcome::Unchanged,
         opened,
         {}},
        {"down on row 1", [](auto& m) { return m.MoveDown(0, {1}); }, ColumnEditOutcome::Moved, {8, 2, 3, 21, 14}, {2}},
        {"down with nothing chosen",
         [](auto& m) { return m.MoveDown(0, {}); },
         ColumnEditOutcome::Unchanged,
         opened,
         {}},
        {"add with nothing chosen", [](auto& m) { return m.Add(0, {}); }, ColumnEditOutcome::Unchanged, opened, {}},
        {"add appends in list order",
         [](auto& m) {
             return m.Add(0, {3, 0});
         },
         ColumnEditOutcome::Moved,
         {8, 3, 2, 21, 14, 0, 5},
         {5, 6}},
        {"add refuses the quick-trade quantity",
         [](auto& m) {
             return m.Add(0, {0, 10});
         },
         ColumnEditOutcome::QuantityRefused,
         opened,
         {}},
        {"rows past the list are ignored",
         [](auto& m) {
             return m.Remove(0, {7, -1});
         },
         ColumnEditOutcome::Unchanged,
         opened,
         {}},
    };
    for (const Case& row : cases) {
        // Run again for each case, so that every operation starts from the same tables and a newly
        // opened page.
        SetUp();
        OpenForexAndWatchList();
        const std::size_t available = model.Page(0).available.size();
        const ColumnEditResult result = row.operation(model);
        EXPECT_EQ(result.outcome, row.outcome) << row.name;
        EXPECT_EQ(Fields(model.Page(0).chosen), row.chosen) << row.name;
        // Chosen and available together hold 5 + 11 = 16 columns, before and after any move.
        EXPECT_EQ(model.Page(0).chosen.size() + model.Page(0).available.size(), opened.size() + available)
            << row.name << ": no column is lost or doubled";
        EXPECT_EQ(result.rows, row.movedRows) << row.name;
    }
}

TEST_F(ColumnEditModelTest, TheQuickTradeQuantityIsNeverRemovedAndLocksTheButtons)
{
    tables->SetColumns(kKeyForex, {{8, 110}, {3, 75}, {30, 60}, {2, 75}});
    model.SetPages({{L"Forex", 0, kKeyForex}}, *tables);
    // Row 2 is the quantity, and its presence refuses the whole removal, so row 1 stays as well.
    EXPECT_EQ(model.Remove(0, {1, 2}).outcome, ColumnEditOutcome::QuantityRefused);
    EXPECT_EQ(Fields(model.Page(0).chosen), (std::vector<int>{8, 3, 30, 2}));

    struct Case
    {
        std::vector<int> chosenRows;
        bool chosenClick;
        bool availableClick;
    };
    // The first row, which Remove keeps, disables only the chosen side. A selection that includes
    // the quantity in row 2 disables both sides, and an empty selection disables neither.
    for (const Case& row : {Case{{1}, true, true}, Case{{0}, false, true}, Case{{1, 2}, false, false},
                            Case{{3}, true, true}, Case{{}, true, true}}) {
        EXPECT_EQ(model.ButtonsEnabledForChosen(0, row.chosenRows), row.chosenClick)
            << ::testing::PrintToString(row.chosenRows);
        EXPECT_EQ(model.ButtonsEnabledForAvailable(0, row.chosenRows), row.availableClick)
            << ::testing::PrintToString(row.chosenRows);
    }
}

TEST_F(ColumnEditModelTest, ApplyKeepsWidthsAndWritesOnlyThePagesTheUserChanged)
{
    // Forex and the indices share one list: the untouched indices tab must not undo the forex edit.
    tables->SetColumns(kKeyForex, {{8, 110}, {3, 75}, {2, 75}, {21, 45}});
    tables->SetColumns(kWatchListKey, {{8, 100}, {3, 70}});
    // The indices page opens with the same four old columns as the forex page. Were it written
    // back after the forex page, the spread would return and the two new columns would be lost.
    model.SetPages({{L"Forex", 0, kKeyForex}, {L"Indices", 0, kKeyIndices}, {L"Mine", 0, kWatchListKey}}, *tables);
    // Searches for the row of the time field instead of fixing a number that would shift with the
    // chosen columns.
    const auto timeRow = [this] {
        const auto& available = model.Page(0).available;
        for (std::size_t row = 0; row < available.size(); ++row) {
            if (available[row].fieldId == kFieldTime)
                return static_cast<int>(row);
        }
        return -1;
    };
    ASSERT_EQ(model.Add(0, {timeRow(), 0}).outcome, ColumnEditOutcome::Moved); // code and time
    // Row 3 is still the spread, because Add appends behind the existing columns.
    ASSERT_EQ(model.Remove(0, {3}).outcome, ColumnEditOutcome::Moved);
    model.Apply(*tables);
    // Kept columns hold their widths; the two new ones, code and time, arrive with 80 and 140.
    EXPECT_EQ(tables->GetColumnList(kKeyForex), (ReportColumnList{{8, 110}, {3, 75}, {2, 75}, {0, 80}, {5, 140}}));
    EXPECT_EQ(tables->GetColumnList(kWatchListKey), (ReportColumnList{{8, 100}, {3, 70}}));
}

TEST_F(ColumnEditModelTest, TheEditorTakesAtMostElevenPages)
{
    std::vector<ReportCategory> pages;
    for (int page = 0; page < 14; ++page)
        pages.push_back({L"p", 0, kKeyForex});
    // Of the 14 pages offered the model takes the first kMaxPages and drops the rest without an
    // error.
    model.SetPages(pages, *tables);
    EXPECT_EQ(model.PageCount(), ColumnEditModel::kMaxPages);
}

} // namespace
} // namespace pxr9::quotes
