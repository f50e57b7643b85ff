#pragma once
// CToolsView: the tool pane of the default page, a band three pixels high above the chart pages.
// While the mouse is over it, it shows the chart side toolbar (its content, which the program's
// pane content maker creates as a child of the main view) along its top edge, 24 pixels high, over
// the panes below; the toolbar hides itself when the mouse leaves it. While a chart page is
// maximised the pane is hidden, and the main view's hover tracking (CMainView::TrackToolViewHover)
// places the toolbar along that page's top edge and expands or collapses it by WM_TOOLVIEW_STRIP.
// The pane has no caption button and saves only the base record. UI thread.

#include "workspace/BusinessWnd.h"
#include "workspace/PaneContent.h"

class CToolsView final : public IBusinessWnd
{
public:
    static constexpr UINT kPaneId = 99;
    static constexpr int kFixedHeight = 3;
    static constexpr int kStripHeight = 24;

    explicit CToolsView(pxr9::workspace::IPaneContentMaker* maker);
    ~CToolsView() override;

    [[nodiscard]] int GetBusinessType() const override { return kPaneToolStrip; }
    void UpdateSkin() override;
    // Moves the toolbar over the top of the rectangle (screen coordinates).
    void PlaceToolsWnd(CRect screenRect);
    // The toolbar's window; null when the program gave the pane none.
    [[nodiscard]] CWnd* ToolsWnd() const;
    // The handle of the toolbar's window kept since the pane was made; null without one.
    [[nodiscard]] HWND ToolWindowHandle() const { return m_hToolWnd; }
    // Shows the toolbar in front (expand) or hides it (collapse).
    void Expand();
    void Collapse();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    pxr9::workspace::IPaneContentMaker* m_maker;
    void PlaceOverPane();

    std::unique_ptr<pxr9::workspace::IPaneContent> m_strip;
    HWND m_hToolWnd = nullptr;
};
