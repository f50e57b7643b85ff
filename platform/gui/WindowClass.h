#pragma once
// Window classes: the class style (double clicks), cursor and background brush a window is
// created with. AfxRegisterWndClass and AfxRegisterClass register them; a window created without
// a class name, or with an unknown one, gets the default class: double clicks, the arrow cursor,
// no background brush (the window paints all of its area).

#include "platform/core/CString.h"
#include "platform/gui/GdiTypes.h"
#include "platform/gui/WindowTypes.h"

#include <optional>

struct WNDCLASS
{
    UINT style;
    void* lpfnWndProc; // not used: windows are classes, not procedures
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground; // a brush, or a system colour index + 1
    LPCTSTR lpszMenuName;
    LPCTSTR lpszClassName;
};

namespace pxr9::gui {

struct WindowClassInfo
{
    UINT style = CS_DBLCLKS;
    HCURSOR cursor = nullptr;               // null: the arrow
    std::optional<COLORREF> brushColour;    // the background brush's own colour
    std::optional<int> backgroundSysColour; // or a system colour entry, read at every erase

    // The colour WM_ERASEBKGND fills with (none: it erases nothing). A system colour entry is
    // read each time, so a window of such a class follows a theme change.
    [[nodiscard]] std::optional<COLORREF> Background() const;

    bool operator==(const WindowClassInfo&) const = default;
};

[[nodiscard]] WindowClassInfo FindWindowClass(const CString& name);

} // namespace pxr9::gui

// Registers a class named after its attributes and answers the name (valid for the process).
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
// Registers a class under its own name; FALSE when the name is taken by a different class.
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// TRUE and fills lpWndClass's style, cursor and background when the class exists.
BOOL GetClassInfo(HINSTANCE hInstance, LPCTSTR lpszClass, WNDCLASS* lpWndClass);
