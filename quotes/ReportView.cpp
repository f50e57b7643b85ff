#include "quotes/ReportView.h"

#include "quotes/BoardPages.h"
#include "quotes/DlgKeyAngel.h"

#include "quotes/logic/OptionalColumns.h"
#include "quotes/logic/StockPublic.h"

#include "foundation/ClientConfig.h"
#include "foundation/ConfigNotices.h"
#include "foundation/RunLog.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/BuySellData.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/Data.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/FenLei.h"
#include "marketdata/MarketData.h"
#include "marketdata/State.h"
#include "marketdata/ZiXuan.h"
#include "platform/core/Clock.h"
#include "platform/core/CoalescedPost.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/VirtualKeys.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"
#include "marketdata/QuoteArrivals.h"
#include "ui/ShellServices.h"

#include <algorithm>

using namespace pxr9::quotes;

namespace {

// The user setting that records that the company's default codes filled the watch list.
constexpr const wchar_t* kWatchListSection = L"ZiXuan";
constexpr const wchar_t* kDefaultCodesFilledKey = L"DefaultCodesFilled";

constexpr UINT kDefaultBlockText = 11985;
// The default watch-list block under its own name.
constexpr UINT kWatchListBlockText = 13764;
constexpr UINT kBlockFullText = 23412;
constexpr UINT kBlockFullAdviceText = 23420;
// The watch list's own limit of codes per block.
constexpr int kWatchListBlockLimit = 50;
constexpr int kTabRepeatMs = 300;
constexpr int kMaxRequestRows = 1024;

// The code the quote boards last showed in the other panes of the page (shared by every board).
int g_lastSyncedCode = 0;

} // namespace

int CReportView::s_lastCategoryKey = 0;

CReportView::CReportView() : m_lastReRequestMs(pxr9::core::NowMs()), m_lastTabSwitchMs(pxr9::core::NowMs())
{
    MapCommand(kCmdMainEditColumns, [this] { EditColumns(); });
}

CReportView::~CReportView()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CReportView::Create(const RECT& rect, CWnd* parent, UINT id)
{
    if (parent != nullptr)
        return CWnd::Create(nullptr, nullptr, WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, rect, parent, id);
    return CreateEx(0, nullptr, L"PXR9 Quotes", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect, nullptr, 0);
}

bool CReportView::HasPage() const
{
    return m_pageWnd.GetSafeHwnd() != nullptr && m_pageWnd.GetCurPage().pageId != -1;
}

ReportCategory CReportView::GetCurrentCategory() const
{
    if (m_pageWnd.GetSafeHwnd() == nullptr)
        return {};
    const PageInfo page = m_pageWnd.GetCurPage();
    return {page.caption, page.spare, page.pageId};
}

int CReportView::GetCategoryKey() const
{
    if (m_pageWnd.GetSafeHwnd() == nullptr)
        return 0;
    return m_pageWnd.GetCurPage().pageId & 0xFFFFFF;
}

int CReportView::FirstRowCode()
{
    const CGridCtrl& grid = *m_gridManager.GetGrid();
    if (grid.GetRowCount() <= grid.GetFixedRowCount())
        return 0;
    return static_cast<int>(grid.GetItemData(grid.GetFixedRowCount(), 0));
}

int CReportView::GetSelectedSymbol()
{
    if (!m_showGrid)
        return m_deepReport.GetSelectedCode();
    const MarketItem* item = m_gridManager.GetFocusedItem();
    return item != nullptr ? item->nCodeId : 0;
}

ReportColumnList& CReportView::GetQuoteColumns()
{
    return CStockPublic::GetInstance()->GetColumnList(GetCategoryKey());
}

int CReportView::GetPageCodeCount(const ReportCategory& page) const
{
    CData& hub = *CData::GetInstance();
    if (page.pageId == kWatchListKey)
        return hub.GetZiXuan().GetCodeCount(page.name);
    return hub.GetFenLei().GetCodeCount(page.pageId & 0xFFFFFF);
}

int CReportView::GetPageTradableCount(const ReportCategory& page) const
{
    CData& hub = *CData::GetInstance();
    if (page.pageId == kWatchListKey)
        return hub.GetZiXuan().GetTradableCount(page.name);
    return hub.GetFenLei().GetVisibleCodeCount(page.pageId & 0xFFFFFF);
}

// --- Creation and layout -------------------------------------------------------------------------

