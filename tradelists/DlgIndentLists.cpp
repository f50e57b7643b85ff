// The positions panel's lists as the trading session drives them: rows of positions, orders,
// deals, results and messages, the quotes of a product, the account strip and the clearing of it
// all, each handed to the list that owns it.

#include "tradelists/DlgIndent.h"

#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "orders/TradeSound.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "marketdata/QuoteArrivals.h"

#include <utility>

namespace {

namespace lists = pxr9::tradelists;

CTradeData& ListsStore()
{
    return *CTradeData::GetInstance();
}

} // namespace

// A new row can change both the number of positions and the set of listed codes, so the full
// follow-up runs: summary, tab captions and quote subscription.
void CDlgIndent::InsertChiCangList(const PXR9_CHICANG_INDENT& row)
{
    m_positions.Insert(row);
    AfterPositionsChanged();
}

// An update is not expected to change which positions are listed, so only the summary is worked
// out again; captions and subscription stay as they are.
void CDlgIndent::UpdateChiCangList(const PXR9_CHICANG_INDENT& row)
{
    m_positions.Update(row);
    m_summaries.RefreshPositions();
}

// The follow-up runs even when no row had this id; the result only tells the caller whether a row
// went.
bool CDlgIndent::RemoveChiCangList(const CString& positionId)
{
    const bool removed = m_positions.Remove(positionId);
    AfterPositionsChanged();
    CollapseIfEmpty();
    return removed;
}

void CDlgIndent::RefreshChiCangList(const QuoteRecord& quote, int codeId, const CString& productName)
{
    QueueQuote(quote, codeId, productName);
    ScheduleQuotes();
}

void CDlgIndent::QueueQuote(const QuoteRecord& quote, int codeId, const CString& productName)
{
    // Assignment keeps one entry per product: three quotes of one product before the refresh leave
    // only the last, with its code id.
    m_pendingQuotes[productName.GetString()] = {quote, codeId};
    QueueOrderMarks(CStringToAnsi(productName));
}

void CDlgIndent::QueueOrderMarks(const std::string& productName)
{
    m_pendingOrderMarks.insert(productName);
}

// At most one refresh message is outstanding, so a burst of quotes costs one pass over the lists.
// Without a window there is no queue to post to, and the quotes are applied at once.
void CDlgIndent::ScheduleQuotes()
{
    if (m_hWnd == nullptr) {
        ApplyQuotes();
        return;
    }
    if (m_quotesPending)
        return;
    m_quotesPending = true;
    PostMessage(kApplyQuotesMessage, 0, 0);
}

void CDlgIndent::ApplyQuotes()
{
    // Cleared before the work starts, so a quote arriving from here on can post a refresh of its
    // own.
    m_quotesPending = false;
    pxr9::marketdata::NoteQuotesTaken(pxr9::marketdata::QuoteScreen::Positions);
    // The batch is moved out and the members are left empty, so whatever is queued while the lists
    // are written goes into the next batch and does not disturb the containers being read.
    const auto quotes = std::exchange(m_pendingQuotes, {});
    const auto marks = std::exchange(m_pendingOrderMarks, {});
    m_positions.RefreshQuotes(quotes);
    m_orders.MarkPrices(marks);
    m_summaries.RefreshPositions();
}

void CDlgIndent::AfterPositionsChanged()
{
    m_summaries.RefreshPositions();
    UpdateTabCaptions();
    // The subscription exists only while the panel's window does; it is given the whole set of
    // codes now listed, so a code whose last position went drops out.
    if (m_positionQuotes)
        m_positionQuotes->Replace(m_positions.CodeIds());
}

void CDlgIndent::AfterOrdersChanged()
{
    UpdateTabCaptions();
    if (m_orderQuotes)
        m_orderQuotes->Replace(m_orders.CodeIds());
}

void CDlgIndent::InsertOrderList(const PXR9_DATA_ORDER& order)
{
    m_orders.Insert(order);
    AfterOrdersChanged();
}

void CDlgIndent::UpdateOrderList(const PXR9_DATA_ORDER& order)
{
    m_orders.Update(order);
}

void CDlgIndent::RemoveOrderList(const PXR9_DATA_ORDER& order)
{
    // Only the id is used to find the row; the other fields of the order may be stale.
    m_orders.Remove(order.id);
    AfterOrdersChanged();
}

// Builds a quote from the prices the store already holds and sends it down the same path as a live
// one. A product the store does not know gets no quote, but its order marks are still queued. The
// account strip is updated at once, without waiting for the batch.
void CDlgIndent::RefreshProduct(const std::string& productName)
{
    const CString name = AnsiToCString(productName);
    if (const TradeProductPtr product = ListsStore().GetProductBySymbolName(name)) {
        QuoteRecord quote;
        quote.buy = product->buyPrice;
        quote.sell = product->sellPrice;
        quote.codeId = product->codeId;
        quote.symbolName = name;
        QueueQuote(quote, product->codeId, name);
    }
    QueueOrderMarks(productName);
    ScheduleQuotes();
    UpdateAccountInfo();
}

void CDlgIndent::InsertTodayDealList(const PXR9_DATA_DEAL& deal)
{
    m_deals.AddDeal(deal);
    UpdateTabCaptions();
}

