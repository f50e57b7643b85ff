#pragma once
// CMainView: the frame's one view. It fills its client area with the panes of the current page (a
// split tree laid out by CPaneLayout), keeps the user's page list, loads the page to show after
// login (the start page of the list, else the stored default page, else the built-in default
// page: the view is never left blank), saves pages through the local store, replaces a pane by a
// pane of another kind while remembering its earlier states, and handles the panes' requests
// (split, close, maximise, restore, back), the page commands of the menus and the drag of split
// bars. Below the page it keeps a band for the positions panel's dock site (DockSite) while the
// panel is docked.
//
// There is one main view (GetMainView); everything runs on the UI thread.

#include "workspace/FloatingToolbar.h"
#include "ui/IndicatorMenus.h"
#include "workspace/MenuBarHost.h"
#include "workspace/PaneContent.h"
#include "workspace/PaneManager.h"
#include "workspace/PaneLayout.h"
#include "workspace/PaneTreeBlob.h"
#include "workspace/TrackingLine.h"
#include "workspace/ViewPrint.h"

#include "outside/stashbook/StashbookTypes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Wnd.h"

#include <array>
#include <functional>
#include <list>
#include <optional>
#include <utility>
#include <vector>

struct PageParam;
class CContentPane;
class CToolsView;

class CMainView final : public CWnd, public IPaneHost
{
public:
    static constexpr int kPageListLimit = 100;
    static constexpr int kQuoteBoardMinWidth = 330;
    static constexpr UINT kDefaultBoardId = 100;
    static constexpr UINT kDefaultTickListId = 102;
    static constexpr int kTickListWidth = 300;

    // The message dialog of the terminal: 1 (IDOK) when the user chose the first button.
    using Prompt = std::function<int(const CString& text, const CString& caption, UINT flags)>;

    explicit CMainView(pxr9::workspace::IPaneContentMaker* maker);
    ~CMainView() override;

    // The one main view; null when none exists.
    [[nodiscard]] static CMainView* GetMainView();
    // The chart tool strip follows the mouse (the frame calls this for every mouse move, screen
    // point): near the tool pane, or along the top edge of a maximised chart page, it expands; away
    // from that band and from the strip itself it collapses. Nothing while another kind of pane is
    // maximised.
    static void TrackToolViewHover(CPoint screenPoint);
    // The window of the chart tool strip (the side toolbar the chart pages forward their price-line
    // commands to); null when the view has no tool strip or the strip has no window.
    [[nodiscard]] static HWND GetToolWindowHandle();

    BOOL CreateView(CWnd* parent, const CRect& rect, UINT id);

    // Pages.
    void InitDefaultPage();
    void InitDefaultPage2();
    // The page shows one (chart mode 0), two (1) or four (2) charts: rearranged when it holds
    // another number of chart pages. The active pane stays active; one the new arrangement took away
    // hands over to the first chart page.
    void ApplyChartMode(int chartMode);
    // The page list from the store, with the latest page under its display name (after login).
    void LoadPageList();
    // Loads the page to show after a login or an account switch and tells the status bar its name;
    // the user's quote board width is read first.
    void LoadLatestPage();
    // Replaces the page by the one in the blob; 0 (and the page cleared) when nothing could be read.
    int LoadPageFromBlob(std::span<const std::uint8_t> blob);
    void ClearPage();
    // Serialises the page and stores it under the name; the store's result (0 without a page).
    int SavePage(const CString& name, int id, int flag, int* size);
    // The page as a blob (empty without a page).
    [[nodiscard]] std::vector<std::uint8_t> SerializePage();
    // Saves the current page as the latest page (the frame's close).
    int SaveLatestPage();
    // Writes the page list back to the store it was read from, the latest page under its stored
    // name; nothing while another account's store is open.
    void SavePageList();
    // The page factory: replaces the pane by one of `kind` (kept when it has that kind already:
    // it reloads with the parameters). Takes the parameters. The new pane, or null.
    IBusinessWnd* ChangePaneKind(IBusinessWnd* pane, int kind, std::unique_ptr<PageParam> param);
    IBusinessWnd* CreatePaneOfKind(IBusinessWnd* pane, int kind, std::span<const std::uint8_t> state);
    void GoBack(IBusinessWnd* pane);
    // Menus and bars follow a page change (the frame lays itself out again).
    void RecalcFrameLayout();
    void UnregisterPane(HWND hwnd) { m_layout.UnregisterPane(hwnd); }