int CReportView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_gridManager.Create(this))
        return -1;
    RegisterWithStores();
    m_gridManager.ApplyColors();
    if (!m_pageWnd.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, kPageStripHeight), this))
        return -1;
    if (!m_deepReport.Create(CRect(0, 0, 0, 0), this))
        return -1;
    m_deepReport.ShowWindow(SW_HIDE);
    if (!m_dragWnd.Create(this))
        return -1;
    if (!m_horzBar.Create(SBS_HORZ, CRect(0, 0, 0, 0), this, kHorzBarId))
        return -1;
    m_horzBar.SetScrollRange(0, kHorzBarRange, FALSE);
    m_horzBar.ShowWindow(SW_HIDE);
    m_dragWnd.m_pHandler = this;
    m_dragWnd.AddEntry([this](CWnd* window) { return m_host != nullptr && m_host->IsChartPage(*window); });
    m_gridManager.GetGrid()->SetDragTracker(this);
    m_deepReport.GetHost().m_dragHandler = this;
    MapMessage(WM_TRADECELL_ACTION, [this](WPARAM wParam, LPARAM lParam) { return OnTradeCellAction(wParam, lParam); });

    MapMessage(WM_DATA_NOTIFY, [this](WPARAM kind, LPARAM lParam) { return OnDataUpdate(kind, lParam); });
    MapMessage(WM_PAGEWND_SELECT, [this](WPARAM, LPARAM) {
        OnShowTypeInner(true);
        return LRESULT{0};
    });
    MapMessage(WM_REPORT_REFRESH, [this](WPARAM wParam, LPARAM) { return OnReportRefresh(wParam); });
    MapMessage(WM_REPORT_REREAD, [this](WPARAM, LPARAM) {
        // The read serves the single-code notices that came before it as well.
        m_refreshPending = false;
        RequestMarketData(false);
        CheckSubscription();
        return LRESULT{0};
    });
    MapMessage(WM_GRID_PAGED_RESIZE, [this](WPARAM, LPARAM) {
        m_gridManager.SyncRowCount();
        return LRESULT{0};
    });
    MapMessage(WM_GRID_ROWS_REQUEST, [this](WPARAM wParam, LPARAM) {
        if (wParam != 0)
            OnRowsRequest(*reinterpret_cast<const CGridCtrl::GridRowsRequest*>(wParam));
        return LRESULT{0};
    });
    MapMessage(WM_GRID_COLUMN_RESIZED, [this](WPARAM column, LPARAM) {
        OnColumnResized(static_cast<int>(column));
        return LRESULT{0};
    });
    MapMessage(WM_GRID_ROW_DRAGGED, [this](WPARAM source, LPARAM target) {
        OnRowDragged(static_cast<int>(source), static_cast<int>(target));
        return LRESULT{0};
    });
    MapMessage(WM_GRID_COLUMNS_MOVED, [this](WPARAM, LPARAM) {
        OnColumnsMoved();
        return LRESULT{0};
    });
    MapMessage(WM_GRID_HSCROLL_INFO, [this](WPARAM info, LPARAM) {
        if (info != 0)
            OnGridHorzScrollInfo(*reinterpret_cast<const SCROLLINFO*>(info));
        return LRESULT{0};
    });

    RecalcLayout();
    BuildPages();
    SetTimer(kRefreshTimer, kRefreshPeriodMs, nullptr);
    return 0;
}

void CReportView::RegisterWithStores()
{
    CData& hub = *CData::GetInstance();
    hub.AddWnd(m_hWnd);
    hub.GetMarketData().AddWnd(m_hWnd);
    hub.GetZiXuan().AddWnd(m_hWnd);
    hub.GetBuySellData().AddWnd(m_hWnd);
    hub.GetDict().AddWnd(m_hWnd);
    pxr9::foundation::ConfigChanges().AddWnd(m_hWnd);
    CState::GetInstance()->AddWnd(m_hWnd);
    CLangPublic::GetInstance()->AddWnd(m_hWnd);
    CTradeData::GetInstance()->AddWnd(m_hWnd);
    // The only store that tells of changed trade symbols, trade times and trade settings.
    CDeepReportData::GetInstance()->AddWnd(m_hWnd);
}

void CReportView::UnregisterFromStores()
{
    CData& hub = *CData::GetInstance();
    hub.RemoveWnd(m_hWnd);
    hub.GetMarketData().RemoveWnd(m_hWnd);
    hub.GetZiXuan().RemoveWnd(m_hWnd);
    hub.GetBuySellData().RemoveWnd(m_hWnd);
    hub.GetDict().RemoveWnd(m_hWnd);
    pxr9::foundation::ConfigChanges().RemoveWnd(m_hWnd);
    CState::GetInstance()->RemoveWnd(m_hWnd);
    CLangPublic::GetInstance()->RemoveWnd(m_hWnd);
    CTradeData::RemoveWndIfAlive(m_hWnd);
    CDeepReportData::GetInstance()->RemoveWnd(m_hWnd);
}

void CReportView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CReportView::RecalcLayout()
{
    if (m_pageWnd.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 1);
    const int width = client.Width();
    m_pageWnd.MoveWindow(client.left, client.bottom - kPageStripHeight, width, kPageStripHeight);
    const int top = client.top + (m_topOffset ? kTopOffset : 0);
    const int pagesTop = client.bottom - kPageStripHeight;
    CGridCtrl* grid = m_gridManager.GetGrid();
    const bool hasGrid = grid != nullptr && grid->GetSafeHwnd() != nullptr;
    // The columns fit the grid's new width first (a board read back from a page is made small
    // first); only then is it known whether they are still wider than the board.
    if (hasGrid)
        grid->MoveWindow(client.left, top, width, std::max(pagesTop - top, 0));
    FitColumns();
    int columnsWidth = 0;
    for (const ReportColumn& column : ShownColumns())
        columnsWidth += column.width;
    // The quote grid's columns wider than the board: the scroll bar takes a strip above the pages.
    const bool columnsOverflow = columnsWidth > width;
    const int barHeight = columnsOverflow && m_showGrid ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    const int contentBottom = pagesTop - barHeight;
    if (m_horzBar.GetSafeHwnd() != nullptr) {
        if (barHeight > 0) {
            m_horzBar.MoveWindow(client.left, contentBottom, width, barHeight);
            m_horzBar.ShowWindow(SW_SHOW);
        } else if (m_horzBar.IsWindowVisible()) {
            // Every column fits again: none may stay hidden to the left.
            m_horzBar.ShowWindow(SW_HIDE);
            m_horzBar.SetScrollPos(0);
            ApplyHorzOffset(0);
        }
    }
    if (hasGrid && barHeight > 0)
        grid->MoveWindow(client.left, top, width, std::max(contentBottom - top, 0));
    if (m_deepReport.GetSafeHwnd() != nullptr) {
        m_deepReport.MoveWindow(client.left, top, width, std::max(client.bottom - top - kPageStripHeight, 0));
        m_deepReport.ShowWindow(m_showGrid ? SW_HIDE : SW_SHOW);
    }
}

void CReportView::OnGridHorzScrollInfo(const SCROLLINFO& info)
{
    if (m_horzBar.GetSafeHwnd() == nullptr)
        return;
    SCROLLINFO range = info;
    range.fMask &= ~static_cast<UINT>(SIF_POS);
    m_horzBar.SetScrollInfo(&range);
    m_horzBar.EnableWindow(TRUE);
    m_horzBar.SetScrollPos(m_horzBar.GetScrollPos());
    ApplyHorzOffset(m_horzBar.GetScrollPos());
}

