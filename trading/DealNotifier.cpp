/*
 * Turns deals into messages, panel rows, close dialog updates and, when enabled, a summary file. A
 * deal passes through ShowDealNotice; today's deals arrive in pages, are stored in the book and
 * are shown once when the last page and the data hub are loaded. The summary joins two events that
 * may come in either order, an order window's success text and its deal: m_textPosition remembers
 * the position until both are there. The summary lines are read back from the first row of the
 * panel grids, so those rows must be filled before a summary is written.
 */
#include "trading/DealNotifier.h"

#include "foundation/RunLog.h"
#include "outside/glossa/TextRes.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"

#include <vector>

namespace pxr9::trading {

namespace {

constexpr std::uint8_t kReasonCloseByClient = 8;
constexpr std::uint8_t kReasonPartialClose = 128;
constexpr std::uint8_t kFirstClosingReason = 8; // deal reasons from 8 on close a position

// Summary lines; every "%s" after the account is a cell of row 1 of a panel grid.
constexpr const wchar_t* kPositionLine =
    L"\u4ED3\u4F4D\u52A8\u6001-\u6301\u4ED3,\u4EA4\u6613\u8D26\u53F7=\"%s\",\u5355\u53F7=\"%s\",\u65B9\u5411=\"%s\","
    L"\u624B\u6570=\"%s\",\u4EA7\u54C1=\"%s\",\u4EF7\u683C=\"%s\",\u6B62\u76C8=\"%s\",\u6B62\u635F=\"%s\"";
constexpr const wchar_t* kDealLine =
    L"\u4ED3\u4F4D\u52A8\u6001-\u5F53\u65E5\u6210\u4EA4,\u4EA4\u6613\u8D26\u53F7=\"%s\",\u5355\u53F7=\"%s\","
    L"\u65B9\u5411=\"%s\",\u624B\u6570=\"%s\",\u4EA7\u54C1=\"%s\",\u4EF7\u683C=\"%s\",\u7C7B\u522B=\"%s\"";
constexpr const wchar_t* kActivityLine =
    L"\u4ED3\u4F4D\u52A8\u6001-\u5B9E\u65F6\u52A8\u6001,\u4EA4\u6613\u8D26\u53F7=\"%s\",\u65F6\u95F4=\"%s\","
    L"\u72B6\u6001=\"%s\",\u4FE1\u606F=\"%s\"";
constexpr const wchar_t* kClosedProfitLine =
    L"\u4ED3\u4F4D\u52A8\u6001-\u5F53\u65E5\u76C8\u4E8F,\u4EA4\u6613\u8D26\u53F7=\"%s\",\u6301\u4ED3\u5355\u53F7=\"%"
    L"s\","
    L"\u65B9\u5411=\"%s\",\u624B\u6570=\"%s\",\u4EA7\u54C1=\"%s\",\u5F00\u4ED3\u4EF7=\"%s\",\u5E73\u4ED3\u4EF7=\"%s\","
    L"\u76C8\u4E8F=\"%s\"";
constexpr const wchar_t* kPendingLine =
    L"\u4ED3\u4F4D\u52A8\u6001-\u6302\u5355,\u4EA4\u6613\u8D26\u53F7=\"%s\",\u8BA2\u5355\u53F7=\"%s\","
    L"\u65B9\u5411=\"%s\",\u624B\u6570=\"%s\",\u4EA7\u54C1=\"%s\",\u4EF7\u683C=\"%s\",\u7C7B\u578B=\"%s\","
    L"\u6709\u6548\u671F=\"%s\"";

// WriteTradeSummary searches the status text for these three phrases to choose what it writes, so
// a success text that contains none of them produces no summary.
constexpr const wchar_t* kMarketOpened = L"\u5E02\u4EF7\u5F00\u4ED3\u6210\u529F";
constexpr const wchar_t* kPositionClosed = L"\u5E73\u4ED3\u6210\u529F";
constexpr const wchar_t* kOrderCancelled = L"\u64A4\u5355\u6210\u529F";

// Formats a line with up to eight text arguments.
CString FormatLine(const wchar_t* format, const std::vector<CString>& values)
{
    // The pointers refer to the strings in values, which outlive the Format call.
    std::vector<const wchar_t*> args;
    for (const CString& value : values)
        args.push_back(value.GetString());
    // Format is always given eight arguments. A shorter line, such as the activity line with four,
    // ignores the empty ones at the end; values beyond the eighth would be dropped.
    args.resize(8, L"");
    CString line;
    line.Format(format, args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
    return line;
}

} // namespace

DealNotifier::DealNotifier(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state,
                           TradeSummaryFile& summary)
    : m_store(store), m_peers(peers), m_state(state), m_summary(summary)
{
}

// Reasons 1, 2 and 4 add a row to the deals grid alone; the closing reasons listed from 8 on add
// one to the profit grid too. Any other reason leaves the panel unchanged.
void DealNotifier::AddDealToPanel(const PXR9_DATA_DEAL& deal)
{
    switch (deal.Reason) {
    case 1:
    case 2:
    case 4:
        m_peers.panel.AddTodayDealRow(deal);
        break;
    case 8:
    case 16:
    case 32:
    case 64:
    case 128:
    case 160:
        m_peers.panel.AddTodayDealRow(deal);
        m_peers.panel.AddTodayWinRow(deal);
        break;
    default:
        break;
    }
}

void DealNotifier::ShowDealNotice(const PXR9_DATA_DEAL& deal, std::uint32_t sequence, bool isNew)
{
    m_peers.messages.AddDealMsg(deal);
    AddDealToPanel(deal);

    if (deal.Reason == kReasonCloseByClient || deal.Reason == kReasonPartialClose) {
        const bool closeVisible = m_peers.orders.IsCloseDialogVisible();
        // The sequence ties the deal to a request made here: the dialog shows the deal if that
        // request was a close.
        if (closeVisible && m_store.Requests().Find(sequence) == kRequestClosePosition)
            m_peers.orders.ShowCloseDeal(deal);
        const auto waiting = m_peers.orders.CloseWaitingOrder();
        const auto shown = m_peers.orders.CloseDialogPosition();
        // The deal must belong both to the order being waited for and to the position on display.
        // If the dialog waits for position 42 but shows 43, a deal for 42 does not report success.
        if (closeVisible && waiting && shown && deal.posid == waiting->positionId && deal.posid == shown->posid)
            m_peers.orders.OnCloseSuccess(&*shown, 0);
    }

    // Deals replayed after the login come with isNew false, so their older ADst values do not
    // overwrite the current balance. The balance is set before the windows are notified, so that
    // they read the new one.
    if (isNew) {
        m_store.GetAccount().Balance = deal.ADst;
        m_store.NotifyWnds(TDN_ACCOUNT_UPDATE, 0);
    }
}

// The account fills the first placeholder and the cells follow in the order of columns, so that
// order must match the format's placeholders, not the grid's layout.
CString DealNotifier::GridLine(const wchar_t* format, const CString& account, PanelGrid grid,
                               std::initializer_list<int> columns) const
{
    std::vector<CString> values{account};
    for (int column : columns)
        values.push_back(m_peers.panel.GetFirstRowCell(grid, column));
    return FormatLine(format, values);
}

void DealNotifier::SetLastTradeText(const CString& text, std::uint32_t positionId, TradeTextKind kind)
{
    if (!m_summary.IsTradeSummaryEnabled())
        return;
    // The status text and the position are both set before the search, because WriteTradeSummary
    // reads the text and clears the position. If no deal is found, both stay for WriteDealSummary.
    m_peers.host.SetStatusText(text);
    m_textPosition = positionId;
    if (HasDealFor(positionId, kind))
        WriteTradeSummary();
}

bool DealNotifier::HasDealFor(std::uint32_t positionId, TradeTextKind kind) const
{
    for (const PositionBook::DealPtr& deal : m_store.Book().GetDealList()) {
        if (deal == nullptr || deal->posid != positionId)
            continue;
        // Both sides must agree on closing or opening. For kPositionClosed a deal with reason 8
        // matches, but the reason 2 deal that opened the same position does not, so an earlier
        // opening cannot trigger the closing summary.
        if ((deal->Reason >= kFirstClosingReason) == (kind == TradeTextKind::kPositionClosed))
            return true;
    }
    return false;
}

void DealNotifier::WriteDealSummary(const PXR9_DATA_DEAL& deal)
{
    // The position is empty once a summary has been written, so further deals of the same position
    // write nothing.
    if (m_textPosition && *m_textPosition == deal.posid)
        WriteTradeSummary();
}

// Works from the line passed in and leaves the status text and the remembered position alone, so a
// summary still waiting for its deal is not lost.
void DealNotifier::WritePendingSummary(const CString& successLine)
{
    if (!m_summary.IsTradeSummaryEnabled())
        return;
    const CString account = m_store.GetLoginAccount();
    m_summary.ClearTradeSummary();
    m_summary.AppendTradeSummary(successLine, true);
    m_summary.AppendTradeSummary(GridLine(kPendingLine, account, PanelGrid::PendingOrders, {9, 1, 2, 0, 4, 3, 7}),
                                 true);
    m_summary.AppendTradeSummary(GridLine(kActivityLine, account, PanelGrid::Activity, {0, 1, 2}), true);
}

void DealNotifier::WriteTradeSummary()
{
    if (!m_summary.IsTradeSummaryEnabled())
        return;
    // Cleared even when no phrase matches below, so a later deal does not try again with the same
    // text.
    m_textPosition.reset();
    const CString status = m_peers.host.GetStatusText();
    const CString account = m_store.GetLoginAccount();
    if (status.Find(kMarketOpened) >= 0) {
        m_summary.ClearTradeSummary();
        m_summary.AppendTradeSummary(status, true);
        m_summary.AppendTradeSummary(GridLine(kPositionLine, account, PanelGrid::Positions, {11, 1, 2, 0, 3, 6, 5}),
                                     true);
        m_summary.AppendTradeSummary(GridLine(kDealLine, account, PanelGrid::TodayDeals, {0, 5, 6, 2, 8, 4}), true);
        m_summary.AppendTradeSummary(GridLine(kActivityLine, account, PanelGrid::Activity, {0, 1, 2}), true);
        // Emptying the status text keeps a second call from writing the same summary again.
        m_peers.host.SetStatusText(CString());
    } else if (status.Find(kPositionClosed) >= 0) {
        m_summary.ClearTradeSummary();
        m_summary.AppendTradeSummary(status, true);
        m_summary.AppendTradeSummary(
            GridLine(kClosedProfitLine, account, PanelGrid::TodayProfits, {9, 1, 2, 0, 3, 4, 7}), true);
        m_summary.AppendTradeSummary(GridLine(kDealLine, account, PanelGrid::TodayDeals, {0, 5, 6, 2, 8, 4}), true);
        m_summary.AppendTradeSummary(GridLine(kActivityLine, account, PanelGrid::Activity, {0, 1, 2}), true);
        m_peers.host.SetStatusText(CString());
    } else if (status.Find(kOrderCancelled) >= 0) {
        // A cancelled order has no deal or position row to report, so the summary is the latest
        // activity line alone.
        const CString line = GridLine(kActivityLine, account, PanelGrid::Activity, {0, 1, 2});
        m_summary.ClearTradeSummary();
        m_summary.AppendTradeSummary(line, true);
        m_peers.host.SetStatusText(CString());
    }
}

void DealNotifier::OnDealTodayListPage(const std::vector<PXR9_DATA_DEAL>& deals, std::int32_t pageSize,
                                       std::int32_t total, bool finished, std::uint32_t offset)
{
    for (const PXR9_DATA_DEAL& deal : deals) {
        m_store.Book().AddOrUpdateDeal(deal);
        WriteRunLog(
            3,
            L"CMD_DEAL_TODAY_LIST(0x%x) , id = %u , posid = %u dr = %d,Status = %d, Reason = %d ,Symbol = %s ,"
            L"price = %.5f,Comment = %s, ASrc = %.5f, ADst = %.5f, Profit = %.2f, Swap = %.2f, Commission = %.2f.",
            0x1807u, deal.id, deal.posid, deal.dr, deal.Status, deal.Reason, deal.Symbol.Get().c_str(), deal.price,
            deal.Comment.Get().c_str(), deal.ASrc, deal.ADst, deal.Profit, deal.Swap, deal.Commission);
    }
    m_store.m_nTodayDealSize = pageSize;
    m_store.m_nTodayDealTotal = total;
    // Zero means that no server time has arrived yet; the list time then keeps its previous value.
    if (m_store.m_nLastServerTime != 0)
        m_store.m_nDayListTime = m_store.m_nLastServerTime;
    WriteRunLog(3, L"CMD_DEAL_TODAY_LIST(0x%x) size(%d) uTotal(%d)", 0x1807u, pageSize, total);
    // Asks for the next page from offset and leaves dealsLoaded unset, so nothing is shown from a
    // partly loaded list.
    if (!finished) {
        m_peers.requests.GetDealTodayList(m_store.GetAccount().AccID, offset);
        return;
    }
    m_state.dealsLoaded = true;
    if (IsDataHubLoaded())
        ShowDealsOnce();
}

void DealNotifier::ShowDealsOnce()
{
    if (m_state.dealsShown)
        return;
    // Set before the loop, so a call made while the notices run returns at once instead of adding
    // each row twice.
    m_state.dealsShown = true;
    const std::vector<PositionBook::DealPtr> deals = m_store.Book().GetDealList();
    // Sequence 0 and isNew false mark these as replayed deals, which leave the account balance
    // untouched.
    for (const PositionBook::DealPtr& deal : deals)
        ShowDealNotice(*deal, 0, false);
}

} // namespace pxr9::trading
