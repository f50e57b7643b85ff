#pragma once
// The charts' mouse cursors from the program's "cursor" folder (each file read once a run), with a
// standard shape standing in for a file that is missing.

#include "platform/gui/WindowTypes.h"

namespace pxr9::drawing {

// The cursor of a file under the cursor folder ("hdraw.cur", "DealLine/hover.cur"), else the
// standard cursor.
[[nodiscard]] HCURSOR ChartCursor(const wchar_t* pathInCursorFolder, LPCTSTR standard);
// The K-line and tick charts' left-right cursor over their time strips ("hLeftright.cur").
[[nodiscard]] HCURSOR LeftRightCursor();

} // namespace pxr9::drawing