    // The page list.
    int SetDefaultPage(const CString& name);
    [[nodiscard]] int FindPageId(const CString& name) const;
    // A new page's id: one more than the largest id in the list (0 for an empty list).
    [[nodiscard]] int NextPageId() const;
    void ApplyPageOrder(const std::list<_LayoutInfo>& order);
    void LocalizeLatestPageName();
    [[nodiscard]] std::list<_LayoutInfo>& PageList() { return m_pageList; }
    [[nodiscard]] const CString& CurrentPageName() const { return m_strCurrentPage; }
    // The page now shown was saved under `name` (the status bar shows it).
    void NotePageSaved(const CString& name) { ShowPageName(name); }
    int m_bNewPage = 0;

    // Pane requests and edits.
    IBusinessWnd* SplitPane(int mode, IBusinessWnd* pane);
    void AddEdgePane(float ratio, int edge);
    void ClosePane(IBusinessWnd* pane);
    // The band below the page for the docked positions panel (0: none); the view moves the dock
    // site over it and shows it while it is not empty.
    void SetBottomPanelHeight(int height);
    [[nodiscard]] CPaneManager& DockSite() { return m_dockSite; }
    [[nodiscard]] CRect BottomBandRect() const { return m_rcBottomBand; }
    [[nodiscard]] int BottomPanelHeight() const { return m_nBottomHeight; }
    // The strips along the page's edges (0 left, 1 bottom, 2 right, 3 top). The bottom one, while
    // the positions panel's dock site is docked, is the band's top edge: dragging it sets the
    // band's height (or, without a band, puts a new pane below the page).
    [[nodiscard]] CRect EdgeStrip(int edge) const { return m_rcEdgeStrips[static_cast<std::size_t>(edge)]; }

    // Symbol linkage and fan-out.
    void SyncSymbol(int codeId, int flag);
    // A chart of a symbol chosen in the quote board `board`: with `apply` the linked chart pages
    // of the page show it; without, or when the page has none, WM_VIEW_OPENPAGE puts a chart page
    // in the board's place. Takes the parameters.
    void OpenChartFromBoard(IBusinessWnd* board, std::unique_ptr<PageParam> param, bool apply);
    // The chart page parameters of a board's request: kind 2 with the board's maximised and linkage
    // flags, the code, category key, chart mode, list flag and page text (29 characters at most).
    [[nodiscard]] static std::unique_ptr<PageParam> MakeBoardChartParam(const IBusinessWnd& board, int codeId,
                                                                        int categoryKey, int chartMode,
                                                                        bool listIsBlock, const CString& pageText);
    void CollectPanes(ITreeNode* node, int kind, std::list<IBusinessWnd*>& panes) const;
    // The page's tick-by-tick pane; null when the page has none.
    [[nodiscard]] IBusinessWnd* TickListPane() const;
    void RefreshQuoteBoard();
    // The symbols were loaded: every quote board hears of it (WM_DATA_NOTIFY, DN_CONFIG_CHANGED).
    void NotifyPanesConfigChanged();
    // Every pane of the page in view asks the feed again for what it shows (each at most once in
    // five seconds).
    void ReRequestAllPanes();
    // Every chart page shows its own code again (after an account or language switch).
    void ReshowChartSymbols();
    // After an account switch: the charts reload their codes and every pane asks for its data.
    void RefreshAfterAccountSwitch();
    void UpdateTradeLines(int codeId, int kind, int first, int second)
    {
        m_layout.UpdateTradeLines(codeId, kind, first, second);
    }
    void ReloadAllTradeLines() { m_layout.ReloadAllTradeLines(); }
    // Every pane of the current page reloads its skin (after a theme or colour convention change).
    void UpdateAllPaneSkins();
    // After the trade data changed: the tick list shows its code again, every chart page rebuilds
    // its trade lines and the first quote board refreshes (each step for what the page holds).
    void RefreshTradePanes();

