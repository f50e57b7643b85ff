#pragma once
// Helpers of the grid tests: an owner window that records what a grid tells it and answers its
// notifications as a test wants, and a grid filled with text cells.

#include "ui/GridCtrl.h"

#include "platform/gui/Wnd.h"

#include <functional>
#include <map>
#include <vector>

namespace pxr9::ui::testing {

// One WM_NOTIFY from a grid, as it arrived.
struct GridNotice
{
    UINT code = 0;
    int row = -1;
    int col = -1;
    int value = 0;
};

// A visible pop-up owner. WM_NOTIFY codes listed in `answers` are answered with the mapped value
// (0 otherwise); every other message it receives in the grid's and the user range is recorded.
class GridOwnerWnd : public CWnd
{
public:
    BOOL Create(const RECT& rect);
    using CWnd::Create;

    std::vector<GridNotice> notices;
    // The records of in-place editors (LVN_ENDLABELEDITW, LVN_LAST) that report to this window.
    std::vector<GV_ITEM> editorItems;
    std::vector<std::pair<UINT, WPARAM>> messages;
    std::vector<LPARAM> messageLParams; // the lParam of each entry of `messages`
    std::vector<CGridCtrl::GridRowsRequest> rowsRequests;
    std::vector<SCROLLINFO> horzScrollInfos;
    std::map<UINT, LRESULT> answers;
    // Fills virtual-mode cells; none leaves them as the grid made them.
    std::function<void(GV_ITEM&)> fillCell;
    std::vector<CGridCellRange> cacheHints;
    int displayRequests = 0;

    [[nodiscard]] int Count(UINT code) const;
    [[nodiscard]] int CountMessages(UINT message) const;
    void Clear();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A grid of text cells "r:c" in the owner, with fixed rows and columns, 60 x 20 cells.
void FillGrid(CGridCtrl& grid, int rows, int cols, int fixedRows, int fixedCols);
// Creates the grid as child 100 of the owner.
BOOL CreateGrid(CGridCtrl& grid, CWnd& owner, const CRect& rect);
// The client centre of a cell.
[[nodiscard]] CPoint CellCentre(CGridCtrl& grid, int row, int col);
// Sends a key press (WM_KEYDOWN) with the given modifier keys held.
void PressKey(CWnd& window, UINT key, bool control = false, bool shift = false);

} // namespace pxr9::ui::testing
