#pragma once
// A mouse gesture on one cell of a grid, sent as the mouse gives it to the grid (button down and
// up at the cell's centre); what it posted is handled before the call returns.

#include "platform/gui/MessagePump.h"
#include "ui/GridCtrl.h"

#include <gtest/gtest.h>

namespace pxr9::testing {

enum class Gesture
{
    Click,
    DoubleClick,
    RightClick,
};

inline void UseGridCell(CGridCtrl& grid, int row, int column, Gesture gesture)
{
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, column, &cell)) << row << "," << column;
    const CPoint centre = cell.CenterPoint();
    const LPARAM at = MAKELPARAM(centre.x, centre.y);
    switch (gesture) {
    case Gesture::Click:
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        grid.SendMessage(WM_LBUTTONUP, 0, at);
        break;
    case Gesture::DoubleClick:
        grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        grid.SendMessage(WM_LBUTTONUP, 0, at);
        break;
    case Gesture::RightClick:
        grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
        grid.SendMessage(WM_RBUTTONUP, 0, at);
        break;
    }
    gui::MessagePump::ProcessPending();
}

} // namespace pxr9::testing
