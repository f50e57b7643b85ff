/*
 * Shows a page of products through a pool of about a screenful of tiles. SetCellCount sizes the
 * pool and must run before UpdateRptMarketData, which fetches rows from the host's first visible
 * product on and feeds them to the tiles in order. Store changes arrive as WM_DATA_NOTIFY, and a
 * burst of quote notices is folded into one posted refresh. m_active and m_spare own the tiles
 * while the host holds plain pointers to the active ones, so a change to the active set has to be
 * passed on to the host.
 */
#include "quotes/DeepReportWnd.h"

#include "foundation/ConfigNotices.h"
#include "foundation/DataBase.h"
#include "foundation/RunLog.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/MarketData.h"
#include "marketdata/ZiXuan.h"
#include "platform/gui/PaintDC.h"
#include "trading/TradeData.h"
#include "quotes/tiles/logic/TileLooks.h"
#include "quotes/tiles/logic/HostLayout.h"
#include "quotes/tiles/logic/TileLayout.h"
#include "foundation/ColorManager.h"
#include "ui/LangPublic.h"

#include <algorithm>

using pxr9::quotes::ReportCategory;
using pxr9::tradetiles::kTileHeight;
using pxr9::tradetiles::kTileWidth;

// The tiles' scroll bar starts this far below the window's top edge.
constexpr int kScrollBarTop = 12;

CPageRowsFetch CDeepReportWnd::s_fetch;

CDeepReportWnd::CDeepReportWnd() : m_rows(std::make_unique<MarketItemList>()) {}

CDeepReportWnd::~CDeepReportWnd()
{
    // The window is destroyed here, while the members still exist and virtual calls still reach
    // this class. Left to the base destructor, OnDestroy of this class would not run and the
    // stores would keep the handle.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CDeepReportWnd::Create(const RECT& rect, CWnd* parent)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kControlId);
}

int CDeepReportWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The handlers are mapped before RegisterWithStores, so a notice sent as soon as the window is
    // registered already finds its handler.
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM kind, LPARAM lParam) { return OnDataUpdate(kind, lParam); });
    MapMessage(WM_UPDATE_VOLUME_BOXES, [this](WPARAM, LPARAM) {
        UpdateVolumeBoxes();
        return LRESULT{0};
    });
    MapMessage(WM_REPAINT_TILES, [this](WPARAM, LPARAM) {
        RefreshTilesAfterQuotes();
        return LRESULT{0};
    });
    RegisterWithStores();
    if (!m_host.Create(CRect(0, 0, 100, 100), this))
        return -1;
    m_host.m_tileWidth = kTileWidth;
    m_host.m_tileHeight = kTileHeight;
    m_host.m_scrollBarTop = kScrollBarTop;
    // The board hears of range changes and double clicks, and asks the feed again after a quiet
    // second.
    m_host.m_notifyWnd = GetParent();
    m_host.m_idleRefresh = true;
    // Posted rather than called, so the first full repaint waits until creation has finished.
    PostMessage(WM_DATA_NOTIFY, DN_CONFIG_16, 0);
    SetTimer(kRefreshTimer, kRefreshMs, nullptr);
    return 0;
}

// Each store added here has its counterpart in UnregisterFromStores. Keep the two in step: a store
// left out there would go on notifying a handle that no longer belongs to this window.
void CDeepReportWnd::RegisterWithStores()
{
    CData& hub = *CData::GetInstance();
    CDeepReportData::GetInstance()->AddWnd(m_hWnd);
    hub.GetMarketData().AddWnd(m_hWnd);
    hub.AddWnd(m_hWnd);
    hub.GetZiXuan().AddWnd(m_hWnd);
    CLangPublic::GetInstance()->AddWnd(m_hWnd);
    pxr9::foundation::ConfigChanges().AddWnd(m_hWnd);
    CTradeData::GetInstance()->AddWnd(m_hWnd);
}

