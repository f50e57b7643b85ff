#pragma once
// The set-up and colouring of the trade dialogs' list grids (positions, orders, deals and the
// like): a title row of language texts, 30-pixel rows in the trade list font, the theme's grid
// colours with alternating rows, and columns sized to their contents. A column can keep the text
// colour its owner gave it (a rise or fall colour, say).

#include <vector>

class CGridCtrl;

inline constexpr int kTradeGridRowHeight = 30;

// Rows (the first a fixed title row) and columns; column i's title is language text
// firstTitleId + 3 i.
void InitTradeGrid(CGridCtrl* grid, int rows, int columns, int firstTitleId);
// Only the title row, one language text id per column.
void InitTradeGridColumns(CGridCtrl* grid, const std::vector<int>& titleIds);
// Colours every row; column 4 keeps its own text colour when asked.
void ApplyTradeGridColours(CGridCtrl* grid, bool keepColumnFour);
// The same, with any kept column (-1: none).
void ApplyTradeGridRowColours(CGridCtrl* grid, int keptColumn);
