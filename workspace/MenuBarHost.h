#pragma once
// What the main view asks of the window that shows its menu bar: the menus follow the active pane
// (a chart page brings the chart submenu, any other pane takes it away), the indicator menus are
// built anew after a formula changed, the whole menu bar after a language switch, and a drawing
// command shows the floating drawing-tool bar.
// UI thread only.

class IBusinessWnd;

namespace pxr9::workspace {

class IMenuBarHost
{
public:
    // The pane became the active one (null: none is).
    virtual void UpdateMenusForPane(IBusinessWnd* pane) = 0;
    // The chart submenu and its indicator popups are dropped, to be built anew from the formula
    // library for the pane made active next.
    virtual void RebuildIndicatorMenus() = 0;
    // The names the menu bar shows beside its own texts (the hot keys' key texts, found by their
    // names, and the saved pages') follow a new language: the menu bar is built anew from them.
    virtual void ReloadMenus() = 0;
    // The floating drawing-tool bar: whether it shows, and showing it (after a drawing command).
    [[nodiscard]] virtual bool IsDrawBarVisible() const = 0;
    virtual void ShowDrawBar() = 0;

protected:
    ~IMenuBarHost() = default;
};

} // namespace pxr9::workspace