void CDeepReportWnd::UnregisterFromStores()
{
    CData& hub = *CData::GetInstance();
    CDeepReportData::GetInstance()->RemoveWnd(m_hWnd);
    hub.GetMarketData().RemoveWnd(m_hWnd);
    hub.RemoveWnd(m_hWnd);
    hub.GetZiXuan().RemoveWnd(m_hWnd);
    CLangPublic::GetInstance()->RemoveWnd(m_hWnd);
    pxr9::foundation::ConfigChanges().RemoveWnd(m_hWnd);
    CTradeData::RemoveWndIfAlive(m_hWnd);
}

void CDeepReportWnd::OnDestroy()
{
    KillTimer(kRefreshTimer);
    UnregisterFromStores();
    // The host's list holds plain pointers into m_active and m_spare, so it is emptied before the
    // tiles they own are deleted.
    m_host.m_tiles.clear();
    m_active.clear();
    m_spare.clear();
    CWnd::OnDestroy();
}

void CDeepReportWnd::SetTradeActions(pxr9::tradetiles::ITileTradeActions* actions)
{
    m_actions = actions;
    for (const auto& cell : m_active)
        cell->SetTradeActions(actions);
    // Spare tiles need the new target too: SetCellCount sets it only on tiles it creates, not on
    // those it takes back from the spare list.
    for (const auto& cell : m_spare)
        cell->SetTradeActions(actions);
}

// Resets a tile for the current page, both when the pool is rebuilt and when EmptyCell has dropped
// its product. The list id comes from m_page, so m_page must already name the new page.
void CDeepReportWnd::PrepareCell(CTradeCell& cell)
{
    cell.SetListId(m_page.pageId);
    cell.Clear();
    cell.EnableTradeButtons(TRUE);
    cell.RefreshProduct();
    cell.UpdateButtonSkin(pxr9::tradetiles::TileSide::Sell);
    cell.UpdateButtonSkin(pxr9::tradetiles::TileSide::Buy);
    cell.Invalidate(FALSE);
}

void CDeepReportWnd::EmptyCell(CTradeCell& cell)
{
    cell.Empty();
    PrepareCell(cell);
}

// Mirrors m_active into the host in the same order. It has to follow every change to the active
// set, or the host would go on using retired tiles or miss new ones.
void CDeepReportWnd::RebuildHostTiles()
{
    m_host.m_tiles.clear();
    for (const auto& cell : m_active)
        m_host.m_tiles.push_back(cell.get());
}

int CDeepReportWnd::PoolCapacity() const
{
    CRect client;
    m_host.GetClientRect(&client);
    const pxr9::tradetiles::HostGrid grid =
        pxr9::tradetiles::ComputeHostGrid(client, false, kTileWidth, kTileHeight, m_productCount);
    // The quotient counts whole rows and the 2 covers a row cut off at either edge. With a row
    // pitch of 100 and a height of 250 that is 250 / 100 + 2 = 4 rows, so 3 columns give a pool of
    // 12 tiles.
    const int rowsOnScreen = client.Height() / (kTileHeight + pxr9::tradetiles::kTileGap) + 2;
    return std::max(grid.columns, 1) * rowsOnScreen;
}

