/*
 * Checks the round trip between a report's column list and the on/off flags of its optional
 * columns. ReadOptionalColumns derives the flags from the list, a test flips one, and
 * ApplyOptionalColumns edits the list in place to match.
 */
#include "quotes/logic/OptionalColumns.h"

#include <gtest/gtest.h>

namespace pxr9::quotes {
namespace {

std::vector<int> Fields(const ReportColumnList& columns)
{
    std::vector<int> fields;
    for (const ReportColumn& column : columns)
        fields.push_back(column.fieldId);
    return fields;
}

TEST(OptionalColumns, TogglingTwiceMovesAMiddleColumnToTheEnd)
{
    ReportColumnList columns{{kFieldCode, 70}, {kFieldChangePercent, 80}, {kFieldBuy, 75}};
    const int percent = OptionalColumnIndex(52227);
    // Must stop the test on failure, since a negative index would be cast to a huge one below.
    ASSERT_GE(percent, 0);
    OptionalColumnFlags flags = ReadOptionalColumns(columns);
    ASSERT_TRUE(flags[static_cast<std::size_t>(percent)]);

    flags[static_cast<std::size_t>(percent)] = false;
    ApplyOptionalColumns(columns, flags);
    EXPECT_EQ(Fields(columns), (std::vector<int>{kFieldCode, kFieldBuy}));
    flags[static_cast<std::size_t>(percent)] = true;
    ApplyOptionalColumns(columns, flags);
    EXPECT_EQ(Fields(columns), (std::vector<int>{kFieldCode, kFieldBuy, kFieldChangePercent}));
    // The column went out with width 80 and returns with the table's 65: a width the user had is
    // not remembered.
    EXPECT_EQ(columns.back().width, 65);
}

TEST(OptionalColumns, EachCommandAppendsItsFieldWithItsWidthOnceAndRemovesOnlyTheFirst)
{
    for (const OptionalColumn& optional : kOptionalColumns) {
        ReportColumnList columns{{kFieldCode, 70}};
        OptionalColumnFlags flags = ReadOptionalColumns(columns);
        const auto index = static_cast<std::size_t>(OptionalColumnIndex(optional.command));
        flags[index] = true;
        ApplyOptionalColumns(columns, flags);
        ApplyOptionalColumns(columns, flags); // no second copy
        ASSERT_EQ(columns.size(), 2U) << optional.command;
        EXPECT_EQ(columns[1].fieldId, optional.fieldId);
        EXPECT_EQ(columns[1].width, optional.width);
        EXPECT_TRUE(ReadOptionalColumns(columns)[index]);

        columns.push_back({optional.fieldId, 33}); // a duplicate a stored list may hold
        flags[index] = false;
        ApplyOptionalColumns(columns, flags);
        // Of the two copies one is removed and one stays, so a single switch-off does not clear
        // duplicates.
        EXPECT_EQ(Fields(columns), (std::vector<int>{kFieldCode, optional.fieldId})) << optional.command;
    }
    EXPECT_EQ(OptionalColumnIndex(52221), -1);
}

TEST(OptionalColumns, FieldsOutsideTheSixAreLeftAlone)
{
    ReportColumnList columns{{kFieldName, 100}, {kFieldSpread, 45}};
    // Every flag is off here, which would remove any optional column; these two must survive
    // because no flag stands for them.
    ApplyOptionalColumns(columns, OptionalColumnFlags{});
    EXPECT_EQ(Fields(columns), (std::vector<int>{kFieldName, kFieldSpread}));
}

} // namespace
} // namespace pxr9::quotes
