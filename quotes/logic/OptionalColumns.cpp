/*
 * Carries a fixed table of optional fields over to a page's column list and back. Position i of
 * the flags stands for entry i of kOptionalColumns in both directions, and a menu command is
 * turned into that same position.
 */
#include "quotes/logic/OptionalColumns.h"

#include <algorithm>

namespace pxr9::quotes {

namespace {

auto FindField(ReportColumnList& columns, int fieldId)
{
    return std::find_if(columns.begin(), columns.end(),
                        [fieldId](const ReportColumn& column) { return column.fieldId == fieldId; });
}

} // namespace

OptionalColumnFlags ReadOptionalColumns(const ReportColumnList& columns)
{
    OptionalColumnFlags flags{};
    for (std::size_t index = 0; index < kOptionalColumnCount; ++index) {
        const int field = kOptionalColumns[index].fieldId;
        flags[index] = std::any_of(columns.begin(), columns.end(),
                                   [field](const ReportColumn& column) { return column.fieldId == field; });
    }
    return flags;
}

void ApplyOptionalColumns(ReportColumnList& columns, const OptionalColumnFlags& flags)
{
    for (std::size_t index = 0; index < kOptionalColumnCount; ++index) {
        const OptionalColumn& optional = kOptionalColumns[index];
        const auto found = FindField(columns, optional.fieldId);
        // The list changes just where it disagrees with the flag, so a column already shown keeps
        // its place and width. The search runs anew for each entry, because push_back and erase
        // can invalidate earlier iterators.
        if (flags[index] && found == columns.end())
            columns.push_back({optional.fieldId, optional.width});
        else if (!flags[index] && found != columns.end())
            columns.erase(found);
    }
}

int OptionalColumnIndex(unsigned command)
{
    for (std::size_t index = 0; index < kOptionalColumnCount; ++index) {
        if (kOptionalColumns[index].command == command)
            return static_cast<int>(index);
    }
    return -1;
}

} // namespace pxr9::quotes