void CReportView::ApplyHorzOffset(int position)
{
    CGridCtrl* grid = m_gridManager.GetGrid();
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr || grid->GetOwnerHorzOffset() == position)
        return;
    grid->SetOwnerHorzOffset(position);
    grid->Invalidate();
}

void CReportView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == &m_horzBar) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        m_horzBar.GetScrollInfo(&info);
        const int page = static_cast<int>(info.nPage);
        int position = info.nPos;
        switch (nSBCode) {
        case SB_LINELEFT:
        case SB_LINERIGHT:
        case SB_PAGELEFT:
        case SB_PAGERIGHT: {
            // A line is 50 pixels, a page the bar's page; never beyond either end of the range.
            const int step = nSBCode == SB_LINELEFT || nSBCode == SB_LINERIGHT ? kHorzLineStep : page;
            const bool right = nSBCode == SB_LINERIGHT || nSBCode == SB_PAGERIGHT;
            position = std::clamp(position + (right ? step : -step), info.nMin, info.nMax);
            break;
        }
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = info.nTrackPos;
            break;
        default:
            break;
        }
        if (position != info.nPos) {
            m_horzBar.SetScrollPos(position);
            ApplyHorzOffset(m_horzBar.GetScrollPos());
        }
    }
    CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CReportView::ShowDeepReport(int showGrid)
{
    if (!HasPage())
        return;
    m_showGrid = showGrid != 0;
    RecalcLayout();
    if (CGridCtrl* grid = m_gridManager.GetGrid(); grid != nullptr && grid->GetSafeHwnd() != nullptr)
        grid->ShowWindow(m_showGrid ? SW_SHOW : SW_HIDE);
    if (m_showGrid)
        m_gridManager.ResetGridTitle(ShownColumns());
    RequestPage(nullptr, 1);
}

ReportColumnList CReportView::ShownColumns()
{
    // The stored list keeps the default widths or the trader's own; only what the grid shows grows
    // to fill it, so a board made narrower again fits back. A list at least as wide as the grid
    // shows as it is, and the horizontal scroll bar shows the rest.
    ReportColumnList columns = GetQuoteColumns();
    const CGridCtrl* grid = m_gridManager.GetGrid();
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr)
        return columns;
    CRect client;
    grid->GetClientRect(&client);
    int sum = 0;
    for (const ReportColumn& column : columns)
        sum += column.width;
    if (sum < client.Width())
        CStockPublic::FitColumnWidths(columns, client.Width());
    return columns;
}

void CReportView::FitColumns()
{
    if (const CGridCtrl* grid = m_gridManager.GetGrid(); grid != nullptr && grid->GetSafeHwnd() != nullptr)
        m_gridManager.ApplyColumnWidths(ShownColumns());
}

void CReportView::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    Invalidate();
    if (CGridCtrl* grid = m_gridManager.GetGrid(); grid != nullptr && grid->GetSafeHwnd() != nullptr)
        grid->SetFocus();
}

// --- Pages ---------------------------------------------------------------------------------------

void CReportView::BuildPages()
{
    m_pageWnd.RemoveAllPages();
    for (const auto& [position, page] : pxr9::quotes::ListBoardPages())
        m_pageWnd.AddPage(position, page.caption, page.pageId);
    FillDefaultBlock();
    m_pageWnd.Invalidate();
}

void CReportView::FillDefaultBlock()
{
    // Once per user: a watch list the user emptied stays empty.
    if (ReadUserSettingInt(kWatchListSection, kDefaultCodesFilledKey, 0) != 0)
        return;
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    // Only the blocks restored from the user's store are filled: before they are (a login whose
    // symbol list came first) the codes could not be kept, and the restore would empty the block.
    if (!watchList.IsRestoredFromOpenStore())
        return;
    const CString block = LoadLangText(kDefaultBlockText);
    if (!watchList.HasBlock(block) || watchList.GetCodeCount(block) > 0)
        return;
    std::vector<UINT> codes;
    CClientConfig::GetInstance()->GetDefaultWatchCodes(codes);
    if (codes.empty())
        return;
    for (const UINT code : codes)
        watchList.AddCode(block, static_cast<int>(code));
    // The mark stops every later fill: it is written only once the store keeps the codes.
    if (watchList.SaveToStore())
        WriteUserSettingInt(kWatchListSection, kDefaultCodesFilledKey, 1);
}

int CReportView::LastShownPagePosition() const
{
    // A new board (after a new login, a new page) starts on the page the last board showed; the
    // first page when there was none or the pages no longer hold it.
    for (const auto& [at, page] : m_pageWnd.GetPageMap()) {
        if (s_lastCategoryKey != 0 && (page.pageId & 0xFFFFFF) == s_lastCategoryKey)
            return at;
    }
    return 0;
}

int CReportView::FirstStartPagePosition()
{
    // A user's first start fills an empty watch list with every symbol the brand shows, as far as
    // the block takes them; the board then opens on the last page when the list has a tradable code.
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    const CString block = LoadLangText(kWatchListBlockText);
    if (watchList.GetCodeCount(block) == 0 && CUserUsageHabit::GetInstance()->GetShowDisclaimer()) {
        const auto brand = static_cast<std::int64_t>(pxr9::marketdata::ClientSettings::CompanyMode());
        for (const int code : CData::GetInstance()->GetDict().GetCodesVisibleTo(brand))
            static_cast<void>(watchList.AddCode(block, code)); // a full block refuses the rest
        watchList.SaveToStore();
    }
    return watchList.GetTradableCount(block) > 0 ? std::max(m_pageWnd.GetPageCount() - 1, 0) : 0;
}

void CReportView::InitReportData()
{
    if (m_pageWnd.GetSafeHwnd() == nullptr)
        return;
    const bool firstStartFill = CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", L"add-zixuan", 0) != 0;
    m_pageWnd.SetCurPage(firstStartFill ? FirstStartPagePosition() : LastShownPagePosition());
    FitColumns();
    m_gridManager.ResetGridTitle(ShownColumns());
    RequestPage(nullptr, 1);
}

