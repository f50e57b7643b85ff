#pragma once
// Mouse cursors. The standard cursors (IDC_ARROW, IDC_HAND, IDC_SIZEWE, ...) are Qt's shapes; a
// cursor file (.cur) gives a picture with its hot spot. SetCursor shows one over the window that
// has the mouse (or the capture) until the next WM_SETCURSOR sets another. GetCursorPos answers
// where the windows last saw the cursor.

#include "platform/gui/WindowTypes.h"

inline const LPCTSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCTSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCTSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCTSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCTSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const LPCTSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const LPCTSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const LPCTSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const LPCTSTR IDC_SIZENS = MAKEINTRESOURCE(32645);
inline const LPCTSTR IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline const LPCTSTR IDC_NO = MAKEINTRESOURCE(32648);
inline const LPCTSTR IDC_HAND = MAKEINTRESOURCE(32649);
inline const LPCTSTR IDC_APPSTARTING = MAKEINTRESOURCE(32650);

// A standard cursor (hInstance null); null for an unknown one.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
// The cursor of a .cur file (its first picture and hot spot), kept for the whole run: loading the
// same file again gives the same handle. Null when the file is missing or is no cursor file.
HCURSOR LoadCursorFromFileW(LPCWSTR lpFileName);
// Shows the cursor; answers the previous one.
HCURSOR SetCursor(HCURSOR hCursor);
[[nodiscard]] HCURSOR GetCursor();
BOOL GetCursorPos(LPPOINT lpPoint);
// Moves the pointer (into the clip rectangle while one holds it).
BOOL SetCursorPos(int x, int y);
// Holds the pointer inside a rectangle of the screen (right and bottom excluded); null or an empty
// rectangle frees it. Qt cannot confine the pointer, so whenever a mouse event finds it outside the
// rectangle the window layer moves it back to the nearest point inside and the windows see that
// point: a pointer outside when the hold starts is brought in by its next move, never moved by
// the call itself. The hold also ends when the program loses the input to another program, so the
// pointer is never trapped.
BOOL ClipCursor(const RECT* lpRect);
// The rectangle the pointer is held in; FALSE (and an empty rectangle) while it moves freely.
BOOL GetClipCursor(LPRECT lpRect);

class QCursor;

namespace pxr9::gui::detail {
// The Qt cursor of a handle (the arrow for null or an unknown handle).
[[nodiscard]] QCursor QtCursorOf(HCURSOR cursor);
} // namespace pxr9::gui::detail
