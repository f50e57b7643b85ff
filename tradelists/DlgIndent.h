#pragma once
// CDlgIndent: the trading dialog's positions panel, docked below the main view or floating in the
// workspace's floating window. Under its title strip (CDlgIndentTop) it shows the account strip on
// the left and five lists behind a tab strip: open positions, pending orders, today's deals,
// today's results and trade messages, with the summaries of positions and results beside their
// lists in the expanded view, the close-mode buttons, the order buttons and the latest trade
// message along the bottom.
//
// The trading session drives it through TradeListWindows (IPositionsPanel) by direct calls; the
// lists are written by one controller each (PositionsList, OrdersList, DealsLists, SummaryGrids,
// MessagesList) and read the trade store by a row's id, never through a kept record address. The
// user's actions on rows go through PanelActions, which opens the order-entry dialogs and sends
// cancels. The panel also registers with the trade store for its account and symbol notices.
//
// Where the panel goes is the dock site's decision; the panel records the user's last choice
// ([IndentInfo] ClosePane and FloatPane) when the dock site tells it where it went. UI thread only.

#include "tradelists/AccountStrip.h"
#include "tradelists/DealsLists.h"
#include "tradelists/DlgIndentTop.h"
#include "tradelists/MessagesList.h"
#include "tradelists/OrdersList.h"
#include "tradelists/PanelActions.h"
#include "tradelists/PanelLayout.h"
#include "tradelists/PositionsList.h"
#include "marketdata/QuoteSubscription.h"
#include "tradelists/SummaryGrids.h"