void CReportView::OnShowTypeInner(bool fromStrip)
{
    if (!HasPage())
        return;
    const ReportCategory page = GetCurrentCategory();
    WriteRunLog(4, L"--OnShowTypeInner:%d", page.pageId);
    m_gridManager.ResetGridTitle(ShownColumns());
    RequestPage(nullptr, 1);
    FitColumns();
    ScrollToSavedRow();
    if (fromStrip) {
        PageSlot* slot = m_pageWnd.GetPageSlot(m_pageWnd.GetCurPosition());
        if (slot != nullptr) {
            if (slot->saved)
                slot->symbol = GetSelectedSymbol();
            slot->saved = true;
        }
    }
}

void CReportView::UpdateSkin()
{
    if (m_pageWnd.GetSafeHwnd() == nullptr)
        return;
    m_pageWnd.LoadSkinBitmaps();
    m_pageWnd.Invalidate();
    if (m_deepReport.GetHost().GetSafeHwnd() != nullptr)
        m_deepReport.GetHost().UpdateSkins();
    m_gridManager.Repaint();
    // The rows are formatted again from the stored quotes: a new request would grey every tile
    // until the feed answers.
    RequestMarketData(false);
}

void CReportView::ApplyPageKind()
{
    if (!HasPage())
        return;
    const ReportCategory page = GetCurrentCategory();
    CGridCtrl& grid = *m_gridManager.GetGrid();
    const bool watchList = page.pageId == kWatchListKey;
    grid.SetSortField26Allowed(watchList);
    grid.EnableRowDragging(watchList && page.name != CZiXuan::kHeldBlockName);
    m_topOffset = page.pageId == kKeyTopOffsetPage;
    RecalcLayout();
    // Header sorting belongs to every page but the one with the band above its rows.
    grid.SetSortOnClick(!m_topOffset);
}

void CReportView::ApplyPageSort(int sortFieldId, int ascending)
{
    if (CClientConfig::GetInstance()->GetClientIniInt(L"FUNCCTL", L"reportviewsort", 1) == 0)
        return;
    const ReportCategory page = GetCurrentCategory();
    m_pageWnd.SetPageAttr(page.pageId, {page.pageId, sortFieldId, ascending});
    CGridCtrl& grid = *m_gridManager.GetGrid();
    grid.SetSortAscending(ascending != 0);
    grid.SetSortFieldId(sortFieldId);
    m_deepReport.SetSort(sortFieldId, ascending != 0);
}

void CReportView::RequestPage(const CGridCtrl::GridRowsRequest* request, int firstRow)
{
    if (!HasPage())
        return;
    const ReportCategory page = GetCurrentCategory();
    ApplyPageKind();
    CGridCtrl& grid = *m_gridManager.GetGrid();
    grid.ApplyDefaultSort();
    const int length = GetPageTradableCount(page);
    m_gridManager.PrepareRows(length);
    grid.SetFirstRowNumber(firstRow >= 0 && firstRow <= length ? firstRow : 1);
    if (!m_showGrid)
        m_deepReport.Reload(length, page);
    PageAttribute attribute;
    m_pageWnd.GetPageAttr(attribute, page.pageId);
    ApplyPageSort(attribute.firstValue, attribute.secondValue);
    RequestMarketData(true, request);
    UpdateSubscription();
    m_gridManager.RefreshLayout();
}

void CReportView::RequestMarketData(bool active, const CGridCtrl::GridRowsRequest* request)
{
    if (!HasPage())
        return;
    ++m_pageReads;
    pxr9::marketdata::NoteQuotesTaken(m_showGrid ? pxr9::marketdata::QuoteScreen::Board
                                                 : pxr9::marketdata::QuoteScreen::Tiles);
    // Each request goes to the presentation shown, after the other one's request was cancelled.
    if (m_showGrid) {
        CDeepReportWnd::CancelRequest();
        m_gridManager.UpdateMarketDataEx(GetCurrentCategory(), request, active);
    } else {
        m_gridManager.CancelRequest();
        m_deepReport.UpdateRptMarketData(GetCurrentCategory(), active);
    }
}

// A header sort asks for rows: the page keeps the chosen sort, so a later page request (a new
// dictionary, a reconnection) shows the same order.
void CReportView::OnRowsRequest(const CGridCtrl::GridRowsRequest& request)
{
    if (!HasPage())
        return;
    const int pageId = GetCurrentCategory().pageId;
    m_pageWnd.SetPageAttr(pageId, {pageId, request.nSortFieldId, request.nSortDirection == 1 ? 1 : 0});
    RequestMarketData(true, &request);
}

void CReportView::ScrollToSavedRow()
{
    const PageSlot* slot = m_pageWnd.GetPageSlot(m_pageWnd.GetCurPosition());
    if (slot == nullptr)
        return;
    m_gridManager.GetGrid()->ScrollToRow(slot->row);
    // The other panes of the page show the row the board comes back to.
    if (const MarketItem* item = m_gridManager.GetFocusedItem(); item != nullptr && item->nCodeId != 0)
        ShowSymbolInViews(item->nCodeId, 1);
}

int CReportView::ReRequestData()
{
    const std::int64_t now = pxr9::core::NowMs();
    if (now - m_lastReRequestMs < kReRequestIntervalMs)
        return 0;
    m_lastReRequestMs = now;
    RequestMarketData(true);
    return 1;
}

// --- Saved state ---------------------------------------------------------------------------------

