#pragma once
// CContentPane: a pane of kind 1 (quote board) or 2 (chart page) whose content window comes from
// the program's pane content maker. The pane keeps its frame and caption button and moves the
// content over the rest of its client area; its saved state is the content's state with the pane's
// header. A chart pane has a chart number (1..4: its settings section) and takes part in symbol
// linkage by its linkage flag. UI thread only.

#include "workspace/BusinessWnd.h"
#include "workspace/PaneContent.h"

class CContentPane final : public IBusinessWnd
{
public:
    // The narrowest a shown quote board gets.
    static constexpr int kQuoteBoardMinWidth = 300;
    // The width of a quote board the side toolbar collapsed.
    static constexpr int kCollapsedBoardWidth = 1;

    CContentPane(int kind, pxr9::workspace::IPaneContentMaker* maker, int chartNumber = 1);
    ~CContentPane() override;

    [[nodiscard]] int GetBusinessType() const override { return m_nKind; }
    [[nodiscard]] std::vector<std::uint8_t> SaveLayout() override;
    void LoadLayout(std::span<const std::uint8_t> state) override;
    BOOL ReRequestData() override;
    // The pane's own skin, then its content's colours.
    void UpdateSkin() override;
    // The content's keyboard window when it has one, else the pane.
    [[nodiscard]] CWnd* KeyboardWindow() override;
    [[nodiscard]] CWnd* ContentWindow() override;

    [[nodiscard]] int GetCodeId() const;
    void ShowSymbol(int codeId);
    void ShowSymbolInChart(int codeId, int chartMode, int klinePeriod = 0);
    void ShowSymbolInList(int codeId, const pxr9::workspace::SymbolList& list);
    [[nodiscard]] int GetChartNumber() const { return m_nChartNumber; }
    [[nodiscard]] pxr9::workspace::IPaneContent* Content() const { return m_content.get(); }
    // The chart's mode (0 K-line, 1 intraday, 2 tick, 4 full tick list; -1 without a chart), its
    // shown panes, its indicator-overlay switch and its K-line linkage.
    [[nodiscard]] int GetChartMode() const { return m_content != nullptr ? m_content->GetChartMode() : -1; }
    [[nodiscard]] int GetPaneCount() const { return m_content != nullptr ? m_content->GetPaneCount() : 0; }
    [[nodiscard]] bool IsIndicatorOverlay() const { return m_content != nullptr && m_content->IsIndicatorOverlay(); }
    [[nodiscard]] bool IsKLineLinked() const { return m_content != nullptr && m_content->IsKLineLinked(); }

    // The pane's own commands, then its content window's (the quote board's menu commands).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    // Commands posted to the pane: an indicator item of the chart menus puts its formula on the
    // chart; a command neither the pane nor its content maps goes to the content window as a message
    // (the chart page takes its menu commands that way).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // WM_KEYDOWN (the main window forwards every key to the active pane) goes on to the content
    // window, whatever its kind. WM_DATA_NOTIFY: after a trade change the chart rebuilds its trade
    // lines (DN_TRADE_VIEWS); the quote board's refresh notice goes on to the board.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The content may take the caption button's command (the tick-by-tick view switches lists).
    void OnCaptionCommand() override;

private:
    void PlaceContent();

    int m_nKind;
    int m_nChartNumber;
    pxr9::workspace::IPaneContentMaker* m_maker;
    std::unique_ptr<pxr9::workspace::IPaneContent> m_content;
};
