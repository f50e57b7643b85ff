#pragma once
// The six optional columns of the quote board's grid menu (high, low, time, the two rate columns
// and change percent): each is a command that toggles one field of the page's column list. A set
// flag appends the field at the end of the list (when it is not there yet), a cleared flag
// removes the first column with that field. The flags are read back from the list, so the menu's
// check marks always say what the grid shows.

#include "quotes/logic/ReportFields.h"

#include <array>

namespace pxr9::quotes {

struct OptionalColumn
{
    unsigned command; // menu command id
    unsigned textId;  // language text of the menu item
    int fieldId;      // the field the command toggles
    int width;        // the width of an appended column
};

inline constexpr std::size_t kOptionalColumnCount = 6;
inline constexpr std::array<OptionalColumn, kOptionalColumnCount> kOptionalColumns{{
    {52222, 13355, kFieldHigh, 65},
    {52223, 13359, kFieldLow, 65},
    {52224, 11216, kFieldTime, 140},
    {52225, 14132, kFieldSellRate, 65},
    {52226, 14136, kFieldBuyRate, 65},
    {52227, 13363, kFieldChangePercent, 65},
}};

using OptionalColumnFlags = std::array<bool, kOptionalColumnCount>;

// Which optional fields the list shows.
[[nodiscard]] OptionalColumnFlags ReadOptionalColumns(const ReportColumnList& columns);
// Brings the list in line with the flags.
void ApplyOptionalColumns(ReportColumnList& columns, const OptionalColumnFlags& flags);
// The index of the command in kOptionalColumns; -1 for another command.
[[nodiscard]] int OptionalColumnIndex(unsigned command);

} // namespace pxr9::quotes