#include "outside/plinthkit/SkinButton.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"
#include "trading/PositionsPanel.h"
#include "ui/GridCtrl2.h"
#include "ui/PngButtonEx.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class CDlgIndent final : public CWnd
{
public:
    static constexpr UINT kPanelId = 1663;

    // Tabs.
    static constexpr int kPositionsTab = 0;
    static constexpr int kOrdersTab = 1;
    static constexpr int kDealsTab = 2;
    static constexpr int kResultsTab = 3;
    static constexpr int kMessagesTab = 4;

    // Button messages (a click posts them to the panel).
    static constexpr UINT kModifyOrderMessage = WM_USER + 513;
    static constexpr UINT kCancelOrderMessage = WM_USER + 514;
    static constexpr UINT kCloseModeMessage = WM_USER + 515;
    static constexpr UINT kCloseRangeMessage = WM_USER + 516;
    static constexpr UINT kAccountHideMessage = WM_USER + 517;
    static constexpr UINT kDepositMessage = WM_USER + 518;
    static constexpr UINT kTradeRecordMessage = WM_USER + 519;
    static constexpr UINT kExpandMessage = WM_USER + 520;
    // Posted to the panel (or a window in it): the positions grid's tool tip is switched on (the
    // first, while closing is not done through the dialog) or off (the second).
    static constexpr UINT kGridTipOnMessage = WM_USER + 1110;
    static constexpr UINT kGridTipOffMessage = WM_USER + 1111;
    // The least size the panel may be given where it is a window of its own.
    static constexpr CSize kMinTrackSize{1024, 22};

    CDlgIndent();
    ~CDlgIndent() override;

    // Creates the hidden panel as a child of the host (the trading dialog's host window).
    BOOL CreatePanel(CWnd* host);
    // Sizes the floating window from the stored floating size (at least 1130 x 320) and what the
    // floating window adds around the panel.
    void RestoreFloatSize();
    void SetOrderEntry(pxr9::orders::IOrderEntryActions* actions) { m_actions.SetOrderEntry(actions); }

    // --- What the trading session calls (DlgIndentLists.cpp) ---------------------------------------
    void InsertChiCangList(const PXR9_CHICANG_INDENT& row);
    void UpdateChiCangList(const PXR9_CHICANG_INDENT& row);
    bool RemoveChiCangList(const CString& positionId);
    void RefreshChiCangList(const QuoteRecord& quote, int codeId, const CString& productName);
    void InsertOrderList(const PXR9_DATA_ORDER& order);
    void UpdateOrderList(const PXR9_DATA_ORDER& order);
    void RemoveOrderList(const PXR9_DATA_ORDER& order);
    // A product's quote was taken and its positions' profits recomputed: its rows (and the rows
    // converted through it) show the new prices and profits, its orders' price marks, the
    // summary and the account strip follow.
    void RefreshProduct(const std::string& productName);
    void InsertTodayDealList(const PXR9_DATA_DEAL& deal);
    void InsertTodayWinList(const PXR9_DATA_DEAL& deal);
    void InsertRealInfo(const TradeMsgInfo& message);
    void UpdateAccountInfo();
    void RefreshAllProductNames();
    // Empties today's deals and results and their summary (the settlement notice).
    void ClearSettlementGrids();
    // Collapses the expanded view when no position is left and lays the panel out again.
    void RefreshLayout();
    // Empties every list, the summaries, the latest message and the account strip.
    void ClearAll();
    [[nodiscard]] CString GetFirstRowCell(pxr9::trading::PanelGrid grid, int column) const;
    void SelectTab(int tab);
    // Every list scrolls back to its first row and column: before the panel is shown, and when it is
    // laid out anew (a tab clicked, a new size, the summaries shown or hidden, another language or
    // time zone), never on the layouts that follow the lists' rows.
    void ScrollListsToTop();
    // The close-mode buttons show the stored close mode; the close range is switched on.
    void ApplyCloseMode();
    // The stored close mode's caption, close-range button, hints and tip (the range stays).
    void UpdateCloseModeButtons();
    // The logged-in account's expanded view ([DefaultIndent] btnExpand; expanded when the account
    // has no such section yet), read once the account is known. Read once per account: a reconnect
    // or a relogin of the same account keeps the view the trader has now.
    void LoadExpandState();
    // The time columns and the messages in the display time zone.
    void RefreshTimes();
    void ApplyTheme();
    // The deposit button's picture, tool tip and presence for the theme and the logged-in
    // environment's server settings.
    void ApplyDepositButton();
    void ChangeLanguage();

    // --- State the tests and the frame read -----------------------------------------------------------
    [[nodiscard]] int GetCompact() const { return m_bCompact; }
    void SetCompact(int compact) { m_bCompact = compact; }
    [[nodiscard]] CDlgIndentTop& TitleStrip() { return m_dlgTop; }
    [[nodiscard]] int CurrentTab() const { return m_nCurTab; }
    [[nodiscard]] bool IsExpanded() const { return m_bExpand; }
    [[nodiscard]] bool IsAccountHidden() const { return m_bAccountHide; }
    [[nodiscard]] bool IsCloseRange() const { return m_bCloseRange; }
    [[nodiscard]] const pxr9::tradelists::AccountStrip& Account() const { return m_accountStrip; }
    // The text the account strip paints for a value: "******" for every line while hidden.
    [[nodiscard]] CString ShownAccountValue(pxr9::tradelists::AccountValue which) const;
    [[nodiscard]] const pxr9::tradelists::PanelLayout& CurrentLayout() const { return m_layout; }
    [[nodiscard]] const CString& TabCaption(int tab) const { return m_strTabCaption[static_cast<std::size_t>(tab)]; }
    [[nodiscard]] WgtDll::CGridCtrl2& PositionsGrid() { return m_gridChiCang; }
    [[nodiscard]] WgtDll::CGridCtrl2& OrdersGrid() { return m_gridGuaDan; }
    [[nodiscard]] WgtDll::CGridCtrl2& DealsGrid() { return m_gridTodayDeal; }
    [[nodiscard]] WgtDll::CGridCtrl2& ResultsGrid() { return m_gridTodayWin; }
    [[nodiscard]] WgtDll::CGridCtrl2& MessagesGrid() { return m_gridRealInfo; }
    [[nodiscard]] WgtDll::CGridCtrl2& PositionSummaryGrid() { return m_gridSummaryPositions; }
    [[nodiscard]] WgtDll::CGridCtrl2& ResultSummaryGrid() { return m_gridSummaryResults; }
    [[nodiscard]] CPngButtonEx& CloseModeButton() { return m_btnCloseMode; }
    [[nodiscard]] CPngButtonEx& CloseRangeButton() { return m_btnCloseModeExtra; }
    [[nodiscard]] CPngButtonEx& ModifyOrderButton() { return m_btnModifyOrder; }
    [[nodiscard]] CPngButtonEx& CancelOrderButton() { return m_btnCancelOrder; }
    [[nodiscard]] CSkinButton& ExpandButton() { return m_btnExpand; }
    [[nodiscard]] CPngButtonEx& TradeRecordButton() { return m_btnTradeRecord; }
    [[nodiscard]] CPngButtonEx& AccountHideButton() { return m_btnAccountHide; }
    [[nodiscard]] CPngButtonEx& DepositButton() { return m_btnDeposit; }

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Quotes arrive in bursts (every product's quote, each handed on twice): they are gathered and
    // written into the lists, and the position summary worked out, once after the burst, when the
    // posted refresh comes round (before the repaint).
    static constexpr UINT kApplyQuotesMessage = WM_USER + 0x3A1;
    void QueueQuote(const QuoteRecord& quote, int codeId, const CString& productName);
    void QueueOrderMarks(const std::string& productName);
    void ScheduleQuotes();
    void ApplyQuotes();

    void CreateGrids();
    void CreateButtons();
    // The tool tips of the eye and the trade-record button, in the interface's language.
    void WriteButtonTips();
    void CreateFonts();
    // Creates the grids' columns and titles (once); WriteTitles writes the titles again.
    void SetUpGrids();
    void WriteTitles();
    void WriteCommissionTitles();
    void OnPlaceChanged(LPARAM place);
    // Tells the trading dialog that a product's figures changed, as a quote of the product would.
    void PostProductChanged(std::uint32_t symbolId);
    void OnDataNotify(WPARAM kind, LPARAM lParam);
    bool OnButtonMessage(UINT message);
    void OnGridNotify(UINT gridId, UINT code, int row, int column);

    // The trading dialog's trade channel is logged in.
    [[nodiscard]] static bool IsTradeLoggedIn();
    void Layout();
    // Switches to the tab (false for no tab) without scrolling the lists.
    bool ShowTab(int tab);
    void ShowCurrentTab();
    void UpdateTabCaptions();
    void UpdateExpandCaption();
    void OnExpandButton();
    void OnCloseModeButton();
    void OnCloseRangeButton();
    // The switch here and its copy in the trading dialog, which the close dialog reads.
    void SetCloseRange(bool on);
    // [IndentInfo] AccountHide of the user's setting, which the panel's and the mini mode's eyes
    // switch.
    [[nodiscard]] static bool StoredAccountHide();
    void OnAccountHideButton();
    // The amounts are hidden (or shown) and the eye shows the closed (or open) eye.
    void ShowAccountHidden(bool hidden);
    // The amounts are hidden as the user's setting says at this moment.
    void FollowStoredAccountHide();
    void SetEyePicture(UINT picture);
    // Where the environment's deposit button leads ([INDENT] gofrontid of its server settings).
    [[nodiscard]] static int DepositTarget();
    void OnDepositButton();
    void OnTradeRecordButton();
    void CollapseIfEmpty();
    // The expanded view changes: the configuration keeps the copy it saves at exit.
    void SetExpand(bool expand);
    void AfterPositionsChanged();
    void AfterOrdersChanged();
    void RecolourSignedCells();

    // The hint beside the close-range hint while the close-range button is hidden.
    static constexpr UINT kClickHintText = 13728;

    // Painting (DlgIndentPaint.cpp).
    void PaintTabs(CDC& dc) const;
    void PaintCloseRangeHint(CDC& dc) const;
    void PaintAccount(CDC& dc) const;
    void PaintLatestMessage(CDC& dc) const;
    void PaintLines(CDC& dc) const;

    CDlgIndentTop m_dlgTop;
    WgtDll::CGridCtrl2 m_gridChiCang;
    WgtDll::CGridCtrl2 m_gridTodayDeal;
    WgtDll::CGridCtrl2 m_gridGuaDan;
    WgtDll::CGridCtrl2 m_gridTodayWin;
    WgtDll::CGridCtrl2 m_gridRealInfo;
    WgtDll::CGridCtrl2 m_gridSummaryPositions;
    WgtDll::CGridCtrl2 m_gridSummaryResults;
    CBitmap m_bmpButtons; // the expand button's background; outlives the button
    CSkinButton m_btnExpand;
    CPngButtonEx m_btnModifyOrder;
    CPngButtonEx m_btnCancelOrder;
    CPngButtonEx m_btnCloseMode;
    CPngButtonEx m_btnCloseModeExtra;
    CPngButtonEx m_btnAccountHide;
    CPngButtonEx m_btnDeposit;
    CPngButtonEx m_btnTradeRecord; // the account's trade record in the panel's web report window
    CFont m_fontNormal13;
    CFont m_fontBold14;
    CFont m_fontAcctLabel;
    CFont m_fontAcctValue;

    pxr9::tradelists::PositionsList m_positions;
    pxr9::tradelists::OrdersList m_orders;
    pxr9::tradelists::DealsLists m_deals;
    pxr9::tradelists::SummaryGrids m_summaries;
    pxr9::tradelists::MessagesList m_messages;
    pxr9::tradelists::PanelActions m_actions;
    pxr9::tradelists::AccountStrip m_accountStrip;
    // The live quotes of the listed products, while the panel's window exists.
    std::unique_ptr<pxr9::marketdata::QuoteSubscription> m_positionQuotes;
    std::unique_ptr<pxr9::marketdata::QuoteSubscription> m_orderQuotes;

    pxr9::tradelists::PanelLayout m_layout;
    std::array<CString, pxr9::tradelists::kTabCount> m_strTabCaption;
    std::array<int, pxr9::tradelists::kTabCount> m_tabWidths{83, 83, 83, 83, 83};
    int m_nCurTab = kPositionsTab;
    int m_nHoverTab = -1;
    bool m_bExpand = true;
    std::optional<CString> m_expandStateDir; // the user folder the expanded view was read from
    bool m_quotesPending = false;
    std::map<std::wstring, pxr9::tradelists::PositionsList::ProductQuote> m_pendingQuotes;
    std::set<std::string> m_pendingOrderMarks;
    bool m_bAccountHide = false;
    bool m_bCloseRange = true;
    int m_bCompact = 1;
};
