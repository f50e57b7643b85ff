/*
 * Loads a cursor from the cursor folder under the program directory, and falls back to the given
 * system shape when loading yields null.
 */
#include "charts/drawing/ChartCursors.h"

#include "platform/core/Paths.h"
#include "platform/gui/Cursor.h"

namespace pxr9::drawing {

HCURSOR ChartCursor(const wchar_t* pathInCursorFolder, LPCTSTR standard)
{
    const HCURSOR cursor = LoadCursorFromFileW(GetAppDir() + L"cursor/" + pathInCursorFolder);
    return cursor != nullptr ? cursor : LoadCursor(nullptr, standard);
}

HCURSOR LeftRightCursor()
{
    return ChartCursor(L"hLeftright.cur", IDC_SIZEWE);
}

} // namespace pxr9::drawing
