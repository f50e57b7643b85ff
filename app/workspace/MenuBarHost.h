#pragma once
// What the main view asks of the window that shows its menu bar: the menus follow the active pane
// (a chart page brings the chart submenu, any other pane takes it away). UI thread only.

class IBusinessWnd;

namespace pxr9::workspace {

class IMenuBarHost
{
public:
    // The pane became the active one (null: none is).
    virtual void UpdateMenusForPane(IBusinessWnd* pane) = 0;

protected:
    ~IMenuBarHost() = default;
};

} // namespace pxr9::workspace