void CDlgIndent::InsertTodayWinList(const PXR9_DATA_DEAL& deal)
{
    // The results list takes the deal first, and what it returns is what the summary adds up.
    m_summaries.AddResult(m_deals.AddResult(deal));
    UpdateTabCaptions();
}

void CDlgIndent::InsertRealInfo(const TradeMsgInfo& message)
{
    m_messages.Insert(message);
    if (m_hWnd != nullptr) {
        InvalidateRect(&m_layout.latestMessageTime, TRUE);
        InvalidateRect(&m_layout.latestMessageText, TRUE);
    }
}

// Takes over the stored hide setting first, then collects the figures from the store's account,
// user and group currency. The strip compares them with its warning level and answers true when
// the margin sound is due.
void CDlgIndent::UpdateAccountInfo()
{
    FollowStoredAccountHide();
    CTradeData& store = ListsStore();
    const PXR9_ACCOUNT_INFO& account = store.GetAccount();
    lists::AccountFigures figures;
    figures.connected = IsTradeLoggedIn();
    figures.accountId = account.AccID;
    figures.loginAccountId = static_cast<std::uint32_t>(store.GetUser().loginAccountId);
    figures.loginText = store.GetUser().texts[0];
    figures.loginNumber = figures.loginAccountId;
    figures.currency = store.GetGroupCurrency();
    figures.balance = account.Balance;
    figures.margin = account.Margin;
    figures.floatingProfit = store.m_dFloatingProfitTotal;
    figures.warningLevel = account.MarginAlarm;
    if (m_accountStrip.Update(figures))
        pxr9::orders::PlayTradeSound(pxr9::orders::TradeSoundKind::MarginWarning);
    if (m_hWnd != nullptr)
        InvalidateRect(&m_layout.accountArea, FALSE);
}

void CDlgIndent::RefreshAllProductNames()
{
    m_positions.RefreshNames();
    m_orders.RefreshNames();
    m_deals.RefreshNames();
    m_summaries.RefreshNames();
}

void CDlgIndent::ClearSettlementGrids()
{
    // The window layer draws a child nobody invalidated from its saved picture: turning drawing
    // back on repaints the emptied grids, so the day's rows leave the screen with the store.
    for (WgtDll::CGridCtrl2* grid : {&m_gridTodayDeal, &m_gridTodayWin}) {
        grid->SetRedraw(FALSE);
        grid->DeleteNonFixedRows();
        grid->SetRedraw(TRUE, TRUE);
    }
    m_summaries.Clear();
    // The positions stay listed through this clearing, so their summary is worked out again after
    // the summaries were emptied.
    m_summaries.RefreshPositions();
    UpdateTabCaptions();
    Layout();
}

void CDlgIndent::RefreshLayout()
{
    // Must come before Layout, which would otherwise place the windows for the expanded view.
    CollapseIfEmpty();
    Layout();
    UpdateTabCaptions();
}

void CDlgIndent::ClearAll()
{
    m_positions.Clear();
    m_orders.Clear();
    for (WgtDll::CGridCtrl2* grid : {&m_gridTodayDeal, &m_gridTodayWin})
        grid->DeleteNonFixedRows();
    m_messages.Clear();
    m_summaries.Clear();
    m_accountStrip.Reset();
    FollowStoredAccountHide();
    // With no rows left, no product's quotes are needed; the next insert subscribes again through
    // Replace.
    if (m_positionQuotes)
        m_positionQuotes->Release();
    if (m_orderQuotes)
        m_orderQuotes->Release();
    WriteRunLog(1, L"Clear Indent List.");
    if (m_hWnd != nullptr) {
        UpdateTabCaptions();
        // The emptied grids, the account strip and the summaries are windows of their own: they
        // repaint too, so nothing of the lists stays in view.
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

// Row 0 holds the titles, so a count of 1 means an empty list and gives an empty string; the first
// data row is row 1.
CString CDlgIndent::GetFirstRowCell(pxr9::trading::PanelGrid grid, int column) const
{
    const WgtDll::CGridCtrl2* source = nullptr;
    switch (grid) {
    case pxr9::trading::PanelGrid::Positions:
        source = &m_gridChiCang;
        break;
    case pxr9::trading::PanelGrid::PendingOrders:
        source = &m_gridGuaDan;
        break;
    case pxr9::trading::PanelGrid::TodayDeals:
        source = &m_gridTodayDeal;
        break;
    case pxr9::trading::PanelGrid::TodayProfits:
        source = &m_gridTodayWin;
        break;
    case pxr9::trading::PanelGrid::Activity:
        source = &m_gridRealInfo;
        break;
    }
    return source != nullptr && source->GetRowCount() > 1 ? source->GetItemText(1, column) : CString();
}

void CDlgIndent::RefreshTimes()
{
    m_positions.RefreshTimes();
    m_orders.RefreshTimes();
    m_deals.RefreshTimes();
    m_messages.Rewrite();
    // The rows are rewritten before this, and the scroll reset follows it, so the lists end at
    // their top in the new layout.
    Layout();
    ScrollListsToTop();
    UpdateTabCaptions();
    Invalidate(FALSE);
}
