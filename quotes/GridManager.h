#pragma once
// CGridManager: the quote grid of the quote board. It owns one CGridCtrl whose columns are bound to
// a ReportFieldId each (the data value of the key-row cell), builds the columns from a column list
// of CStockPublic, fetches the rows of a page from the quote store and formats them
// (QuoteRowFormatter), keeps what it remembers of each code (tile colours, last prices, volumes)
// and answers the board's questions: the focused item, the row of a code, the codes on screen.
//
// Every call of UpdateMarketDataEx refetches the whole sorted list of the page (at most 1000 rows)
// into a fixed buffer; rows are written in list order, so row positions follow the sort while the
// colours follow the codes. A row whose item is the one the last update wrote there, in the same
// theme and with the same facts of its code, keeps its cells: formatting it again would give the
// same texts and colours. UI thread only.

#include "quotes/PageRowsFetch.h"
#include "quotes/logic/QuoteMemory.h"
#include "quotes/logic/QuoteRowFormat.h"
#include "quotes/logic/QuoteTheme.h"
#include "quotes/logic/ReportFields.h"

#include "marketdata/MarketItem.h"
#include "platform/gui/GdiTypes.h"
#include "ui/GridCtrl.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CWnd;

// Posted by the grid manager to the quote board when the focused row changed its symbol: wParam 2
// the row had no symbol and now shows one, 1 the first row shows another symbol; lParam 0.
inline constexpr UINT WM_REPORT_REFRESH = WM_USER + 333;

class CGridManager final
{
public:
    static constexpr UINT kGridId = 12348;
    static constexpr int kRowHeight = 30;
    // The feed takes at most this many subscribed codes from one window.
    static constexpr int kMaxSubscribedCodes = 128;

    CGridManager();
    ~CGridManager();
    CGridManager(const CGridManager&) = delete;
    CGridManager& operator=(const CGridManager&) = delete;

    // Creates the grid window as a child of `parent` (which receives its notifications).
    bool Create(CWnd* parent);
    [[nodiscard]] CGridCtrl* GetGrid() { return m_grid.get(); }
    [[nodiscard]] bool HasWindow() const { return m_grid && m_grid->GetSafeHwnd() != nullptr; }

    // Builds the columns of a list; a field without a master caption is left out (and logged).
    bool InitGridList(const pxr9::quotes::ReportColumnList& columns);
    // Empties the grid and builds it again from a list.
    void ResetGridTitle(const pxr9::quotes::ReportColumnList& columns);
    // Replaces the data rows by `rowCount` placeholder rows.
    void PrepareRows(int rowCount);
    void InitRow(int row);
    // Takes the current theme and report colours and repaints every cell with them.
    void ApplyColors();
    // Re-captions the header and the buy/sell tips after a language switch.
    void RefreshCaptions();
    // Adds or removes data rows until they match the grid's total row count.
    void SyncRowCount();
    void ApplyColumnWidths(const pxr9::quotes::ReportColumnList& columns);
    // Makes the column of the field the sort column (1 ascending); nothing when no column shows it.
    void RestoreSort(int fieldId, int direction);
    void CancelRequest();

    // Fetches the page's rows and shows them; 1 when a row used has no valid quote, else 0. With
    // `active` the store asks the feed again under a new request id.
    int UpdateMarketDataEx(const pxr9::quotes::ReportCategory& page, const CGridCtrl::GridRowsRequest* request,
                           bool active);
    // Writes one page item into a grid row.
    void FormatRow(int gridRow, int pageIndex, int market);

    // The current page's item of the focused row; null when none.
    [[nodiscard]] const MarketItem* GetFocusedItem();
    // The codes of the rows on screen (at most kMaxSubscribedCodes); -1 when they are fewer than
    // the rows on screen, else 0.
    int GetShownCodes(std::vector<int>& codes);
    // Whether the current page's rows (all of them, on screen or not) hold the code.
    [[nodiscard]] bool ListsCode(int codeId) const;
    // The grid row (from 1) whose code is the given one; -1 when none. Selects it on request.
    int FindRowByCode(int codeId, bool select);
    [[nodiscard]] int GetFieldOfColumn(int column) const;
    [[nodiscard]] int GetColumnOfField(int fieldId) const;
    [[nodiscard]] int GetRequestId() const { return m_fetch.GetRequestId(); }
    [[nodiscard]] const MarketItemList& GetCurrentPage() const { return *m_currentPage; }
    [[nodiscard]] const pxr9::quotes::CQuoteMemory& GetMemory() const { return m_memory; }

    void RefreshLayout();
    void Repaint();
    // Forgets what the dictionary and the trade store told of each code (after a new dictionary, a
    // language or name-mode switch, a trade-symbol change, an edited quantity); the next update asks
    // them again and writes every row.
    void ForgetCodeFacts()
    {
        m_codeFacts.clear();
        m_rowsShowPrevious = false;
    }

    // What the row formatter needs of the item beyond its quote: the trade product's terms, the
    // name in the user's name mode and the texts of the state and no-quote cells.
    [[nodiscard]] pxr9::quotes::QuoteRowFacts CollectFacts(const MarketItem& item) const;

private:
    [[nodiscard]] int FocusedRow() const;
    // Whether the grid row still shows `item` exactly as the last update wrote it from the same
    // index of the previous page.
    [[nodiscard]] bool RowShows(int gridRow, const MarketItem& previous, const MarketItem& item) const;
    // The quick-trade quantity the row shows is no longer the one the product offers now.
    [[nodiscard]] bool QuickQuantityChanged(const MarketItem& item);
    // FormatRow without the row's redraw.
    void WriteRow(int gridRow, int pageIndex, int market);
    [[nodiscard]] pxr9::quotes::QuoteRowFacts& FactsOf(const MarketItem& item);
    // The product's quick-trade quantity while the trade store lets the trader open it now (trade
    // time, validity window, full trade state); none otherwise.
    [[nodiscard]] static std::optional<double> OpenableQuickQuantity(int codeId);
    void ApplyLook(int row, int column, const pxr9::quotes::QuoteCellLook& look);
    void SetBuySellTips();
    void StyleRow(int row);
    [[nodiscard]] CString BuySellTip() const;

    std::unique_ptr<CGridCtrl> m_grid;
    CWnd* m_parent = nullptr;
    CPageRowsFetch m_fetch;
    std::unique_ptr<MarketItemList> m_currentPage;
    std::unique_ptr<MarketItemList> m_previousPage;
    std::vector<int> m_listedCodes; // the codes of m_currentPage's rows, sorted (every quote asks ListsCode)
    // The data rows show m_previousPage as the last update wrote it (nothing restyled or rebuilt since).
    bool m_rowsShowPrevious = false;
    pxr9::quotes::CQuoteMemory m_memory;
    pxr9::quotes::QuoteTheme m_theme;
    int m_factsNameMode = -1; // the name mode m_codeFacts' names were read in (any pane may switch it)
    LOGFONT m_codeFont{};
    LOGFONT m_valueFont{};
    LOGFONT m_buySellFont{};
    LOGFONT m_headerFont{};
    LOGFONT m_sharedFont{};
    std::vector<int> m_columnFields; // field id of each grid column, kept beside the key row
    // code id -> what the dictionary and the trade store know of it (asked once, not per update)
    std::unordered_map<int, pxr9::quotes::QuoteRowFacts> m_codeFacts;
};
