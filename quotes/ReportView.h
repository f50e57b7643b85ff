#pragma once
// CReportView: the quote board. It shows the live quotes of one list of symbols at a time (a
// category of the dictionary or a watch-list block), offered as pages of a page strip along its
// bottom edge, in a quote grid (CGridManager). It asks the quote store for the rows of its page,
// keeps the feed subscription to the codes on screen, and follows the stores' change notices
// (WM_DATA_NOTIFY): single quotes, "all codes changed" (DN_ALL), watch-list, dictionary, language
// and configuration changes.
//
// Hosting: a pane creates the board as a child window (Create with the pane as parent and the
// pane's client rectangle) and moves it with the pane; without a parent the board is a top-level
// window of its own. Either way InitReportData chooses the first page and fills it.
//
// UI thread only. Bursts of notices only set a flag that the 250 ms refresh timer serves.

#include "quotes/DeepReportWnd.h"
#include "quotes/GridManager.h"
#include "quotes/ReportHost.h"
#include "quotes/logic/ReportLayout.h"
#include "quotes/logic/ReportFields.h"

#include "ui/DragCellMoveWnd.h"
#include "ui/PageWnd.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/Wnd.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pxr9::glossa {
struct MenuItem;
}

class CDLGKeyAngel;
class CMenu;

// Posted by the board to itself (coalesced: one waits at a time) for every notice that asks it to
// read its whole page again; the one read serves every such notice of the same turn. wParam, lParam 0.
inline constexpr UINT WM_REPORT_REREAD = WM_USER + 334;

class CReportView final : public CWnd, private IGridDragTracker, private ITileDragHandler, private IDragMoveCellHander
{
public:
    static constexpr UINT kDefaultId = 100;
    static constexpr UINT kRefreshTimer = 123;
    static constexpr UINT kRefreshPeriodMs = 250;
    static constexpr UINT kDictionaryTimer = 8080;
    static constexpr UINT kDictionaryDelayMs = 3000;
    static constexpr int kPageStripHeight = 22;
    static constexpr int kTopOffset = 36;
    static constexpr int kReRequestIntervalMs = 5000;
    static constexpr int kBusinessType = 1;
    // The horizontal scroll bar above the page strip, shown while the columns are wider than the
    // board; its position is the grid's horizontal offset in pixels.
    static constexpr UINT kHorzBarId = 12334;
    static constexpr int kHorzBarRange = 500;
    static constexpr int kHorzLineStep = 50;
    // Commands of the board.
    static constexpr UINT kCmdAddToDefaultBlock = 50006;
    static constexpr UINT kCmdRemoveFromBlock = 50007;
    static constexpr UINT kCmdChooseProducts = 50008;
    // The full-screen toolbar slides away (the main view's 33236); the news (33237 to the active pane).
    static constexpr UINT kCmdHideFloatingToolbar = 50004;
    static constexpr UINT kCmdNews = 50005;
    static constexpr UINT kMainViewHideFloatingToolbar = 33236;
    static constexpr UINT kPaneNews = 33237;
    // The menu's watch-list blocks: add the code to the block at position id - 32760; a new block.
    static constexpr UINT kCmdAddToBlockFirst = 32760;
    static constexpr UINT kCmdAddToBlockLast = 32765;
    static constexpr UINT kCmdNewBlock = 32766;
    static constexpr UINT kCmdSpecifications = 52221;
    // The tiles' menu item "orders and closing" on the watch-list, metals and forex pages: opens the
    // order dialog on the chosen tile's product (nothing without a chosen tile).
    static constexpr UINT kCmdOrdersItem = 51021;
    // A chart of the selected symbol in place of the board: K-line and tick chart.
    static constexpr UINT kCmdOpenKLine = 50001;
    static constexpr UINT kCmdOpenTickChart = 50003;
    // The column editor: the grid menu's command and the main menu's, which the main view hands on.
    static constexpr UINT kCmdEditColumns = 50009;
    static constexpr UINT kCmdMainEditColumns = 32935;
    // The two presentations: the quote grid and the quick-trade tiles of the depth window.
    static constexpr UINT kCmdShowQuoteList = 33229;
    static constexpr UINT kCmdShowTradeCells = 33230;
    // The language menu whose first sub-menu names the board's chart and editor commands.
    static constexpr UINT kBoardMenuId = 5700;
    // The page whose symbols have no contract specification in the grid menu.
    static constexpr int kNoSpecificationsPage = 525059;
    // The default watch-list block takes at most this many codes from the board.
    static constexpr int kDefaultBlockLimit = 20;

    CReportView();
    ~CReportView() override;

    // Creates the board as a child of `parent` with id `id`, or as a top-level window without one.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id = kDefaultId);
    using CWnd::Create;

