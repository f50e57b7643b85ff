#pragma once
// Owner drawing: the records of WM_MEASUREITEM and WM_DRAWITEM, which an owner-drawn control
// (BS_OWNERDRAW, LBS_OWNERDRAWFIXED, ...) sends to its parent to have its items measured and
// drawn, with their Windows values.

#include "platform/gui/GdiTypes.h"
#include "platform/gui/WindowTypes.h"

// Control kinds.
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODT_LISTVIEW = 102;

// What to draw.
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;

// The item's state.
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_DEFAULT = 0x0020;
inline constexpr UINT ODS_HOTLIGHT = 0x0040;

struct DRAWITEMSTRUCT
{
    UINT CtlType;
    UINT CtlID;
    UINT itemID; // the row (lists); -1 (as UINT) for an empty list's focus rectangle
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;     // draws on the control, in its client coordinates
    RECT rcItem; // the item's rectangle in the control's client coordinates
    DWORD_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT
{
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    DWORD_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
