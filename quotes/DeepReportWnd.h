#pragma once
// CDeepReportWnd: the quote board's second presentation. Instead of grid rows it shows the tradable
// symbols of the current page as quick-trade tiles (CTradeCell) laid out by a tile host
// (CTradeVirtualWnd). It fetches the page's rows from the quote store itself, hands the rows from
// the host's first visible product on to the tiles in order, and gives the board the codes of the
// tiles on screen for its feed subscription. Tiles are recycled: a shrinking page hides tiles in a
// spare list, a growing one shows spare tiles before making new ones. UI thread.

#include "quotes/PageRowsFetch.h"
#include "quotes/logic/ReportFields.h"

#include "quotes/tiles/TradeCell.h"
#include "quotes/tiles/TradeVirtualWnd.h"

#include "marketdata/MarketItem.h"
#include "platform/gui/Wnd.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class CDeepReportWnd final : public CWnd
{
public:
    static constexpr UINT kControlId = 50005;
    static constexpr UINT_PTR kRefreshTimer = 2;
    static constexpr UINT kRefreshMs = 2000;
    static constexpr UINT WM_UPDATE_VOLUME_BOXES = WM_USER + 101;
    // A burst of quote notices repaints the tiles once.
    static constexpr UINT WM_REPAINT_TILES = WM_USER + 102;
    // At most this many codes are subscribed.
    static constexpr int kMaxSubscribedCodes = 128;

    struct RowsRequest
    {
        int firstRow = 0;
        int rowCount = MarketItemList::kMaxRows;
        int sortField = 0;
        int direction = 1;
    };

    CDeepReportWnd();
    ~CDeepReportWnd() override;

    BOOL Create(const RECT& rect, CWnd* parent);
    using CWnd::Create;
    // Sets the page's product count to n and makes the active tile set as long as the products
    // that fit on screen (a negative n changes nothing).
    void SetCellCount(int n);
    // Takes the page when one is given, sets n tiles, sorts by field 0 ascending and selects the
    // first tile.
    void Reload(int n, const std::optional<pxr9::quotes::ReportCategory>& page = std::nullopt);
    // Fetches the rows of the page and fills the tiles; `active` asks the feed again.
    int UpdateRptMarketData(const pxr9::quotes::ReportCategory& page, bool active);
    // Cancels the last request of any depth window.
    static void CancelRequest();
    // The codes of the tiles on screen (at most kMaxSubscribedCodes); -1 when fewer tiles than
    // shown hold a tradable code (the subscription is stale), else 0.
    int FillVisibleCodes(std::vector<int>& codes) const;
    void ResetCellSize();
    void UpdateVolumeBoxes();
    [[nodiscard]] RowsRequest GetRowsRequest() const;

    void SetSort(int sortField, bool ascending);
    [[nodiscard]] int GetSortField() const { return m_sortField; }
    [[nodiscard]] bool IsAscending() const { return m_ascending; }
    // The tiles of the pool (at most a screenful) and the products of the page.
    [[nodiscard]] int GetCellCount() const { return static_cast<int>(m_active.size()); }
    [[nodiscard]] int GetProductCount() const { return m_productCount; }
    [[nodiscard]] int GetSpareCount() const { return static_cast<int>(m_spare.size()); }
    [[nodiscard]] CTradeCell* GetCell(int index) const;
    [[nodiscard]] CTradeCell* GetSelectedCell() const;
    [[nodiscard]] int GetSelectedCode() const;
    // The code of the first row the tiles were filled from; 0 when there is none.
    [[nodiscard]] int GetFirstRowCode() const;
    [[nodiscard]] CTradeVirtualWnd& GetHost() { return m_host; }
    // Where the tiles' trade buttons send their requests (null: the trading session).
    void SetTradeActions(pxr9::tradetiles::ITileTradeActions* actions);

    // How often the tiles were repainted for quote notices (each burst counts once).
    [[nodiscard]] int GetRepaintPasses() const { return m_repaintPasses; }

    // The last request of the depth windows (shared by all of them).
    [[nodiscard]] static int GetLastRequestId() { return s_fetch.GetRequestId(); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override {}
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    LRESULT OnDataUpdate(WPARAM kind, LPARAM lParam);
    void RegisterWithStores();
    void UnregisterFromStores();
    // A tile without a row shows nothing (not even the product it held).
    void EmptyCell(CTradeCell& cell);
    void PrepareCell(CTradeCell& cell);
    void RebuildHostTiles();
    // Repaints every tile whole (the theme or the colour convention changed).
    void RepaintTiles();
    // After a burst of quotes: the tiles take their skins again.
    void RefreshTilesAfterQuotes();
    // The tiles that fit the host's client area, with a row to spare.
    [[nodiscard]] int PoolCapacity() const;

    pxr9::quotes::ReportCategory m_page;
    std::vector<std::unique_ptr<CTradeCell>> m_active;
    std::deque<std::unique_ptr<CTradeCell>> m_spare;
    CTradeVirtualWnd m_host;
    std::unique_ptr<MarketItemList> m_rows;
    int m_productCount = 0;
    bool m_repaintPending = false;
    int m_repaintPasses = 0;
    int m_sortField = 0;
    bool m_ascending = true;
    pxr9::tradetiles::ITileTradeActions* m_actions = nullptr;

    static CPageRowsFetch s_fetch;
};