    // Indicator menus. Replaces item `position` of `menu` by a popup of the formula library's
    // indicators: the main-chart ones (`mainOnly`), the ticked ones (`selected`) or the sub-chart
    // ones by group; with `names`, a shipped formula only when the list names it. Nothing for a
    // null menu.
    void BuildIndicatorMenu(CMenu* menu, int position, bool mainOnly, bool selected, const CString& caption,
                            const std::vector<CString>* names);
    // Replaces item `position` by the popup of the user's own formulas (greyed when there is none).
    void BuildIndicatorSubMenu(CMenu* menu, int position);
    // The formula an indicator command of the last built popups stands for; empty when none.
    [[nodiscard]] CString IndicatorOfCommand(UINT command) const { return m_indicatorMenus.FormulaOfCommand(command); }
    // Refits the view-combination submenu to the active chart page: five items on a K-line chart,
    // as many as the chart shows otherwise, the shown count checked.
    void UpdateViewCombinationMenu(CMenu* menu);
    // After a formula changed: the menu bar's indicator menus are built anew from the formula
    // library when a pane is made active next.
    void RebuildIndicatorMenus();
    // The window that shows the menu bar; it hears of every pane that becomes active.
    void SetMenuBarHost(pxr9::workspace::IMenuBarHost* host) { m_menuBarHost = host; }
    // Whether a drawing command has shown the frame's drawing-tool bar (cleared when it is closed).
    [[nodiscard]] bool IsDrawToolbarShown() const { return m_bDrawToolbar != 0; }
    void SetDrawToolbarShown(bool shown) { m_bDrawToolbar = shown ? 1 : 0; }

    // Printing (commands 57607 and 57609): without a default printer the user is told and nothing
    // is printed; otherwise the view's picture is taken and printed through the print dialog or
    // shown in the print preview.
    void OnPrintCommand();
    void OnPrintPreviewCommand();
    [[nodiscard]] const pxr9::workspace::ViewPrintCapture& PrintCapture() const { return m_printCapture; }

    // The page manager (save mode 1, manage mode 0), modal.
    void OpenPageManager(int saveMode, int fromPrompt = 0);
    void AskSaveNewPage();
    // Page n of the page list (commands 40000 + n).
    void LoadListedPage(int position);
    // The position in the page list of the page after the one shown (the first when the shown page
    // is none of the list's); -1 when the list is empty.
    [[nodiscard]] int NextListedPage() const;
    // Saves a picture of the terminal's window as screen/<UTC date and time>.bmp beside the program
    // and tells the user where (command 33332); the file's path, empty when it could not be written.
    CString SaveScreenshot();
    // Appends the pages of the list (commands 40000 + n, the current page checked) to the popup of
    // the menu bar that holds the new-page command.
    void AppendPageItems(CMenu& menuBar) const;
    // What the page items show (the names in order and the current page): the menu is rebuilt
    // only when it changed.
    [[nodiscard]] CString PageMenuSignature() const;

    // The full-screen mode's floating toolbar (its window is made with the view's).
    [[nodiscard]] CFloatingToolbar& FloatingToolbar() { return m_floatingToolbar; }
    // Slides the floating toolbar up out of view when it is shown (full-screen mode).
    void SlideFloatingToolbarAway();

    // IPaneHost: a maximised pane leaves the positions panel's band free.
    [[nodiscard]] CRect MaximisedPaneRect() const override { return m_layout.WorkArea(); }
    [[nodiscard]] CPaneLayout& Layout() { return m_layout; }
    [[nodiscard]] const CPaneLayout& Layout() const { return m_layout; }
    [[nodiscard]] ITreeNode* Root() const { return m_layout.m_pRoot; }
    [[nodiscard]] IBusinessWnd* MaximisedPane() const { return m_layout.m_pMaximised; }
    // The default page's tool pane (the chart side toolbar's host); null on other pages.
    [[nodiscard]] CToolsView* ToolsView() const { return m_pToolsView; }
    [[nodiscard]] const CTrackingLine& TrackingLine() const { return m_trackingLine; }
    // Where the page name goes (the status bar); the view sends it WM_STATUS_PAGENAME.
    void SetPageNameTarget(HWND target) { m_pageNameTarget = target; }
    void SetPrompt(Prompt prompt) { m_prompt = std::move(prompt); }
    // Asks the user for a new watch-list block's name; nothing when the user cancelled.
    using BlockNameAsker = std::function<std::optional<CString>()>;
    void SetBlockNameAsker(BlockNameAsker asker) { m_askBlockName = std::move(asker); }
    int ShowPrompt(const CString& text, const CString& caption = CString(), UINT flags = 0);
    // The frame's re-layout after page changes (menus, bars).
    void SetFrameRelayout(std::function<void()> relayout) { m_frameRelayout = std::move(relayout); }