    // Chooses the first page, sets the grid up and requests its rows.
    void InitReportData();
    [[nodiscard]] pxr9::quotes::ReportCategory GetCurrentCategory() const;
    // The chart request for a code of the current page, as the board's chart commands fill it (the
    // page's list: its category key, or the watch-list block by its name).
    [[nodiscard]] pxr9::quotes::ChartPageRequest MakeChartRequest(int codeId, int chartMode, bool apply) const;
    // The current page id as a category key (255 for the watch list); 0 before the strip exists.
    [[nodiscard]] int GetCategoryKey() const;
    // The code of the focused row; 0 when none.
    [[nodiscard]] int GetSelectedSymbol();
    [[nodiscard]] int GetBusinessType() const { return kBusinessType; }
    // Requests the page again at most once every 5000 ms; 1 when it did.
    int ReRequestData();

    // The board's state for the page layout (page, focused code, rows request, scroll position).
    [[nodiscard]] std::unique_ptr<pxr9::quotes::ReportLayoutRecord> SaveLayout();
    // Applies a stored record of `length` bytes; false (and nothing changed) for a record whose
    // lengths do not fit the bytes. A record of kind 0 starts the board afresh.
    bool LoadLayout(const void* bytes, std::size_t length);
    // Shows a code another pane selected: selects its row, switching to a page that holds it.
    void LocateSymbol(int codeId);

    // After a theme or rise/fall colour convention change: the page strip reloads its pictures and
    // every row of the page is shown again, from the stored quotes, in the new colours.
    void UpdateSkin();
    // Asks for the rows of the current page; `active` makes the store ask the feed again.
    void RequestMarketData(bool active, const CGridCtrl::GridRowsRequest* request = nullptr);
    // Sets the grid up for the current page and requests it.
    void RequestPage(const CGridCtrl::GridRowsRequest* request, int firstRow);
    // Switches the grid to the current page (after a page strip pick and the like).
    void OnShowTypeInner(bool fromStrip = false);
    // Releases this board's quote subscriptions and subscribes the codes on screen.
    void UpdateSubscription();
    // After a notice or a read: subscribes the rows on screen again when they no longer match.
    void CheckSubscription();
    // Rebuilds the page strip from the client settings' [BLOCK] section.
    void BuildPages();
    void FitColumns();
    // The quote-board columns with the widths the grid shows: the stored ones, grown to fill the
    // grid when they are narrower than it.
    [[nodiscard]] pxr9::quotes::ReportColumnList ShownColumns();
    // The column list of the current page (the key rule of CStockPublic).
    [[nodiscard]] pxr9::quotes::ReportColumnList& GetQuoteColumns();
    [[nodiscard]] int GetPageCodeCount(const pxr9::quotes::ReportCategory& page) const;
    [[nodiscard]] int GetPageTradableCount(const pxr9::quotes::ReportCategory& page) const;

    [[nodiscard]] CGridManager& GetGridManager() { return m_gridManager; }
    [[nodiscard]] CPageWnd& GetPageWnd() { return m_pageWnd; }
    [[nodiscard]] CScrollBar& GetHorzBar() { return m_horzBar; }
    [[nodiscard]] const std::vector<int>& GetSubscribedCodes() const { return m_subscribedCodes; }
    [[nodiscard]] bool IsRefreshPending() const { return m_refreshPending; }
    // How many times the board has read its page from the stores (each a whole-page read).
    [[nodiscard]] int GetPageReadCount() const { return m_pageReads; }

