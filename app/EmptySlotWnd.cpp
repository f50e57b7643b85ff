/*
 * Creates a visible child of zero size, for its parent to place, and fills it with a shell colour
 * looked up at each paint.
 */
#include "app/EmptySlotWnd.h"

#include "platform/gui/PaintDC.h"

namespace pxr9::app {

BOOL CEmptySlotWnd::CreateSlot(const wchar_t* name, CWnd* parent, UINT id)
{
    return Create(nullptr, name, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

void CEmptySlotWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetShellColor(m_color));
}

} // namespace pxr9::app
