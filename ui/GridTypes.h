#pragma once
// The records, bits and message numbers the grid control (CGridCtrl) exchanges with its cells,
// its in-place editors and its owner window.

#include "ui/GridCellRange.h"

#include "platform/core/CString.h"
#include "platform/gui/GdiTypes.h"
#include "platform/gui/ControlTypes.h"

// Cell state bits (CGridCellBase::GetState).
inline constexpr UINT GVIS_FOCUSED = 0x0001;
inline constexpr UINT GVIS_SELECTED = 0x0002;
inline constexpr UINT GVIS_DROPHILITED = 0x0004;
inline constexpr UINT GVIS_READONLY = 0x0008;
inline constexpr UINT GVIS_FIXED = 0x0010;
inline constexpr UINT GVIS_FIXEDROW = 0x0020;
inline constexpr UINT GVIS_FIXEDCOL = 0x0040;
inline constexpr UINT GVIS_MODIFIED = 0x0080;
inline constexpr UINT GVIS_CHECKED = 0x0100;     // check-box cells
inline constexpr UINT GVIS_FOURIMAGES = 0x0200;  // the state bitmap holds four images
inline constexpr UINT GVIS_FOURTHIMAGE = 0x0400; // show the fourth image of such a bitmap
inline constexpr UINT GVIS_TIPENABLED = 0x0800;  // the cell's own tooltip text is shown

// Which fields of a _GV_ITEM apply.
inline constexpr UINT GVIF_TEXT = 0x0001;
inline constexpr UINT GVIF_IMAGE = 0x0002;
inline constexpr UINT GVIF_PARAM = 0x0004;
inline constexpr UINT GVIF_STATE = 0x0008;
inline constexpr UINT GVIF_BKCLR = 0x0010;
inline constexpr UINT GVIF_FGCLR = 0x0020;
inline constexpr UINT GVIF_FORMAT = 0x0040;
inline constexpr UINT GVIF_FONT = 0x0080;
inline constexpr UINT GVIF_MARGIN = 0x0100;
inline constexpr UINT GVIF_ALL = 0xFFFFFFFF;

// Grid-line bits (CGridCtrl::SetGridLines). The quote board uses GVL_HORZ | GVL_VERT.
inline constexpr int GVL_NONE = 0;
inline constexpr int GVL_FIXEDHORZ = 0x1; // horizontal lines between fixed rows
inline constexpr int GVL_FIXEDVERT = 0x2; // vertical lines in fixed rows (and on paper)
inline constexpr int GVL_HORZ = 0x4;      // horizontal lines between rows
inline constexpr int GVL_VERT = 0x8;      // vertical lines between columns
inline constexpr int GVL_BOTH = GVL_FIXEDHORZ | GVL_FIXEDVERT | GVL_HORZ | GVL_VERT;

// Column sort types (CGridCtrl::GetColumnSortType); other values are not sortable.
inline constexpr int GVSORT_TEXT = 1;
inline constexpr int GVSORT_INT = 2;
inline constexpr int GVSORT_FLOAT = 3;
inline constexpr int GVSORT_DATA = 4;

// Auto-size style bits.
inline constexpr int GVS_HEADER = 0x1; // include the fixed rows
inline constexpr int GVS_DATA = 0x2;   // include the other rows
inline constexpr int GVS_BOTH = GVS_HEADER | GVS_DATA;

// Messages of the grid to its owner (sent) and parent (posted); numbers fixed.
inline constexpr UINT WM_GRID_HEADER_SORTED = 2017;  // paged: a header was double-clicked; 0, 0
inline constexpr UINT WM_GRID_ROW_DRAGGED = 2018;    // source row, target row
inline constexpr UINT WM_GRID_COLUMNS_MOVED = 2019;  // the user dragged a column elsewhere; 0, 0
inline constexpr UINT WM_GRID_COLUMN_RESIZED = 2020; // the user (or, paged, a fit) resized: column, 0
inline constexpr UINT WM_GRID_HSCROLL_INFO = 2022;   // SCROLLINFO* of the horizontal range, 0
inline constexpr UINT WM_GRID_ROWS_REQUEST = 2023;   // CGridCtrl::GridRowsRequest*, 0
// Sent to the parent of a paged grid on every WM_SIZE; wParam = the grid's control id.
inline constexpr UINT WM_GRID_PAGED_RESIZE = 0x0369;

// Posted by a cell to its own grid with an ended in-place editor as payload, so that the editor
// object is deleted after its own message handling has unwound (UI thread).
inline constexpr UINT WM_GRID_RETIRE_EDITOR = WM_APP + 0x2F1;

// Notification code of a toggle-picture click (GV_NOTIFY value = the new toggle state).
inline constexpr UINT GVN_TOGGLE_CLICKED = 1753;

// The standard edit commands the grid answers.
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_SELECT_ALL = 57642;

// Control ids of the in-place editor and its spin control.
inline constexpr UINT IDC_INPLACE_CONTROL = 8;
inline constexpr UINT IDC_INPLACE_SPIN = 7;

// One cell's attributes, for CGridCtrl::SetItem and the virtual-mode display request.
struct _GV_ITEM
{
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT nState = 0;
    UINT nFormat = 0;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    LPARAM lParam = 0;
    LOGFONTW lfFont{};
    UINT nMargin = 0;
    CString strText;
};
using GV_ITEM = _GV_ITEM;

// WM_NOTIFY record of the grid's notifications.
struct GV_NOTIFY
{
    NMHDR hdr{};
    int iRow = -1;
    int iColumn = -1;
    int nValue = 0;
};

// WM_NOTIFY record of the display request (virtual mode) and of the editors' end of edit.
struct GV_DISPLAY
{
    NMHDR hdr{};
    GV_ITEM item;
};

// WM_NOTIFY record of a cache hint (virtual mode).
struct GV_CACHEHINT
{
    NMHDR hdr{};
    CGridCellRange range;
};

// Numeric input rules of a cell's in-place editor; a cell keeps its own copy.
struct _GV_EDIT_LIMITS
{
    BYTE bNumeric = 0;      // digits, Backspace and (by the two fields below) the point
    BYTE bAlphaNumeric = 0; // digits, A-Z, a-z and Backspace
    BYTE bDigitsStyle = 0;  // the editor gets ES_NUMBER
    BYTE bDecimalPoint = 0; // a decimal point is allowed
    BYTE bClamp = 0;        // below the minimum, or empty, becomes the formatted minimum
    BYTE bAskOwner = 0;     // every accepted change goes to the owner for approval
    double dMax = 9999999999999.0;
    double dMin = 0.0;
    int nDecimals = 0;
};

// The spin control's range and step; a cell keeps its own copy.
struct _GV_EDIT_STEP
{
    double dLowest = 0.0;
    double dHighest = 99999.0;
    double dStep = 1.0;
};

// Per displayed column: its sort type (GVSORT_*).
struct _GV_COL_DATA
{
    int nSortType = GVSORT_TEXT;
};

// Per row: 0 leaves the row out of the alternate row colouring.
struct _GV_ROW_DATA
{
    BYTE bColoured = 1;
};
