#pragma once
// CGridCellRange: a block of grid cells from (min row, min column) to (max row, max column),
// both corners included; -1 bounds mean "no range".

#include "ui/CellID.h"

class CGridCellRange
{
public:
    constexpr CGridCellRange() = default;
    constexpr CGridCellRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol)
        : m_nMinRow(nMinRow), m_nMinCol(nMinCol), m_nMaxRow(nMaxRow), m_nMaxCol(nMaxCol)
    {
    }

    // All bounds 0 or more and the minima not above the maxima.
    [[nodiscard]] constexpr bool IsValid() const
    {
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
               m_nMinCol <= m_nMaxCol;
    }
    [[nodiscard]] constexpr bool InRange(int row, int col) const
    {
        return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    [[nodiscard]] constexpr bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }

    [[nodiscard]] constexpr int GetMinRow() const { return m_nMinRow; }
    [[nodiscard]] constexpr int GetMinCol() const { return m_nMinCol; }
    [[nodiscard]] constexpr int GetMaxRow() const { return m_nMaxRow; }
    [[nodiscard]] constexpr int GetMaxCol() const { return m_nMaxCol; }
    void SetMinRow(int value) { m_nMinRow = value; }
    void SetMinCol(int value) { m_nMinCol = value; }
    void SetMaxRow(int value) { m_nMaxRow = value; }
    void SetMaxCol(int value) { m_nMaxCol = value; }

    [[nodiscard]] constexpr CCellID GetTopLeft() const { return {m_nMinRow, m_nMinCol}; }

    constexpr bool operator==(const CGridCellRange& other) const = default;

private:
    int m_nMinRow = -1;
    int m_nMinCol = -1;
    int m_nMaxRow = -1;
    int m_nMaxCol = -1;
};