std::unique_ptr<ReportLayoutRecord> CReportView::SaveLayout()
{
    auto record = std::make_unique<ReportLayoutRecord>();
    record->pagePosition = m_pageWnd.GetCurPosition();
    record->focusedCode = GetSelectedSymbol();
    CGridCtrl& grid = *m_gridManager.GetGrid();
    if (const CGridCtrl::GridRowsRequest* request = grid.GetVisibleRowsRequest()) {
        record->requestFirstRow = request->nFirstRow;
        record->requestRowCount = request->nRowCount;
        record->requestSortField = request->nSortFieldId;
        record->requestSortDirection = request->nSortDirection;
    }
    record->scrollRow = grid.GetTopLeftNonFixedCell().row;
    record->pageFirstRow = grid.GetFirstRowNumber();
    record->showGrid = m_showGrid ? 1 : 0;
    record->selectedCell = std::max(m_deepReport.GetHost().GetSelectedIndex(), 0);
    return record;
}

bool CReportView::LoadLayout(const void* bytes, std::size_t length)
{
    if (bytes == nullptr)
        return false;
    const std::optional<ReportLayoutRecord> stored = ReadReportLayout(bytes, length);
    if (!stored) {
        WriteRunLog(1, L"CReportView::LoadLayout refused a record of %d bytes", static_cast<int>(length));
        return false;
    }
    if (stored->kind == 0) {
        InitReportData();
        return true;
    }
    if (stored->pagePosition >= 0 && stored->pagePosition < m_pageWnd.GetPageCount())
        m_pageWnd.SetCurPage(stored->pagePosition);
    m_pageWnd.Invalidate();
    FitColumns();
    m_gridManager.ResetGridTitle(ShownColumns());
    if (stored->showGrid == 0 || !m_showGrid) {
        // Showing the stored presentation asks for the page: the saved rows request would be
        // replaced at once.
        m_gridManager.RestoreSort(stored->requestSortField, stored->requestSortDirection);
        ShowDeepReport(stored->showGrid);
    } else {
        CGridCtrl::GridRowsRequest request{stored->requestFirstRow, stored->requestRowCount, stored->requestSortField,
                                           stored->requestSortDirection};
        if (stored->pageFirstRow < 1) {
            request.nFirstRow = 1;
            request.nRowCount = std::min(GetPageCodeCount(GetCurrentCategory()), kMaxRequestRows);
        } else {
            request.nFirstRow = stored->pageFirstRow;
            request.nRowCount = std::max(RowsOnScreen(), 1);
        }
        RequestPage(&request, stored->pageFirstRow);
        m_gridManager.RestoreSort(stored->requestSortField, stored->requestSortDirection);
    }
    if (!m_showGrid) {
        m_deepReport.GetHost().SelectCell(stored->selectedCell);
        return true;
    }
    CGridCtrl& grid = *m_gridManager.GetGrid();
    const int listLength = GetPageTradableCount(GetCurrentCategory());
    grid.SetFirstRowNumber(stored->pageFirstRow >= 0 && stored->pageFirstRow <= listLength ? stored->pageFirstRow : 1);
    if (stored->scrollRow > 0)
        grid.EnsureVisible(std::min(stored->scrollRow, grid.GetRowCount() - 1), 0);
    return true;
}

bool CReportView::CurrentPageHolds(int codeId) const
{
    const ReportCategory page = GetCurrentCategory();
    return page.pageId != -1 && page.pageId != kWatchListKey &&
           CData::GetInstance()->GetFenLei().HasCode(page.pageId & 0xFFFFFF, codeId);
}

void CReportView::LocateSymbol(int codeId)
{
    const bool heldBefore = CurrentPageHolds(codeId);
    LocateSymbolInner(codeId);
    if (!heldBefore && CurrentPageHolds(codeId) && m_gridManager.FindRowByCode(codeId, false) < 0) {
        if (PageSlot* slot = m_pageWnd.GetPageSlot(m_pageWnd.GetCurPosition())) {
            slot->symbol = codeId;
            slot->saved = true;
        }
    }
}

void CReportView::LocateSymbolInner(int codeId)
{
    if (m_pageWnd.GetSafeHwnd() == nullptr || codeId == GetSelectedSymbol())
        return;
    if (CurrentPageHolds(codeId)) {
        const int row = m_gridManager.FindRowByCode(codeId, true);
        if (PageSlot* slot = m_pageWnd.GetPageSlot(m_pageWnd.GetCurPosition()); slot != nullptr && row > 0)
            slot->row = row;
        return;
    }
    const int current = m_pageWnd.GetCurPosition();
    for (int position = 0; position < m_pageWnd.GetPageCount(); ++position) {
        if (position == current)
            continue;
        m_pageWnd.SetCurPage(position);
        if (!CurrentPageHolds(codeId))
            continue;
        OnShowTypeInner();
        const int row = m_gridManager.FindRowByCode(codeId, true);
        if (PageSlot* slot = m_pageWnd.GetPageSlot(position); slot != nullptr && row > 0)
            slot->row = row;
        ScrollToSavedRow();
        return;
    }
    m_pageWnd.SetCurPage(current);
}

// --- Subscription --------------------------------------------------------------------------------

void CReportView::ReleaseSubscription()
{
    if (m_subscribedCodes.empty())
        return;
    CDataInterface::GetInstance()->GetSubscribeSet().Update(-1, false, CSubscribeSet::kNoOwner, m_subscribedCodes);
    m_subscribedCodes.clear();
}

void CReportView::UpdateSubscription()
{
    ReleaseSubscription();
    m_subscriptionStale = (m_showGrid ? m_gridManager.GetShownCodes(m_subscribedCodes)
                                      : m_deepReport.FillVisibleCodes(m_subscribedCodes)) != 0;
    CDataInterface& feed = *CDataInterface::GetInstance();
    feed.GetSubscribeSet().Update(+1, false, CSubscribeSet::kNoOwner, m_subscribedCodes);
    // A scroll that keeps the same codes on screen, or a notice that re-reads the same rows, sends
    // the feed nothing: it already carries exactly these codes.
    feed.SendSubscription(true);
}

