#pragma once
// CCellID: a grid cell's position (row, column); -1 in either means "no cell".

class CCellID
{
public:
    int row = -1;
    int col = -1;

    constexpr CCellID() = default;
    constexpr CCellID(int nRow, int nCol) : row(nRow), col(nCol) {}

    // Both indices 0 or more; whether the cell lies inside a grid is the grid's question.
    [[nodiscard]] constexpr bool IsValid() const { return row >= 0 && col >= 0; }

    constexpr bool operator==(const CCellID& other) const = default;
};