    // Fills an empty pop-up menu with the grid menu of the current page and focused row; false
    // (and the menu left empty) when the language library has no board menu.
    bool BuildGridMenu(CMenu& menu);
    // Shows the grid menu at the screen point; the chosen command comes back as WM_COMMAND.
    void ShowGridMenu(CPoint screenPoint);
    // Toggles one of the six optional columns (index in kOptionalColumns) of the current page.
    void ToggleOptionalColumn(int index);
    // The contract specifications of the code, modally; nothing for a code without a product.
    void ShowSpecifications(int codeId);
    // The products of the default watch-list block, chosen modally.
    void ChooseProducts();
    // The column editor over the board's pages, modally; on OK every board rebuilds its columns.
    void EditColumns();
    // The pane that hosts the board (not owned; null: charts are not opened).
    void SetHost(pxr9::quotes::IReportHost* host) { m_host = host; }
    // Asks the host for a chart of the selected symbol (without one, of the first row's symbol);
    // nothing without a symbol or a page.
    void OpenChartPage(int chartMode, bool apply);
    // Shows the quote grid (non-zero) or the depth window's quick-trade tiles (0), then asks for the
    // page's rows again.
    void ShowDeepReport(int showGrid);
    [[nodiscard]] bool IsGridMode() const { return m_showGrid; }
    [[nodiscard]] CDeepReportWnd& GetDeepReport() { return m_deepReport; }
    // Fills an empty pop-up menu with the depth window's menu; false without the board menu.
    bool BuildDepthMenu(CMenu& menu);
    // The menu's watch-list blocks sub-menu, with the names of the user's blocks.
    void AppendBlocksMenu(CMenu& menu, const pxr9::glossa::MenuItem& popup);
    // Greys the menu's fourth and fifth items while the board's pane fills the main view.
    void GreyWhenMaximised(CMenu& menu) const;
    // Shows the depth window's menu at the screen point (a right click on the tiles).
    void ShowDepthMenu(CPoint screenPoint);
    // Builds a menu, lets the host add the hot-key texts and shows it at the point.
    void ShowMenu(CPoint screenPoint, bool (CReportView::*build)(CMenu&));
    // Opens the keyboard wizard with a typed letter or digit (the main window's key handling calls it
    // for a key press that is no hot key); the symbol it finds is shown here.
    void OpenKeyWizard(wchar_t typed);
    // The wizard's popup; null before the first letter was typed.
    [[nodiscard]] CDLGKeyAngel* GetKeyWizard() { return m_keyWizard.get(); }
    // The picture that follows a row or tile dragged out of the board.
    [[nodiscard]] CDragCellMoveWnd& GetDragWnd() { return m_dragWnd; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The category key of the page the last destroyed board showed (read by InitReportData).
    static int s_lastCategoryKey;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

private:
    // Dragging a row of the grid or a tile of the depth window out of the board; a drop on a chart
    // page shows the dragged code there. The grid and the tile host each call through their own
    // interface.
    void BeginDrag(CPoint press, CPoint grab);
    bool DragMove(CPoint cursor, const CRect& dragged);
    void EndDrag(CPoint cursor, bool hide);
    void TakeDragImage(const CRect& dragged);
    int OnDropOnWindow(HWND hTarget) override;
    void Begin(int screenX, int screenY, int offsetX, int offsetY) override;
    BOOL Move(int screenX, int screenY, const RECT& contentRect) override;
    void End(int screenX, int screenY, BOOL droppedOnRow) override;
    [[nodiscard]] BOOL IsActive() const override { return m_dragging; }
    BOOL BeginDragCell(int screenX, int screenY, int tileX, int tileY) override;
    BOOL DragCellMove(int screenX, int screenY, int left, int top, int right, int bottom) override;
    BOOL DropCell(int screenX, int screenY, int flag) override;
    [[nodiscard]] BOOL IsDraggingCell() override { return m_dragging; }

    LRESULT OnDataUpdate(WPARAM kind, LPARAM lParam);
    // A whole-page read after the notices now waiting (a market page posts "all changed" and "page
    // end" together).
    void ScheduleReread();
    // A notice of one code's quote or depth: the refresh timer rereads the page only for a code the
    // page lists (0: the grid's own page change).
    void NoteCodeChanged(int codeId);
    // A tile's double click (wParam 0 or 2) or a change of the tiles' visible range (1).
    LRESULT OnTradeCellAction(WPARAM wParam, LPARAM lParam);
    LRESULT OnReportRefresh(WPARAM wParam);
    void ReselectSavedCode();
    void OnPageBlocksChanged();
    void OnBlockCodesChanged();
    void OnColumnResized(int column);
    void OnColumnsMoved();
    void OnRowDragged(int sourceRow, int targetRow);
    void OnSelectionChanged();
    void OnGridClick(int row, int column);
    // The quick-trade quantity cell in place: its drop-down offers the product's preset volumes;
    // a volume above 0 becomes the product's quick-trade quantity.
    void OnVolumeEditBegin(int row, int column);
    void OnVolumeEditEnd(int row, int column);
    void AddToDefaultBlock();
    void RemoveFromPageBlock();
    void ApplyPageKind();
    void ApplyPageSort(int sortFieldId, int ascending);
    void ScrollToSavedRow();
    // The code of the grid's first data row; 0 without one.
    int FirstRowCode();
    void OnRowsRequest(const CGridCtrl::GridRowsRequest& request);
    void LocateSymbolInner(int codeId);
    [[nodiscard]] bool CurrentPageHolds(int codeId) const;
    void RecalcLayout();
    // The grid's horizontal range (its WM_USER+998): the bar takes it and keeps its position
    // within it; the grid follows the bar.
    void OnGridHorzScrollInfo(const SCROLLINFO& info);
    void ApplyHorzOffset(int position);
    void RegisterWithStores();
    void UnregisterFromStores();
    void FillDefaultBlock();
    [[nodiscard]] int LastShownPagePosition() const;
    // The "add-zixuan" first start: fills the default block, then picks the page to open on.
    int FirstStartPagePosition();
    void ReleaseSubscription();
    [[nodiscard]] int RowsOnScreen() const;
    [[nodiscard]] bool HasPage() const;

    CGridManager m_gridManager;
    CDeepReportWnd m_deepReport;
    bool m_showGrid = true;
    CPageWnd m_pageWnd;
    CScrollBar m_horzBar;
    std::vector<int> m_subscribedCodes;
    bool m_subscriptionStale = false;
    bool m_refreshPending = false;
    int m_pageReads = 0;
    bool m_topOffset = false;
    std::int64_t m_lastReRequestMs = 0;
    std::int64_t m_lastTabSwitchMs = 0;
    std::unique_ptr<CDLGKeyAngel> m_keyWizard;
    pxr9::quotes::IReportHost* m_host = nullptr;
    CDragCellMoveWnd m_dragWnd;
    bool m_dragging = false;
    bool m_dragImageTaken = false;
};