void CDeepReportWnd::SetCellCount(int n)
{
    if (n < 0 || m_hWnd == nullptr)
        return;
    m_host.m_tileWidth = kTileWidth;
    m_host.m_tileHeight = kTileHeight;
    // Set before PoolCapacity is called, because the grid it computes depends on the product
    // count.
    m_productCount = n;
    m_host.m_productCount = n;
    // Tile k shows product first-visible + k, so the pool needs no more tiles than the slots on
    // screen, however long the page (a page of 1,000 products keeps a screenful of tiles).
    const int wanted = std::min(n, PoolCapacity());
    // Surplus tiles leave from the end, so the tiles that stay keep their index. They are hidden
    // but not destroyed, and moving the unique_ptr leaves the tile at the same address.
    while (static_cast<int>(m_active.size()) > wanted) {
        m_active.back()->SetVisible(FALSE, TRUE);
        m_spare.push_back(std::move(m_active.back()));
        m_active.pop_back();
    }
    while (static_cast<int>(m_active.size()) < wanted) {
        // The tile that has been spare longest comes back first. Its old content does not matter,
        // since PrepareCell resets every active tile below.
        if (!m_spare.empty()) {
            m_active.push_back(std::move(m_spare.front()));
            m_spare.pop_front();
        } else {
            auto cell = std::make_unique<CTradeCell>();
            cell->Create(&m_host, kTileWidth, kTileHeight);
            cell->SetTradeActions(m_actions);
            m_active.push_back(std::move(cell));
        }
    }
    RebuildHostTiles();
    for (const auto& cell : m_active) {
        PrepareCell(*cell);
        cell->SetVisible(TRUE, FALSE);
    }
    ResetCellSize();
    m_host.RecalcLayout();
    // Posted, so the volume boxes are brought up to date only after the caller has finished, for
    // example after Reload has selected its tile.
    PostMessage(WM_UPDATE_VOLUME_BOXES, 0, 0);
}

void CDeepReportWnd::Reload(int n, const std::optional<ReportCategory>& page)
{
    // The page is stored before SetCellCount, which passes its id to the tiles. Without a page the
    // previous one stays in force.
    if (page)
        m_page = *page;
    SetCellCount(n);
    SetSort(0, true);
    if (m_host.m_tiles.empty())
        return;
    m_host.SelectCell(0);
}

void CDeepReportWnd::SetSort(int sortField, bool ascending)
{
    m_sortField = sortField;
    m_ascending = ascending;
}

// Sets the tile size on the host and on each active tile, then lays out last so that the positions
// are worked out from the new size.
void CDeepReportWnd::ResetCellSize()
{
    m_host.m_tileWidth = kTileWidth;
    m_host.m_tileHeight = kTileHeight;
    for (const auto& cell : m_active) {
        cell->OnSize(kTileWidth, kTileHeight);
        cell->ApplyTradeSettings();
    }
    m_host.RecalcLayout();
}

void CDeepReportWnd::UpdateVolumeBoxes()
{
    for (const auto& cell : m_active)
        cell->ShowVolumeCombo();
}

void CDeepReportWnd::RefreshTilesAfterQuotes()
{
    // Cleared before the tiles are touched, so a notice raised during the refresh posts another
    // one instead of being lost.
    m_repaintPending = false;
    ++m_repaintPasses;
    // The tiles repainted what their quotes changed; only a button whose skin changed repaints.
    for (const auto& cell : m_active)
        cell->RefreshButtonSkins();
}

void CDeepReportWnd::RepaintTiles()
{
    // A full repaint also covers the quote changes still waiting, so the flag is cleared here too
    // and the pass is counted. A WM_REPAINT_TILES already in the queue still runs afterwards.
    m_repaintPending = false;
    ++m_repaintPasses;
    for (const auto& cell : m_active) {
        cell->InvalidateTitle();
        cell->UpdateButtonSkin(pxr9::tradetiles::TileSide::Sell);
        cell->UpdateButtonSkin(pxr9::tradetiles::TileSide::Buy);
        cell->Invalidate(FALSE);
    }
    m_host.Invalidate(FALSE);
}

CDeepReportWnd::RowsRequest CDeepReportWnd::GetRowsRequest() const
{
    const int first = m_host.GetFirstVisible();
    // Both ends are inclusive: first 6 and last 17 make 12 rows. When the host reports no usable
    // range, the default request stands in: from row 0, the maximum row count, field 0, ascending.
    const int count = m_host.GetLastVisible() - first + 1;
    if (first < 0 || count < 1)
        return RowsRequest{};
    // The direction is coded as 1 for ascending and 2 for descending.
    return RowsRequest{first, count, m_sortField, m_ascending ? 1 : 2};
}

