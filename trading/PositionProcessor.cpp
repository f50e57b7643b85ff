/*
 * Turns the server's position and order messages into book entries, account totals and window
 * updates. List pages are first gathered in PositionBook; once the last page is in and the data
 * hub is loaded, FillPositionsOnce passes the stored positions to OnPositionAdd, which builds
 * their rows. Later updates refresh or remove a row, and quotes recalculate its profit. The
 * store's margin and floating-profit totals are kept by differences, so what a row brought in must
 * leave with the same figures. Methods therefore read the stored row before they overwrite or
 * remove it.
 */
#include "trading/PositionProcessor.h"

#include "marketdata/TradeSchedules.h"
#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/Dict.h"
#include "marketdata/ProfitMath.h"
#include "marketdata/TradeSchedules.h"
#include "outside/qkconnect/CommTools.h"
#include "trading/HeldSymbolsBlock.h"
#include "trading/PriceEquality.h"
#include "trading/ProductDataRefresher.h"
#include "trading/ProductsInTrade.h"
#include "trading/SymbolFields.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/ProfitView.h"

#include <cmath>

namespace pxr9::trading {

namespace {

using pxr9::qkconnect::DirectionOf;
using pxr9::qkconnect::TradeDirection;
constexpr int kTradeLinePosition = 3;

// Must give the same text as the row ids in PositionBook and the id kept by the stop dialog, since
// rows and dialogs are matched by it.
CString IdText(std::uint32_t id)
{
    CString text;
    text.Format(L"%d", static_cast<int>(id));
    return text;
}

ProductInfo InfoOfRow(const PXR9_CHICANG_INDENT& row)
{
    return ProductInfo{row.code.Get(), DirectionOf(row.dir), row.lots, row.openprice * row.lots, row.totalprofit};
}

// Books only the difference between two states of one row, under the code and side of now, so both
// states must share them. From 2.0 lots at 1.5 to 1.0 lot at 1.5, the side changes by -1.0 lots
// and -1.5 price times lots.
void AddProductInfoDelta(pxr9::trading::PositionBook& book, const TradePositionRow& now, const TradePositionRow& before)
{
    book.AddProductInfo(ProductInfo{now.row.code.Get(), DirectionOf(now.row.dir), now.row.lots - before.row.lots,
                                    now.row.openprice * now.row.lots - before.row.openprice * before.row.lots,
                                    now.row.totalprofit - before.row.totalprofit});
}

} // namespace

double CalcPositionMargin(TradePositionRow& row)
{
    // Zeroed first, so a row without a product or symbol carries no margin and adds nothing to the
    // total.
    row.row.margin = 0;
    if (!row.product || !row.product->symbol)
        return 0;
    const PXR9_DATA_SYMBOL& symbol = *row.product->symbol;
    const std::uint32_t perLot =
        pxr9::marketdata::IsHoliday(SymbolName(symbol)) ? symbol.holidayinit : symbol.margininit;
    const double lots = row.row.lots;
    // Lots are rounded to whole hundredths, away from zero at the half, before multiplying. In
    // floating point 0.29 * 100 falls just below 29 and would be cut to 28; with the 0.5 it
    // becomes 29, and at 1000 per lot the margin is 29 * 1000 / 100 = 290.
    const auto hundredths = static_cast<std::int64_t>(lots * 100.0 + (lots > 0.0 ? 0.5 : -0.5));
    row.row.margin = static_cast<double>(hundredths * static_cast<std::int32_t>(perLot)) / 100.0;
    return row.row.margin;
}

// Writes profit, swap and totalprofit into the row but returns the profit alone. With profit
// 12.30, commission -2.50 and swap -0.40, totalprofit is 9.40 and the result 12.30. Without a
// product or symbol the row keeps its old figures and the result is 0.
double RecaleChicangProfit(const CTradeData& store, TradePositionRow& row)
{
    if (!row.product || !row.product->symbol) {
        WriteRunLog(2, L"RecaleChicangProfit error.");
        return 0;
    }
    PXR9_CHICANG_INDENT& data = row.row;
    data.profit =
        RoundHalfUp(2, CalcFloatingProfit(ClosingSide(DirectionOf(data.dir)),
                                          ProfitView(store, row.product.get()).Get(), data.openprice, data.lots));
    data.swap = RoundHalfUp(2, data.swap);
    data.totalprofit = RoundHalfUp(2, data.commission) + data.profit + data.swap;
    return data.profit;
}

PositionProcessor::PositionProcessor(CTradeData& store, TradeDispatchPeers& peers, LoginLoadState& state)
    : m_store(store), m_peers(peers), m_state(state)
{
}

TradePositionRowPtr PositionProcessor::MakeRow(const _st_Data2_Pos& position, bool bothLookups) const
{
    auto row = std::make_shared<TradePositionRow>();
    // The copy comes first because the second product lookup reads the code it fills in.
    CCommTools::CopyStruct(&row->row, &position);
    TradeProductPtr product = m_store.GetProductBySymbolName(CString(position.symbol.Get()));
    if (!product && bothLookups)
        product = m_store.GetProductByName(m_store.TranslateName(row->row.code.Get()));
    // The product must be set before the next line, which reads it through the row; the local
    // pointer is empty after the move. A product that was not found leaves the row without one.
    row->SetProduct(std::move(product));
    row->crossCodeId = GetCrossProduct(ProfitView(m_store, row->product.get()).Get());
    row->SetConversionRate(ConvertUsdToAccountCurrency(1.0));
    return row;
}

// The order dialog is updated even while hidden, since its margin can depend on the lots already
// open. One update may bring several calls, as OnPositionUpdate calls this again after the row was
// refreshed or closed.
void PositionProcessor::AfterPositionChange()
{
    if (m_peers.orders.HasOrderDialogWindow())
        m_peers.orders.UpdateMargin();
    m_peers.lines.ReloadAllTradeLines();
    RefreshHeldSymbolsBlock(m_store);
}

// Builds and announces the row only; the position itself is expected to be put in the book's
// position map by the caller.
void PositionProcessor::OnPositionAdd(const _st_Data2_Pos& position)
{
    // A position that already has its row (replayed after a command added it) is refreshed, so its
    // figures are never counted twice in the totals.
    if (m_store.Book().GetPositionRow(IdText(position.posid))) {
        RefreshPositionRow(position);
        return;
    }
    const TradePositionRowPtr row = MakeRow(position, true);
    RecaleChicangProfit(m_store, *row);
    m_store.Book().AddPositionRow(row);
    m_peers.panel.InsertChiCangList(row->row);
    if (row->product)
        m_peers.lines.UpdateTradeLines(row->product->codeId, position.posid, kTradeLinePosition, 1);

    // The book shares this row, so the margin and profit written here are the very figures that a
    // later refresh or close takes out of the totals.
    m_store.m_dMarginTotal += CalcPositionMargin(*row);
    RecaleChicangProfit(m_store, *row);
    m_store.m_dFloatingProfitTotal += row->row.totalprofit;
    m_store.Book().AddProductInfo(InfoOfRow(row->row));

    // The result goes to the window that waits for this position. The order dialog must also be
    // visible, whereas the flash popup needs only its waiting order.
    const auto orderWaiting = m_peers.orders.OrderDialogWaitingOrder();
    if (m_peers.orders.IsOrderDialogVisible() && orderWaiting && orderWaiting->positionId == position.posid)
        m_peers.orders.OnMarketOrderSuccess(&row->row, 0);
    const auto flashWaiting = m_peers.orders.FlashWaitingOrder();
    if (flashWaiting && flashWaiting->positionId == position.posid)
        m_peers.orders.ShowDealResult(&row->row, 0);

    m_peers.panel.UpdateAccountInfo();
    AfterPositionChange();
}

// Routes by status: a closed position leaves the book, an open one replaces its record and
// refreshes its row, and statuses 6 and 8 refresh the row. Other statuses change no record, but
// the stop dialog's answer and the final refresh still follow.
void PositionProcessor::OnPositionUpdate(const _st_Data2_Pos& position, std::uint32_t sequence)
{
    const TradeProductPtr product = m_store.GetProductBySymbolName(CString(position.symbol.Get()));
    const CString idText = IdText(position.posid);
    const auto rowDigits = [&](const TradePositionRow& row) {
        const SymbolQueries queries(m_store);
        return product ? queries.GetDigits(product->codeId) : queries.GetDigitsByName(row.row.code.Get());
    };

    if (position.Status == pxr9::qkconnect::kPositionClosed) {
        m_store.Book().ErasePosition(position.posid);
        OnPositionClose(position);
        if (m_peers.orders.IsStopDialogVisible() && m_peers.orders.StopDialogPositionText() == idText)
            m_peers.orders.HideStopDialog();
        const TradeDirection direction = DirectionOf(position.dr);
        if (direction == TradeDirection::kBuy || direction == TradeDirection::kSell)
            m_peers.host.ReportUsageEvent("Trade", "Sell", direction == TradeDirection::kBuy ? "0" : "1");
    } else if (position.Status == pxr9::qkconnect::kPositionOpen) {
        // The comparison has to run before RefreshPositionRow, because the stored row still holds
        // the previous stops and is overwritten there.
        if (const TradePositionRowPtr row = m_store.Book().GetPositionRow(idText)) {
            const int digits = rowDigits(*row);
            if (!IsPriceEqual(digits, row->row.stoploss, position.stoploss) ||
                !IsPriceEqual(digits, row->row.takeprofit, position.takeprofit))
                m_peers.messages.AddPositionStopsMsg(row->row, position, sequence != 0);
        }
        m_store.Book().OverwritePosition(position);
        RefreshPositionRow(position);
    } else if (position.Status == 6 || position.Status == 8) {
        if (const TradePositionRowPtr row = m_store.Book().GetPositionRow(idText)) {
            // Reported only when both stops are now zero and at least one was set. The refresh
            // below then stores the zeros, so the same update arriving again gives no second
            // message.
            if (position.stoploss == 0 && position.takeprofit == 0 &&
                (row->row.stoploss != 0 || row->row.takeprofit != 0))
                m_peers.messages.AddPositionStopsClearedMsg(row->row, position);
        }
        RefreshPositionRow(position);
    }

    // The request stays registered: the simple response that follows the update routes the result
    // to the trade messages and forgets it.
    if (m_store.Requests().Find(sequence) == kRequestStopLevels && m_peers.orders.IsStopDialogVisible())
        m_peers.orders.OnSetSuccess(&position, 0);
    AfterPositionChange();
}

void PositionProcessor::OnPositionClose(const _st_Data2_Pos& position)
{
    const TradePositionRowPtr closing = MakeRow(position, true);
    const CString idText = IdText(position.posid);
    // A close that comes after a reload already dropped the row (a late notice) changes no total:
    // the totals hold exactly what the stored rows brought, so the stored row's figures leave them.
    const TradePositionRowPtr stored = m_store.Book().GetPositionRow(idText);
    // stored keeps the row alive past RemovePositionRow, so its figures can still be taken from
    // the product totals further down.
    if (stored) {
        m_store.m_dMarginTotal -= stored->row.margin;
        m_store.m_dFloatingProfitTotal -= stored->row.totalprofit;
    }
    RecaleChicangProfit(m_store, *closing);
    if (closing->product)
        m_peers.lines.UpdateTradeLines(closing->product->codeId, position.posid, kTradeLinePosition, 0);

    m_store.Book().RemovePositionRow(idText);
    // With no rows left the totals are set to exactly 0, which drops the rounding remains of many
    // additions and subtractions.
    if (m_store.Book().GetPositionRows().empty()) {
        m_store.m_dMarginTotal = 0;
        m_store.m_dFloatingProfitTotal = 0;
    }
    if (stored)
        m_store.Book().DeleteProductInfo(InfoOfRow(stored->row));
    m_peers.panel.RemoveChiCangList(idText);

    const auto waiting = m_peers.orders.CloseWaitingOrder();
    if (m_peers.orders.IsCloseDialogVisible() && waiting && waiting->positionId == position.posid)
        m_peers.orders.OnCloseSuccess(&position, 0);
    AfterPositionChange();
}

void PositionProcessor::RefreshPositionRow(const _st_Data2_Pos& position)
{
    const TradePositionRowPtr fresh = MakeRow(position, true);
    // Old figures leave and new ones enter: a margin total of 500 with a stored 100 and a fresh 60
    // becomes 460. This must come before UpdatePositionRow, which writes the fresh figures over
    // the stored ones. Without a stored row the totals stay as they are.
    if (const TradePositionRowPtr stored = m_store.Book().GetPositionRow(IdText(position.posid))) {
        m_store.m_dMarginTotal -= stored->row.margin;
        m_store.m_dFloatingProfitTotal -= stored->row.totalprofit;
        m_store.m_dMarginTotal += CalcPositionMargin(*fresh);
        RecaleChicangProfit(m_store, *fresh);
        m_store.m_dFloatingProfitTotal += fresh->row.totalprofit;
        AddProductInfoDelta(m_store.Book(), *fresh, *stored);
    }
    m_store.Book().UpdatePositionRow(*fresh);
    m_peers.panel.UpdateChiCangList(fresh->row);
    if (fresh->product)
        m_peers.lines.UpdateTradeLines(fresh->product->codeId, position.posid, kTradeLinePosition, 1);

    const auto shown = m_peers.orders.CloseDialogPosition();
    if (m_peers.orders.IsCloseDialogVisible() && shown && shown->posid == position.posid) {
        // The dialog gets the new state of its position before it is told of a successful close.
        m_peers.orders.SetCloseDialogPosition(position);
        if (position.Status == pxr9::qkconnect::kPositionClosed || position.Status == 5)
            m_peers.orders.OnCloseSuccess(&position, 0);
    }
    AfterPositionChange();
}

// Rebuilds the product's totals from its rows, and leaves everything untouched while no quote is
// known. With withMargin the rows' margins are rewritten, but m_dMarginTotal is not changed here.
// With addToTotal false the same holds for the floating-profit total.
void PositionProcessor::RecalcProductPositions(TradeProduct* product, bool addToTotal, bool withMargin)
{
    if (product == nullptr || product->quoteKnown == 0)
        return;
    m_store.Book().ClearOneProductInfo(product->name);
    ProductInfo buy{product->name, TradeDirection::kBuy};
    ProductInfo sell{product->name, TradeDirection::kSell};
    double delta = 0;
    for (TradePositionRow* row : product->positionRows) {
        const double before = RoundHalfUp(2, row->row.totalprofit);
        RecaleChicangProfit(m_store, *row);
        // Collects the change, not the sum: rows going from 10.00 to 12.50 and from -3.00 to -4.25
        // add 2.50 - 1.25 = 1.25 to the account's floating profit.
        delta += row->row.totalprofit - before;
        if (withMargin)
            CalcPositionMargin(*row);
        ProductInfo& side = DirectionOf(row->row.dir) == TradeDirection::kSell ? sell : buy;
        side.lots += row->row.lots;
        side.priceTimesLots += row->row.openprice * row->row.lots;
        side.totalProfit += row->row.totalprofit;
    }
    m_store.Book().AddProductInfo(buy);
    m_store.Book().AddProductInfo(sell);
    if (addToTotal)
        m_store.m_dFloatingProfitTotal += RoundHalfUp(2, delta);
}

void PositionProcessor::RecalcProfitForQuote(TradeProduct* product, int crossKey)
{
    RecalcProfitForQuote(product, crossKey, ProductsInTrade::Of(m_store));
}

// A quote moves the product's own positions and also those whose profit is converted through it.
// The product itself is skipped in the loop because it was done first. Passing inTrade lets a
// caller reuse one list for several quotes.
void PositionProcessor::RecalcProfitForQuote(TradeProduct* product, int crossKey, const ProductsInTrade& inTrade)
{
    RecalcProductPositions(product, true, false);
    for (TradeProduct* other : inTrade.ConvertedThrough(crossKey))
        if (other != product)
            RecalcProductPositions(other, true, false);
}

void PositionProcessor::OnOrderListPage(const std::vector<PXR9_DATA_ORDER>& orders, bool decoded, bool finished,
                                        std::uint32_t offset)
{
    if (decoded) {
        // Each order on the page can be logged, but only those passing the type and status test
        // below enter the book. Asking IsRunLogWritten first avoids preparing the text arguments
        // for a line that would not be written.
        for (const PXR9_DATA_ORDER& order : orders) {
            if (IsRunLogWritten(3))
                WriteRunLog(3,
                            L"CMD_ORDER_LIST(0x%x) , id = %u , dr = %d,Status = %d ,Symbol = %s ,price = %.5f,Comment "
                            L"= %s, Type = %u.",
                            0x1705u, order.id, order.dir, order.status, order.symbol.Get().c_str(), order.price,
                            order.Comment.Get().c_str(), static_cast<unsigned>(order.type));
            if ((order.type == 2 || order.type == 4) && (order.status == 1 || order.status == 3))
                m_store.Book().AddOrUpdateOrder(order);
        }
    }
    // A page that could not be decoded adds nothing, but paging still goes on from offset.
    if (!finished) {
        m_peers.requests.GetOrderList(m_store.GetAccount().AccID, offset);
        return;
    }
    m_state.ordersLoaded = true;
    m_peers.host.ShowMainWindow();
    if (IsDataHubLoaded())
        FillOrdersOnce();
}

void PositionProcessor::OnPositionListPage(const std::vector<_st_Data2_Pos>& positions, bool decoded, bool finished,
                                           std::uint32_t offset)
{
    if (decoded) {
        // The broker's list is the account's book: a position an earlier login held whose close
        // never reached this terminal (the connection dropped first) goes before the list fills in.
        if (!m_state.positionListStarted) {
            m_state.positionListStarted = true;
            m_store.Book().ClearPositions();
        }
        for (const _st_Data2_Pos& position : positions) {
            // A position repeated on a later page is refused by the book, so the first copy stays.
            m_store.Book().AddPosition(position);
            if (IsRunLogWritten(3))
                WriteRunLog(3,
                            L"CMD_POSITION_LIST(0x%x) ,posid = %u , dr = %d,type = %d ,volume = %.2f ,price = "
                            L"%.5f,time = %lld,swap = %.2f ,Comment = %s.",
                            0x1905u, position.posid, position.dr, position.Status, position.volume, position.price,
                            static_cast<long long>(position.time), position.swap, position.Comment.Get().c_str());
        }
    }
    if (!finished) {
        m_peers.requests.GetPositionList(m_store.GetAccount().AccID, offset);
        return;
    }
    m_state.positionsLoaded = true;
    m_peers.host.ShowMainWindow();
    // Without the data hub the positions wait in the book's map and no rows are built yet.
    if (!IsDataHubLoaded())
        return;
    if (m_refresher)
        m_refresher->UpdateAllProductData();
    ApplyGroupProfitRule(L"OnPXR9Cmd.CMD_POSITION_LIST: %s cannot find group profit symbol in PXR9!");
    if (m_refresher)
        m_refresher->FirstReqTick();
    // Rows come last, after the product data is refreshed and the group's profit product chosen,
    // because a second call does not build them again.
    FillPositionsOnce();
}

void PositionProcessor::FillPositionsOnce()
{
    if (!m_state.positionsFilled) {
        m_state.positionsFilled = true;
        // The loop runs over a copy of the map, so a change to the book's positions while windows
        // are being updated cannot break the iteration.
        PositionBook::PositionMap positions;
        if (m_store.Book().CopyPositions(positions)) {
            for (const auto& [id, position] : positions) {
                OnPositionAdd(*position);
                m_peers.panel.UpdateOrderList(CStringToAnsi(CString(position->symbol.Get())), 0);
            }
        }
    }
    // Outside the flag, so the held symbols and the layout are refreshed on later calls too.
    RefreshHeldSymbolsBlock(m_store);
    if (m_peers.panel.HasPanelWindow())
        m_peers.panel.RefreshLayout();
}

void PositionProcessor::FillOrdersOnce()
{
    if (m_state.ordersFilled)
        return;
    m_state.ordersFilled = true;
    // This loop runs over the book's own map, so InsertOrderList must not add or remove orders.
    for (const auto& [id, order] : m_store.Book().GetOrders())
        m_peers.panel.InsertOrderList(*order);
}

// Chooses the product that converts USD into the group's currency; for EUR it looks for "USDEUR".
// A USD group leaves the setting as it is. missingLogFormat must hold one %s, which takes the
// group's name.
void PositionProcessor::ApplyGroupProfitRule(const wchar_t* missingLogFormat)
{
    if (!m_state.symbolsLoaded || !IsDataHubLoaded())
        return;
    const CString currency(m_store.GetGroup().currency.Get());
    if (currency == L"USD")
        return;
    const CString pairName = L"USD" + currency;
    if (TradeProductPtr product = m_store.GetProductByCurrencyPair(pairName)) {
        m_store.SetGroupProfitProduct(std::move(product));
        return;
    }
    WriteRunLog(3, missingLogFormat, CString(m_store.GetGroup().name.Get()).GetString());
    // Stays 0 when the dictionary does not know the pair, and the profit product is then set to
    // null.
    int codeId = 0;
    CData::GetInstance()->GetDict().GetCodeIdByName(pairName, codeId);
    m_store.SetGroupProfitProduct(codeId != 0 ? m_store.GetProduct(IdToKey(codeId)) : nullptr);
}

} // namespace pxr9::trading