int CReportView::RowsOnScreen() const
{
    if (!m_showGrid) {
        std::vector<int> codes;
        static_cast<void>(m_deepReport.FillVisibleCodes(codes));
        return static_cast<int>(codes.size());
    }
    CGridCtrl* grid = const_cast<CGridManager&>(m_gridManager).GetGrid();
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr)
        return 0;
    const CGridCellRange visible = grid->GetVisibleNonFixedCellRange();
    if (!visible.IsValid())
        return 0;
    return std::min(visible.GetMaxRow() - visible.GetMinRow() + 1, CGridManager::kMaxSubscribedCodes);
}

// --- Notifications -------------------------------------------------------------------------------

LRESULT CReportView::OnDataUpdate(WPARAM kind, LPARAM lParam)
{
    if (m_pageWnd.GetSafeHwnd() == nullptr)
        return 0;
    switch (static_cast<int>(kind)) {
    case DN_LANGUAGE_CHANGED:
    case DN_DICT_CHANGED:
    case DN_DICT_APPLIED:
    case DN_TRADE_SYMBOLS:
    case DN_TRADE_RECONNECT:
    case TDN_SYMBOL_UPDATE:
    case DN_CONFIG_CHANGED:
        m_gridManager.ForgetCodeFacts();
        break;
    default:
        break;
    }
    switch (static_cast<int>(kind)) {
    case 3: // the grid's page moved after a vertical scroll
    case DN_ALL:
    case DN_DETAIL_TIMEOUT:
    case DN_MARKET_PAGE_END:
        ScheduleReread();
        break;
    case DN_MARKET: // one notice per changed code: one refresh serves the whole burst
    case DN_BUYSELL:
        NoteCodeChanged(static_cast<int>(lParam));
        break;
    case 4:
        m_refreshPending = true;
        break;
    case DN_ZIXUAN_CODES:
    case DN_ZIXUAN_ORDER:
        OnBlockCodesChanged();
        break;
    case DN_ZIXUAN_BLOCKS:
        OnPageBlocksChanged();
        break;
    case DN_CONFIG_16:
        return 0;
    case DN_CONFIG_CHANGED:
        PostMessage(WM_PAGEWND_SELECT, static_cast<WPARAM>(m_pageWnd.GetCurPosition()), 0);
        break;
    case DN_TRADE_RECONNECT:
    case TDN_SYMBOL_UPDATE:
        RequestMarketData(false);
        WriteRunLog(3, L"CReportView::OnDataUpdate Update Symbol-------wParam = %d", static_cast<int>(kind));
        break;
    case DN_LANGUAGE_CHANGED: {
        const int position = m_pageWnd.GetCurPosition();
        BuildPages();
        // The column captions are language texts too: read them again before the grid shows them.
        CStockPublic::GetInstance()->LoadFieldNames();
        m_gridManager.RefreshCaptions();
        m_pageWnd.SetCurPage(position < m_pageWnd.GetPageCount() ? position : 0);
        RequestMarketData(false);
        break;
    }
    case DN_DICT_CHANGED:
        RequestPage(nullptr, 1);
        break;
    case DN_DICT_APPLIED: {
        const int position = std::max(m_pageWnd.GetCurPosition(), 0);
        BuildPages();
        m_pageWnd.SetCurPage(position < m_pageWnd.GetPageCount() ? position : 0);
        m_refreshPending = true;
        RequestMarketData(false);
        // The other panes of the page start on the new list's first symbol.
        if (const int first = FirstRowCode(); first > 0)
            ShowSymbolInViews(first, 1);
        SetTimer(kDictionaryTimer, kDictionaryDelayMs, nullptr);
        UpdateSubscription();
        break;
    }
    case DN_REQUEST_AGAIN:
        RequestMarketData(true);
        break;
    case DN_TRADE_SYMBOLS:
        OnShowTypeInner();
        m_gridManager.RefreshLayout();
        break;
    default:
        break;
    }
    CheckSubscription();
    return 1;
}

void CReportView::CheckSubscription()
{
    if (m_subscriptionStale || RowsOnScreen() != static_cast<int>(m_subscribedCodes.size()))
        UpdateSubscription();
}

void CReportView::ScheduleReread()
{
    PostCoalescedMessage(m_hWnd, WM_REPORT_REREAD, 0, 0);
}

void CReportView::NoteCodeChanged(int codeId)
{
    // A refresh already due serves this code too: the page's rows need not be looked through again
    // for each of a burst's notices.
    if (m_refreshPending)
        return;
    // The tiles keep their own codes: any code may be theirs.
    if (codeId == 0 || !m_showGrid || m_gridManager.ListsCode(codeId))
        m_refreshPending = true;
}

void CReportView::OnPageBlocksChanged()
{
    const int position = m_pageWnd.GetCurPosition();
    const CString before = m_pageWnd.GetPageText(position);
    BuildPages();
    const int kept = position >= 0 && position < m_pageWnd.GetPageCount() ? position : 0;
    m_pageWnd.SetCurPage(kept);
    if (m_pageWnd.GetPageText(kept) != before)
        PostMessage(WM_PAGEWND_SELECT, static_cast<WPARAM>(kept), 0);
}

void CReportView::OnBlockCodesChanged()
{
    const ReportCategory page = GetCurrentCategory();
    if (page.pageId != kWatchListKey)
        return;
    CGridCtrl& grid = *m_gridManager.GetGrid();
    grid.SetTotalRowCount(GetPageTradableCount(page));
    m_gridManager.SyncRowCount();
    m_pageWnd.Invalidate();
    if (!m_showGrid) {
        m_deepReport.Reload(GetPageTradableCount(page), page);
        m_deepReport.SendMessage(WM_DATA_NOTIFY, DN_CONFIG_16, 0);
    }
    // After the tiles' reload, which starts them unsorted, as a page change does.
    PageAttribute attribute;
    m_pageWnd.GetPageAttr(attribute, page.pageId);
    ApplyPageSort(attribute.firstValue, attribute.secondValue);
    RequestMarketData(true);
    UpdateSubscription();
}