int CDeepReportWnd::UpdateRptMarketData(const ReportCategory& page, bool active)
{
    WriteRunLog(5, L"CDeepReportWnd::UpdateRptMarketData(). Active:%d", active ? 1 : 0);
    if (m_hWnd == nullptr)
        return 0;
    m_page = page;
    // Only the first row, sort field and direction are taken from the request. The number of rows
    // comes from the pool, which can be larger than the visible range.
    const RowsRequest request = GetRowsRequest();
    // Only the tradable products from the first one on screen, one for each tile: the store reads
    // no more rows of the page than the tiles show.
    const CMarketData::PageWindow window{IsTradableCode, request.firstRow, static_cast<int>(m_active.size())};
    s_fetch.FetchWindow(page, request.sortField, request.direction, window, *m_rows, active);

    std::size_t cellIndex = 0;
    // Rows and tiles advance together, and a row without a quote uses up a tile as well, so tile k
    // always belongs to row k. The loop stops at whichever runs out first.
    for (int index = 0; index < m_rows->nCount && cellIndex < m_active.size(); ++index) {
        const MarketItem& item = m_rows->rows[static_cast<std::size_t>(index)];
        CTradeCell& cell = *m_active[cellIndex++];
        if (item.nValid != 0) {
            // The tile repaints what the quote changed.
            cell.OnMessage(CTradeCell::kQuoteMessage, reinterpret_cast<WPARAM>(&item), 0);
        } else {
            // A product without a quote yet: the tile names it and shows dashes.
            EmptyCell(cell);
            // Only the id, code and name are copied, leaving the other fields at their defaults.
            // The item lives until the end of this branch, so the tile must not keep the pointer
            // it is given.
            MarketItem bare;
            bare.nCodeId = item.nCodeId;
            bare.strCode = item.strCode;
            bare.strDisplayName = item.strDisplayName;
            cell.OnMessage(CTradeCell::kQuoteMessage, reinterpret_cast<WPARAM>(&bare), 0);
            cell.Invalidate(FALSE);
        }
    }
    // Tiles left over after the last row are emptied. Otherwise they would go on showing products
    // from the previous fetch.
    for (; cellIndex < m_active.size(); ++cellIndex)
        EmptyCell(*m_active[cellIndex]);
    return 1;
}

void CDeepReportWnd::CancelRequest()
{
    s_fetch.Cancel();
}

int CDeepReportWnd::FillVisibleCodes(std::vector<int>& codes) const
{
    codes.clear();
    int shown = 0;
    for (const auto& cell : m_active) {
        if (!cell->IsShownFlag())
            continue;
        // Counted before the limit and the code are checked, because the result compares the codes
        // found with all tiles shown.
        ++shown;
        if (static_cast<int>(codes.size()) >= kMaxSubscribedCodes)
            continue;
        const int code = cell->GetCodeId();
        if (IsTradableCode(code) && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    // A code shown twice is listed once and so also gives -1: 10 shown tiles with 9 distinct
    // tradable codes return -1. With 200 shown and 128 codes collected, both sides are 128 and the
    // result is 0. The list is filled in either case.
    return static_cast<int>(codes.size()) == std::min(shown, kMaxSubscribedCodes) ? 0 : -1;
}

CTradeCell* CDeepReportWnd::GetCell(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_active.size()))
        return nullptr;
    return m_active[static_cast<std::size_t>(index)].get();
}

CTradeCell* CDeepReportWnd::GetSelectedCell() const
{
    // A selected index outside the pool comes back from GetCell as null, so callers have to check
    // the result.
    return GetCell(m_host.GetSelectedIndex());
}