    // The view's own commands, then the active pane's, then any quote board's (its menu commands,
    // such as the product lookup, reach a board that is not the active pane).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    // The pointer left the view (into a pane too): no split bar or strip is hovered any more, so
    // the panes do not show the resize cursor.
    void OnMouseLeave() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MapCommands();
    // The chart menus' commands: passed on to the active pane, view combinations, printing.
    void MapChartCommands();
    void OnPaneCommand(int request, IBusinessWnd* pane);
    void OnPaneActivated(IBusinessWnd* pane);
    void OnPaneDestroyed(IBusinessWnd* pane);
    void OnDataNotify(WPARAM kind);
    void OnEditBlockRequest(UINT request, int codeId);
    void OnPageCommand(UINT id);
    void OnBack();
    // The product the active pane stands for: the active quote board's selected product, else the
    // first chart page's, else the configured first product.
    [[nodiscard]] int ActiveProductCode() const;
    // The new-order command: the order dialog for the active pane's product; nothing without an
    // active pane.
    void OpenNewOrder();
    // The contract-specification command: the contract table of the active pane's product; nothing
    // without an active pane.
    void ShowActiveSpecifications();
    void RestorePane(IBusinessWnd* pane);
    void NewPage();
    void RestoreDefaultPage(bool second);
    // The stored default page, else the built-in one; the name shown is the default page's.
    void LoadFallbackPage(const CString& reason);
    bool LoadDefaultBlob();
    void ActivateAfterLoad();
    // The two default pages' start on an empty page: a quote board pane (owned by the split
    // tree once it is placed) and the primary chart pane; nothing when the board cannot be created.
    std::optional<std::pair<IBusinessWnd*, CContentPane*>> CreateBoardAndChart();
    void ShowPageName(const CString& name);
    IBusinessWnd* CreatePaneFromState(const pxr9::workspace::PaneTreeEntry& entry, int& chartNumber);
    ITreeNode* BuildTree(const pxr9::workspace::PaneTreeEntry& entry, int& chartNumber);
    IBusinessWnd* ReplacePane(IBusinessWnd* pane, int kind);
    // The edge strips and the dock site for the client size and the band's height.
    void LayoutEdgeStrips();
    // The split bar or edge strip under the point, while no drag runs.
    void UpdateHover(CPoint point);
    [[nodiscard]] bool IsDragging() const { return m_pDragBar != nullptr || m_nDragStrip >= 0; }
    // Where the tracking line goes for the cursor: along the drag axis, inside the client area.
    [[nodiscard]] int DragPosition(CPoint point, bool sideBySide) const;
    void FinishDrag(CPoint point);
    void FinishStripDrag(int position);
    [[nodiscard]] std::unique_ptr<PageParam> MakeChartParam(int chartMode) const;
    // Posts the command to the active pane (the chart page's menu items); nothing without one.
    void ForwardToActivePane(UINT command);
    [[nodiscard]] CContentPane* ActiveChartPage() const;

    // The default page's tool pane, above its chart pages (owned by the split tree).
    void AddToolsView();
    // The default page's tick-list pane beside its chart page (owned by the split tree); null when
    // it cannot be made.
    IBusinessWnd* AddTickListPane(IBusinessWnd* chart);

    CPaneLayout m_layout;
    CToolsView* m_pToolsView = nullptr;
    pxr9::workspace::IPaneContentMaker* m_maker;
    std::list<_LayoutInfo> m_pageList;
    // The store file the page list was read from: the list is written back only into that store,
    // never into another account's opened since (a failed login, an account switch).
    CString m_pageListStore;
    CString m_strCurrentPage;
    // The name the latest page carries in the list: its text in the language it was last named in
    // (empty before: then only its stored names are known).
    CString m_latestPageShown;
    CSeparateBar* m_pHoverBar = nullptr;
    CSeparateBar* m_pDragBar = nullptr;
    CTrackingLine m_trackingLine;
    CRect m_rcBottomBand;
    int m_nBottomHeight = 0;
    std::array<CRect, 4> m_rcEdgeStrips;
    int m_nHoverStrip = -1;        // the edge strip under the mouse, -1 none
    bool m_bTrackingLeave = false; // the view asked to be told when the pointer leaves it
    int m_nDragStrip = -1;         // the edge strip being dragged, -1 none
    int m_nDragPosition = 0;
    CPaneManager m_dockSite{*this};
    CFloatingToolbar m_floatingToolbar;
    HWND m_pageNameTarget = nullptr;
    Prompt m_prompt;
    BlockNameAsker m_askBlockName;
    std::function<void()> m_frameRelayout;
    pxr9::ui::IndicatorMenus m_indicatorMenus;
    pxr9::workspace::IMenuBarHost* m_menuBarHost = nullptr;
    int m_bDrawToolbar = 0;
    pxr9::workspace::ViewPrintCapture m_printCapture;
};