LRESULT CReportView::OnTradeCellAction(WPARAM wParam, LPARAM lParam)
{
    if (!HasPage())
        return 0;
    if (wParam == 0 || wParam == 2) {
        const auto* cell = reinterpret_cast<CTradeCell* const*>(lParam);
        if (cell == nullptr)
            return 0;
        if (*cell != nullptr && (*cell)->GetCodeId() != 0)
            OpenChartPage(0, true);
        return 1;
    }
    if (wParam == 1) {
        // The tiles moved to other products: show their rows at once from the store, subscribe
        // the codes now on screen, and after a quiet second ask the feed again.
        RequestMarketData(lParam == 1);
        UpdateSubscription();
    }
    return 1;
}

LRESULT CReportView::OnReportRefresh(WPARAM wParam)
{
    if (wParam == 1)
        OnShowTypeInner();
    else if (wParam == 2)
        ReselectSavedCode();
    return 0;
}

// The rows of a batch came in under a focus row that had none: the code the page saved goes back
// under the focus when the page still lists it (a new sort may have moved it to another row).
void CReportView::ReselectSavedCode()
{
    PageSlot* slot = m_pageWnd.GetPageSlot(m_pageWnd.GetCurPosition());
    if (slot == nullptr || !m_showGrid)
        return;
    const int saved = slot->symbol;
    const int focused = GetSelectedSymbol();
    if (saved <= 0) {
        // A page without a saved code gets its first rows: the first row, under the focus, goes to
        // the page's other panes.
        if (slot->row == 1 && focused > 0 && FirstRowCode() == focused)
            ScrollToSavedRow();
        return;
    }
    if (saved == focused || m_gridManager.FindRowByCode(saved, false) < 0)
        return;
    // As LocateSymbol does for a code of the current page (the watch-list page included).
    slot->row = m_gridManager.FindRowByCode(saved, true);
    slot->symbol = GetSelectedSymbol();
    slot->saved = true;
}

void CReportView::OnColumnResized(int /*column*/)
{
    // The trader sized the columns as they show: every shown width is kept, the one dragged with
    // those the board had fitted beside it.
    CGridCtrl& grid = *m_gridManager.GetGrid();
    for (int shown = 0; shown < grid.GetColumnCount(); ++shown) {
        if (const int field = m_gridManager.GetFieldOfColumn(shown); field >= 0)
            CStockPublic::GetInstance()->SetColumnWidth(field, grid.GetColumnWidth(shown), GetCategoryKey());
    }
}

void CReportView::OnColumnsMoved()
{
    CGridCtrl& grid = *m_gridManager.GetGrid();
    ReportColumnList columns;
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        const int field = static_cast<int>(grid.GetItemData(0, column));
        if (field != -1)
            columns.push_back({field, grid.GetColumnWidth(column)});
    }
    CStockPublic::GetInstance()->SetColumns(GetCategoryKey(), columns);
}

void CReportView::OnRowDragged(int sourceRow, int targetRow)
{
    CGridCtrl& grid = *m_gridManager.GetGrid();
    const int fixed = grid.GetFixedRowCount();
    const ReportCategory page = GetCurrentCategory();
    if (sourceRow < fixed || targetRow < fixed || page.pageId != kWatchListKey)
        return;
    // The dragged row's code is read before the block's own order is applied: that sort asks for
    // the rows again and leaves the focus row without a code until they arrive.
    const int code = GetSelectedSymbol();
    if (m_gridManager.GetFieldOfColumn(grid.GetSortColumn()) != kFieldPosition)
        grid.ApplyDefaultSort();
    if (code == 0)
        return;
    const int position = targetRow - fixed + grid.GetFirstRowNumber() - 1;
    CData::GetInstance()->GetZiXuan().MoveCode(page.name, code, position);
}

void CReportView::OnSelectionChanged()
{
    PageSlot* slot = m_pageWnd.GetPageSlot(m_pageWnd.GetCurPosition());
    if (slot == nullptr)
        return;
    const int code = GetSelectedSymbol();
    // The charts of the page follow the row the user moved to; the same code twice (a repaint of
    // the selection, another board on the same code) is not sent again.
    if (code > 0 && code != g_lastSyncedCode) {
        ShowSymbolInViews(code, 1);
        g_lastSyncedCode = code;
    }
    slot->row = m_gridManager.GetGrid()->GetFocusCell().row;
    slot->symbol = code;
    slot->saved = true;
}

void CReportView::AddToDefaultBlock()
{
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    const CString block = LoadLangText(kDefaultBlockText);
    if (watchList.GetCodeCount(block) >= kDefaultBlockLimit) {
        pxr9::ui::ShowMessageDlg(CZiXuan::WatchListFullText(), MB_OK, m_hWnd);
        return;
    }
    const int code = GetSelectedSymbol();
    if (code <= 0)
        return;
    if (watchList.AddCode(block, code) == -1) {
        CString message;
        message.Format(L"%s%d,%s", LoadLangText(kBlockFullText).GetString(), kWatchListBlockLimit,
                       LoadLangText(kBlockFullAdviceText).GetString());
        pxr9::ui::ShowMessageDlg(message, MB_OK, m_hWnd);
        return;
    }
    watchList.SaveToStore();
}

void CReportView::RemoveFromPageBlock()
{
    const ReportCategory page = GetCurrentCategory();
    const int code = GetSelectedSymbol();
    if (page.pageId != kWatchListKey || code <= 0)
        return;
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    watchList.RemoveCode(page.name, code);
    watchList.SaveToStore();
    UpdateSubscription();
}