int CDeepReportWnd::GetSelectedCode() const
{
    const CTradeCell* cell = GetSelectedCell();
    return cell != nullptr ? cell->GetCodeId() : 0;
}

int CDeepReportWnd::GetFirstRowCode() const
{
    return m_rows->nCount > 0 ? m_rows->rows.front().nCodeId : 0;
}

LRESULT CDeepReportWnd::OnDataUpdate(WPARAM kind, LPARAM lParam)
{
    switch (static_cast<int>(kind)) {
    case DN_MARKET: // one notice per changed code: one repaint serves the whole burst
    case DN_ALL:    // too many codes changed to name them: the same repaint
        // Only the first notice of a burst posts a message: 40 notices before the queue is served
        // cause one refresh. RefreshTilesAfterQuotes opens the gate again.
        if (!m_repaintPending) {
            m_repaintPending = true;
            PostMessage(WM_REPAINT_TILES, 0, 0);
        }
        break;
    case DN_CONFIG_16:
        RepaintTiles();
        break;
    case DN_ZIXUAN_CODES:
        for (const auto& cell : m_active)
            cell->OnMessage(WM_DATA_NOTIFY, kind, lParam);
        break;
    case DN_LANGUAGE_CHANGED:
        for (CTradeCell* cell : m_host.m_tiles) {
            cell->ApplyLanguageFonts();
            cell->Invalidate(FALSE);
        }
        m_host.Invalidate(FALSE);
        break;
    case DN_TRADE_SYMBOLS:
        ResetCellSize();
        PostMessage(WM_UPDATE_VOLUME_BOXES, 0, 0);
        break;
    case TDN_SYMBOL_UPDATE:
        for (const auto& cell : m_active) {
            cell->EnableTradeButtons(TRUE);
            cell->RefreshProduct();
        }
        // A second pass, so every tile has its product renewed before the first volume is
        // refreshed. Hidden tiles, tiles without a code and those in trade mode 0 are left out.
        for (const auto& cell : m_active) {
            if (cell->IsVisible() && cell->GetCodeId() != 0 && cell->GetTradeMode() != 0)
                cell->RefreshVolume();
        }
        break;
    default:
        break;
    }
    return 1;
}

void CDeepReportWnd::OnPaint()
{
    // This is the only background painting, as OnEraseBkgnd does nothing. WS_CLIPCHILDREN keeps
    // the fill off the host, which avoids flicker.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client,
                     pxr9::tradetiles::TileColoursOf(CColorManager::GetInstance()->IsLightTheme()).hostBackground);
}

void CDeepReportWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_host.GetSafeHwnd() == nullptr)
        return;
    // The host is moved first because PoolCapacity measures its client area. The pool is then
    // rebuilt only if the tile count changes: 5 products in a pool with room for 12 stay at 5
    // tiles, so a resize does not reset them.
    m_host.MoveWindow(0, 0, cx, cy);
    m_host.ShowWindow(SW_SHOW);
    // More room may need more tiles.
    if (std::min(m_productCount, PoolCapacity()) != GetCellCount())
        SetCellCount(m_productCount);
    Invalidate(FALSE);
}

void CDeepReportWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRefreshTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // Every two seconds the active tiles catch up on skins still pending and on their closed
    // state, with no store notice needed.
    for (const auto& cell : m_active) {
        cell->ApplyPendingSkins();
        cell->RefreshClosedState();
    }
}

BOOL CDeepReportWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == CTradeVirtualWnd::kControlId && header->code == NM_RCLICK) {
        if (CWnd* parent = GetParent(); parent != nullptr) {
            // The right click is passed on under this window's own handle and id, so the parent
            // sees it as coming from the tile view. The header is on the stack, which is why it
            // must be sent and not posted.
            NMHDR forwarded{m_hWnd, kControlId, NM_RCLICK};
            parent->SendMessage(WM_NOTIFY, kControlId, reinterpret_cast<LPARAM>(&forwarded));
        }
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}
