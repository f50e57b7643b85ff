#pragma once
// CEmptySlotWnd: the place a window of the frame keeps for a part of the terminal that does not
// exist yet (the toolbar's buttons, the main view's pages, the status bar). It only paints its band
// in the theme's colour, so the frame looks whole in both themes. UI thread only.

#include "app/ShellColors.h"

#include "platform/gui/Wnd.h"

namespace pxr9::app {

class CEmptySlotWnd final : public CWnd
{
public:
    explicit CEmptySlotWnd(ShellColor color) : m_color(color) {}

    // A visible child of the parent.
    BOOL CreateSlot(const wchar_t* name, CWnd* parent, UINT id);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

private:
    ShellColor m_color;
};

} // namespace pxr9::app
