/*
 * Gives the grid tests an owner window that records what it is sent, and helpers that build a grid
 * and drive it. WindowProc sorts incoming messages: requests for cell contents and cache hints are
 * dealt with first, other notifications are noted and answered from the test's table, and messages
 * from WM_USER upwards are stored. Tests read the records through Count and CountMessages or
 * directly, and call Clear between steps.
 */
#include "ui/tests/GridTestSupport.h"

#include "platform/gui/InputState.h"
#include "platform/gui/VirtualKeys.h"

#include <algorithm>

namespace pxr9::ui::testing {

BOOL GridOwnerWnd::Create(const RECT& rect)
{
    return CreateEx(0, nullptr, L"grid owner", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
}

int GridOwnerWnd::Count(UINT code) const
{
    return static_cast<int>(std::count_if(notices.begin(), notices.end(),
                                          [code](const GridNotice& notice) { return notice.code == code; }));
}

int GridOwnerWnd::CountMessages(UINT message) const
{
    return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                          [message](const auto& entry) { return entry.first == message; }));
}

// messages and messageLParams are emptied together because their entries pair up by index. The
// editor items, the display request count, the answers and fillCell are kept.
void GridOwnerWnd::Clear()
{
    notices.clear();
    messages.clear();
    messageLParams.clear();
    rowsRequests.clear();
    horzScrollInfos.clear();
    cacheHints.clear();
}

LRESULT GridOwnerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && lParam != 0) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Answered before the general recording, so requests for cell contents show up in
        // displayRequests and not in notices.
        if (header->code == LVN_GETDISPINFOW) {
            auto* display = reinterpret_cast<GV_DISPLAY*>(lParam);
            ++displayRequests;
            if (fillCell) {
                fillCell(display->item);
            }
            return 0;
        }
        if (header->code == LVN_ODCACHEHINT) {
            cacheHints.push_back(reinterpret_cast<const GV_CACHEHINT*>(lParam)->range);
            return 0;
        }
        // These codes can come from a grid or from an in-place editor. Only when the sender is not
        // a grid is the record read as GV_DISPLAY and its item kept.
        if ((header->code == LVN_ENDLABELEDITW || header->code == LVN_LAST) &&
            dynamic_cast<CGridCtrl*>(FromHandle(header->hwndFrom)) == nullptr) {
            editorItems.push_back(reinterpret_cast<const GV_DISPLAY*>(lParam)->item);
        }
        GridNotice notice;
        notice.code = header->code;
        const auto* grid = reinterpret_cast<const GV_NOTIFY*>(lParam);
        notice.row = grid->iRow;
        notice.col = grid->iColumn;
        notice.value = grid->nValue;
        notices.push_back(notice);
        // A code without an entry goes on to the base class; a mapped value, even 0, ends the
        // handling here.
        const auto answer = answers.find(header->code);
        if (answer != answers.end()) {
            return answer->second;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    if (message == WM_GRID_ROWS_REQUEST) {
        // The structure itself is copied, not its address, so the record does not depend on the
        // sender's memory after the call.
        rowsRequests.push_back(*reinterpret_cast<const CGridCtrl::GridRowsRequest*>(wParam));
    } else if (message == WM_GRID_HSCROLL_INFO) {
        horzScrollInfos.push_back(*reinterpret_cast<const SCROLLINFO*>(wParam));
    }
    if (message >= WM_USER || message == WM_COMMAND) {
        messages.emplace_back(message, wParam);
        messageLParams.push_back(lParam);
        // WM_COMMAND is recorded but still reaches the base class; the others end here with 0.
        if (message != WM_COMMAND) {
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CreateGrid(CGridCtrl& grid, CWnd& owner, const CRect& rect)
{
    return grid.Create(rect, &owner, 100);
}

void FillGrid(CGridCtrl& grid, int rows, int cols, int fixedRows, int fixedCols)
{
    // The cell type is set before the counts, so that the cells made for the new rows and columns
    // are of this type.
    grid.SetDefaultCellType<CGridCell>();
    grid.SetColumnCount(cols);
    grid.SetRowCount(rows);
    grid.SetFixedRowCount(fixedRows);
    grid.SetFixedColumnCount(fixedCols);
    for (int row = 0; row < rows; ++row) {
        grid.SetRowHeight(row, 20);
        for (int col = 0; col < cols; ++col) {
            CString text;
            text.Format(L"%d:%d", row, col);
            grid.SetItemText(row, col, text);
        }
    }
    for (int col = 0; col < cols; ++col) {
        grid.SetColumnWidth(col, 60);
    }
}

CPoint CellCentre(CGridCtrl& grid, int row, int col)
{
    CRect rect;
    grid.GetCellRect(row, col, &rect);
    return rect.CenterPoint();
}

void PressKey(CWnd& window, UINT key, bool control, bool shift)
{
    // WM_KEYDOWN does not carry the modifiers, so they are set in the shared input state.
    // SendMessage returns only after the key is handled, and both are then released so that later
    // keys do not see them.
    auto& input = pxr9::gui::detail::InputState::Get();
    input.SetKeyDown(VK_CONTROL, control);
    input.SetKeyDown(VK_SHIFT, shift);
    window.SendMessage(WM_KEYDOWN, key, 1);
    input.SetKeyDown(VK_CONTROL, false);
    input.SetKeyDown(VK_SHIFT, false);
}

} // namespace pxr9::ui::testing