BOOL CReportView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kCmdAddToDefaultBlock:
        AddToDefaultBlock();
        return TRUE;
    case kCmdRemoveFromBlock:
        RemoveFromPageBlock();
        return TRUE;
    case kCmdChooseProducts:
        ChooseProducts();
        return TRUE;
    case kCmdHideFloatingToolbar:
        if (m_host != nullptr)
            m_host->PostMainViewCommand(kMainViewHideFloatingToolbar);
        return TRUE;
    case kCmdNews:
        if (m_host != nullptr)
            m_host->PostActivePaneCommand(kPaneNews);
        return TRUE;
    case kCmdSpecifications:
        ShowSpecifications(GetSelectedSymbol());
        return TRUE;
    case kCmdOrdersItem:
        // The order dialog on the chosen product, as the new-order key opens it.
        if (const int code = GetSelectedSymbol(); code != 0)
            OpenOrderWindow(code, 0, 0);
        return TRUE;
    case kCmdOpenKLine:
        OpenChartPage(0, false);
        return TRUE;
    case kCmdOpenTickChart:
        OpenChartPage(2, false);
        return TRUE;
    case kCmdEditColumns:
        EditColumns();
        return TRUE;
    case kCmdShowQuoteList:
        ShowDeepReport(1);
        return TRUE;
    case kCmdShowTradeCells:
        ShowDeepReport(0);
        return TRUE;
    default:
        if (LOWORD(wParam) >= kCmdAddToBlockFirst && LOWORD(wParam) <= kCmdNewBlock) {
            if (m_host != nullptr)
                m_host->EditBlock(LOWORD(wParam), GetSelectedSymbol());
            return TRUE;
        }
        if (const int optional = OptionalColumnIndex(LOWORD(wParam)); optional >= 0) {
            ToggleOptionalColumn(optional);
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
}

BOOL CReportView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == CDeepReportWnd::kControlId && header->code == NM_RCLICK) {
        // A trade button of the selected tile keeps its right click.
        if (m_deepReport.GetHost().SelectedTileKeptRightPress())
            return TRUE;
        CPoint cursor;
        GetCursorPos(&cursor);
        ShowDepthMenu(cursor);
        return TRUE;
    }
    if (header == nullptr || header->idFrom != CGridManager::kGridId)
        return CWnd::OnNotify(wParam, lParam, pResult);
    switch (header->code) {
    case LVN_ITEMCHANGED:
        OnSelectionChanged();
        return TRUE;
    case NM_CLICK: {
        const auto* click = reinterpret_cast<const GV_NOTIFY*>(lParam);
        OnGridClick(click->iRow, click->iColumn);
        return TRUE;
    }
    case LVN_BEGINLABELEDITW: {
        const auto* edit = reinterpret_cast<const GV_NOTIFY*>(lParam);
        OnVolumeEditBegin(edit->iRow, edit->iColumn);
        *pResult = 0;
        return TRUE;
    }
    case LVN_ENDLABELEDITW: {
        const auto* edit = reinterpret_cast<const GV_NOTIFY*>(lParam);
        OnVolumeEditEnd(edit->iRow, edit->iColumn);
        *pResult = 0;
        return TRUE;
    }
    case NM_RCLICK: {
        CPoint cursor;
        GetCursorPos(&cursor);
        ShowGridMenu(cursor);
        return TRUE;
    }
    default:
        break;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// The wheel moves the focus row by one, wrapping at both ends: away from the user (a positive
// delta) to the row above, towards the user to the row below.
BOOL CReportView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // With the tiles shown the wheel scrolls them; the hidden grid's rows stay.
    if (!m_showGrid) {
        m_deepReport.GetHost().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, static_cast<WORD>(zDelta)),
                                           MAKELPARAM(pt.x, pt.y));
        return TRUE;
    }
    CGridCtrl& grid = *m_gridManager.GetGrid();
    const int first = grid.GetFixedRowCount();
    const int last = grid.GetRowCount() - 1;
    if (last < first || zDelta == 0)
        return CWnd::OnMouseWheel(nFlags, zDelta, pt);
    int row = grid.GetFocusCell().row;
    if (zDelta < 0)
        row = row < first || row >= last ? first : row + 1;
    else
        row = row <= first || row > last ? last : row - 1;
    grid.SelectRow(row); // its selection notice runs the selection change
    return TRUE;
}

void CReportView::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kRefreshTimer:
        if (m_refreshPending) {
            m_refreshPending = false;
            RequestMarketData(false);
        }
        break;
    case kDictionaryTimer:
        KillTimer(kDictionaryTimer);
        ScrollToSavedRow();
        UpdateSubscription();
        break;
    default:
        CWnd::OnTimer(nIDEvent);
        break;
    }
}

// The keys the main window forwards to the board (and those typed while the board itself has the
// keyboard).
void CReportView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Keys that reach the board itself belong to the grid (its rows move with the arrows).
    if (CGridCtrl* grid = m_gridManager.GetGrid(); m_showGrid && nChar != VK_TAB && grid != nullptr &&
                                                   grid->GetSafeHwnd() != nullptr &&
                                                   ::GetFocus() != grid->GetSafeHwnd())
        grid->PostMessage(WM_KEYDOWN, nChar, 1);
    // Enter on a focused row shows its chart (the linked chart pages of the page first).
    if (nChar == VK_RETURN && HasPage() && m_gridManager.GetFocusedItem() != nullptr)
        OpenChartPage(0, true);
    if (nChar == VK_TAB && m_pageWnd.GetPageCount() > 0) {
        const std::int64_t now = pxr9::core::NowMs();
        if (now - m_lastTabSwitchMs >= kTabRepeatMs) {
            const int next = (m_pageWnd.GetCurPosition() + 1) % m_pageWnd.GetPageCount();
            m_pageWnd.SetCurPage(next);
            m_lastTabSwitchMs = now;
            PostMessage(WM_PAGEWND_SELECT, static_cast<WPARAM>(next), 0);
        }
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CReportView::OnDestroy()
{
    KillTimer(kRefreshTimer);
    KillTimer(kDictionaryTimer);
    if (m_pageWnd.GetSafeHwnd() != nullptr) {
        m_gridManager.CancelRequest();
        CDeepReportWnd::CancelRequest();
        s_lastCategoryKey = GetCategoryKey();
    }
    ReleaseSubscription();
    CDataInterface::GetInstance()->SendSubscription(false);
    UnregisterFromStores();
    if (m_dragWnd.GetSafeHwnd() != nullptr)
        m_dragWnd.DestroyWindow();
    CWnd::OnDestroy();
}
