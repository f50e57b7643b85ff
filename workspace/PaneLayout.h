#pragma once
// CPaneLayout: the main view's split tree and its registries. It owns the root of the tree and
// the maximised pane, lays the tree out in the host's client area (less the bottom reserve of the
// docked positions panel), creates chart pages and arranges the one-, two- and four-chart layouts,
// removes, splits and maximises panes, and hands symbols and trade events to the chart pages.
//
// Registries: the id map holds the chart pages of the page (the primary one first: the page's
// first chart, which survives ResetToSinglePane); the linked map holds, by window handle, the chart
// pages whose linkage flag is on. A pane that is destroyed leaves both (Forget). UI thread only.

#include "workspace/ContentPane.h"
#include "workspace/SeparateBar.h"

#include <map>

class CPaneLayout final
{
public:
    static constexpr int kFirstPaneId = 103;
    static constexpr int kLastPaneId = 0xFFFF;
    static constexpr int kPageInset = 3;

    CPaneLayout() = default;
    ~CPaneLayout();
    CPaneLayout(const CPaneLayout&) = delete;
    CPaneLayout& operator=(const CPaneLayout&) = delete;

    // Registers a chart page under an id; a page already registered keeps its entry.
    void AddPane(int id, IBusinessWnd* pane);
    // A new chart page registered under the next id; with a symbol it shows `codeId` in its chart
    // of `chartMode` (0 K-line, 1 intraday, 2 tick), in `klinePeriod` when that is above 0.
    CContentPane* CreateChartPane(int chartMode, BOOL withSymbol, int codeId, int chartNumber, int klinePeriod = 0);
    // Registers a chart page that a page read from the store brought (first one: the primary).
    void RegisterChartPane(CContentPane* pane);
    // Shows `codeId` in the primary chart page, or the code it took from the chart page closed last.
    void InitPrimaryChart(int codeId);
    // Removes every registered pane from the tree and empties the registries.
    void Clear();
    void ResetToSinglePane();
    void SetTwoCharts();
    void SetFourCharts();
    // Arranges two (chart mode 1) or four (2) chart pages, one for any other mode.
    void ArrangeCharts(int chartMode);
    // Arranges the charts of `chartMode` when the page holds another number of chart pages; true
    // when it changed the page.
    bool ApplyChartMode(int chartMode);
    // A symbol chosen in the quote board goes to every linked chart page (code, category key, the
    // list flag and the list name of `param`; ascending window order); when `pane` is the maximised
    // pane the last of them is maximised instead. 0 (nothing done) without linked chart pages.
    int ApplyToAllPanes(const PageParam& param, IBusinessWnd* pane);
    // One chart page takes the board's choice: its own state keeps everything but the code, the
    // category key, the list flag and the list name, which come from `param`.
    static void ApplyToPane(CContentPane& chartPage, const PageParam& param);
    // The first linked chart page, or null.
    [[nodiscard]] CContentPane* GetFirstChartPane() const;
    void RemovePane(IBusinessWnd* pane);
    // Collapses a side column's pane (the quote board, the tick-by-tick view) to one pixel, or gives
    // a collapsed one back the width it had (`fallbackWidth` when it had none) and `shownMinWidth`;
    // then lays the page out again. True when the pane is collapsed now.
    bool ToggleColumn(IBusinessWnd& pane, int shownMinWidth, int fallbackWidth);
    // Collapses a side column's pane, keeping the width it had for when it is shown again; the
    // page is not laid out again.
    static void CollapseColumn(IBusinessWnd& pane);
    [[nodiscard]] static bool IsColumnCollapsed(const ITreeNode& pane)
    {
        return pane.m_nFixedWidth == CContentPane::kCollapsedBoardWidth;
    }
    // Lays out `node` in its rectangle, or (null) the whole tree in the host.
    void RecalcLayout(ITreeNode* node = nullptr);
    void Maximise(IBusinessWnd* pane);
    // Puts `pane` and `newPane` side by side or stacked in the place of `pane`.
    void Split(IBusinessWnd* pane, IBusinessWnd* newPane, int mode, double ratio);
    void UpdateTradeLines(int codeId, int kind, int first, int second);
    void ReloadAllTradeLines();
    // Drops a pane from the registries (its window is going).
    void Forget(IBusinessWnd* pane);
    // The chart page's linkage changed: it joins or leaves the linked map.
    void UpdateLinkage(CContentPane* pane);
    // Removes every entry of the window from the linked map.
    void UnregisterPane(HWND hwnd);
    // The host's client area less the bottom reserve: where a maximised pane goes.
    [[nodiscard]] CRect WorkArea() const;
    // The page rectangle: the work area inset by 3 pixels.
    [[nodiscard]] CRect PageRect() const;
    // Visits every pane of the tree, first child before second.
    template <typename Visit>
    static void ForEachPane(ITreeNode* node, const Visit& visit);

    [[nodiscard]] const std::map<HWND, CContentPane*>& LinkedPanes() const { return m_linked; }
    [[nodiscard]] const std::map<int, IBusinessWnd*>& ChartPanes() const { return m_panes; }

    CWnd* m_pHost = nullptr;
    pxr9::workspace::IPaneContentMaker* m_pMaker = nullptr;
    IBusinessWnd* m_pPrimary = nullptr;
    IBusinessWnd* m_pMaximised = nullptr;
    ITreeNode* m_pRoot = nullptr;
    IBusinessWnd* m_pQuoteBoard = nullptr;
    int m_nBottomReserve = 0;

private:
    int NextPaneId();

    std::map<HWND, CContentPane*> m_linked;
    std::map<int, IBusinessWnd*> m_panes;
    int m_nNextId = kFirstPaneId;
};

template <typename Visit>
void CPaneLayout::ForEachPane(ITreeNode* node, const Visit& visit)
{
    if (node == nullptr)
        return;
    if (IBusinessWnd* pane = node->AsPane(); pane != nullptr) {
        visit(*pane);
        return;
    }
    auto* bar = static_cast<CSeparateBar*>(node);
    ForEachPane(bar->m_pFirst, visit);
    ForEachPane(bar->m_pSecond, visit);
}
