#pragma once
// CFenbiView: the tick-by-tick view, the content of the main view's tick-list pane (kind 12). One
// screen holds the quick-trade panel, the compact tick list under it and the full-page tick list
// that takes the whole view; a double click on either list (or the owner's toggle)
// switches between the two layouts and flips the pane between maximised and restored. The view
// routes the stores' notices to the lists; its saved state is the pane's header alone, and a
// restored view shows the configured first symbol. A small button at the right of the compact
// list's header collapses the view's column of the main view to one pixel (the side toolbar and
// the chart title bar bring it back). UI thread.

#include "charts/intraday/FenBiWnd.h"
#include "charts/intraday/FullFenBiWnd.h"
#include "charts/intraday/PacedLiveRefresh.h"
#include "charts/intraday/TickListOwner.h"
#include "charts/intraday/TradeWndEx.h"
#include "platform/gui/Wnd.h"
#include "ui/PngButtonEx.h"
#include "ui/VirtualScreen.h"

#include <cstdint>
#include <vector>

class CFenbiView final : public CWnd, public pxr9::intraday::ITickListOwner
{
public:
    // View modes: the full-page list shown; the panel and the compact list after leaving it.
    static constexpr int kFullListMode = 3;
    static constexpr int kPanelMode = 4;
    // The saved state: the pane's header and zeros.
    static constexpr std::size_t kStateSize = 136;
    // The collapse button posts WM_TICKVIEW_COLLAPSE (wParam its id) to the view when clicked.
    static constexpr UINT kCollapseButtonId = 1001;
    static constexpr UINT WM_TICKVIEW_COLLAPSE = WM_USER + 101;
    static constexpr int kCollapseButtonSize = 14;

    CFenbiView() = default;
    ~CFenbiView() override;
    CFenbiView(const CFenbiView&) = delete;
    CFenbiView& operator=(const CFenbiView&) = delete;

    // Creates the view as a child of `parent` (the pane) and its lists.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // Shows a symbol on both lists and lays the view out for it.
    void SetCode(int codeId);
    [[nodiscard]] int GetCodeId() const { return m_nCodeId; }
    // Switches between the panel with the compact list and the full-page list.
    void ToggleFullList();
    // Activates the panel and the compact list (and the full-page list while it is shown) again.
    void ReRequestData();
    [[nodiscard]] std::vector<std::uint8_t> SaveState() const;
    // Shows the configured first symbol, whatever the state holds.
    void LoadState();

    [[nodiscard]] int GetViewMode() const { return m_nViewMode; }
    [[nodiscard]] int GetEndTimeFlag() const { return m_bEndTime; }
    // The top of the compact list: below the quick-trade panel.
    [[nodiscard]] int GetListTop() const;
    [[nodiscard]] CTradeWndEx& GetTradePanel() { return m_panel; }
    // The theme changed: the panel and the collapse button reload their pictures and colours.
    void UpdateSkin();
    // Collapses the main view's tick-by-tick column, or shows it again when it is collapsed.
    void ToggleCollapsed();
    [[nodiscard]] bool IsCollapsed() const { return m_bCollapsed; }
    [[nodiscard]] CPngButtonEx& CollapseButton() { return m_collapseButton; }
    [[nodiscard]] CFenBiWnd& GetTickList() { return m_list; }
    [[nodiscard]] CFullFenBiWnd& GetFullTickList() { return m_fullList; }
    [[nodiscard]] CVirtualScreen& GetScreen() { return m_screen; }

    void OnTickListDoubleClick() override { ToggleFullList(); }
    void OnTickListEscape() override {}

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // The keyboard goes on to the screen, whose focused list takes the keys.
    void OnSetFocus(CWnd* pOldWnd) override;

private:
    void Layout();
    void OnDataNotify(WPARAM kind, LPARAM id);
    // Both lists re-read the code's ticks.
    void RefreshLists(int codeId);
    void RepaintLists();
    void SetViewMode(int mode);
    // Asks the pane to flip between maximised and restored.
    void ToggleMaximised();
    void KeyToFocusChild(UINT key);
    // The view follows its column: hidden while collapsed, however that happened.
    void FollowColumnState();
    void ColourCollapseButton();

    int m_nCodeId = 0;
    int m_bEndTime = 0;
    CVirtualScreen m_screen;
    CFullFenBiWnd m_fullList;
    CTradeWndEx m_panel; // borrows the compact list's place under it
    CFenBiWnd m_list;
    int m_nViewMode = kFullListMode;
    CPngButtonEx m_collapseButton;
    bool m_bCollapsed = false;
    static constexpr UINT_PTR kLiveRefreshTimer = 1;
    pxr9::intraday::PacedLiveRefresh m_liveRefresh{*this, kLiveRefreshTimer,
                                                   [this](int codeId) { RefreshLists(codeId); }};
};
