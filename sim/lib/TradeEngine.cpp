/*
 * Carries out trade requests against per-account ledgers, which are created on first use and
 * change nowhere else in this code. A request passes its checks before an id is taken or a ledger
 * is touched, so a refused one leaves no trace but its response. Accepted opens, immediate or
 * triggered, end in OpenNewPosition, and closes of either kind end in CloseVolume, so deals are
 * booked in those two places. Evaluate has to be called as quotes move for pending orders and
 * stops to take effect, and Settle once per trading day. Prices and account figures come from
 * m_valuation.
 */
#include "sim/lib/TradeEngine.h"

#include "outside/qkconnect/CommandCodes.h"
#include "platform/core/Utf8.h"

#include <cmath>
#include <ctime>

namespace pxr9::sim {
namespace {

using namespace pxr9::qkconnect;

// Slack in lots for volume comparisons, so that sums and differences of decimal lot sizes, which
// are inexact in binary, still compare as equal.
constexpr double kVolumeTolerance = 1e-6;

// Records carry whole seconds while callers pass milliseconds. The division drops the remainder:
// 5999 ms becomes 5.
std::int64_t Seconds(std::int64_t nowMs)
{
    return nowMs / 1000;
}

std::string NameOf(const RecordText& text)
{
    return core::WideToUtf8(text.Get());
}

// Half the smallest price step: enough to absorb floating-point error, too little to let a price
// pass that is a whole point off. With a point of 0.01 the tolerance is 0.005.
double PriceTolerance(const TradeSymbol& symbol)
{
    return symbol.Point() / 2;
}

} // namespace

TradeEngine::TradeEngine(const TradeCatalog& catalog, const TradeQuotes& quotes, const TradeAccounts& accounts)
    : m_catalog(catalog), m_accounts(accounts), m_valuation(catalog, quotes)
{
}

// Finds the account's ledger, or starts one from its account data. The id must be one that
// m_accounts can find. The returned reference stays valid while ledgers of other accounts are
// added, because std::map does not move its elements; the request methods rely on this when they
// hold it throughout a call.
AccountLedger& TradeEngine::Ledger(std::uint32_t accountId)
{
    auto found = m_ledgers.find(accountId);
    if (found == m_ledgers.end()) {
        const TradeAccount* account = m_accounts.FindById(accountId);
        found = m_ledgers.emplace(accountId, AccountLedger(*account)).first;
    }
    return found->second;
}

// Entry point for new orders of every type. The checks run from the general to the specific and
// the first that fails decides the response; whatever passes goes to CloseOrder, MarketOrder or
// PlacePending, which do the price checks.
TradeNotices TradeEngine::PendOrder(std::uint32_t accountId, const PXR9_DATA_ORDER& order, std::int64_t nowMs)
{
    AccountLedger& ledger = Ledger(accountId);
    const Request request{CMD_ORDER_ADD, order.id, order.requestid};
    if (order.accountid != accountId)
        return {Response(request, kResultInvalidRequest, L"order of another account")};
    // A close branches off before the symbol checks, since it takes its symbol from the held
    // position. A position can therefore still be closed while trading in its symbol is disabled.
    if (order.type == kOrderClose)
        return CloseOrder(ledger, order, nowMs);
    const TradeSymbol* symbol = m_catalog.FindSymbol(NameOf(order.symbol));
    if (symbol == nullptr)
        return {Response(request, kResultNoSuchSymbol, L"unknown symbol")};
    if (symbol->record.enable != 1 || symbol->record.tradestate != 1)
        return {Response(request, kResultTradeDisabled, L"trading disabled")};
    // Later code tests only for buy and treats any other direction as sell, so other values must
    // be stopped here.
    if (DirectionOf(order.dir) != TradeDirection::kBuy && DirectionOf(order.dir) != TradeDirection::kSell)
        return {Response(request, kResultInvalidRequest, L"invalid direction")};
    if (!IsValidVolume(*symbol, order.volume))
        return {Response(request, kResultInvalidVolume, L"invalid volume")};
    if (order.type == kOrderMarket)
        return MarketOrder(ledger, order, *symbol, nowMs);
    if (order.type == kOrderLimit || order.type == kOrderStop)
        return PlacePending(ledger, order, *symbol, nowMs);
    return {Response(request, kResultInvalidRequest, L"invalid order type")};
}

// Fills at once at the opening price of the moment. Price, stops and free margin are all checked
// before the first id is taken, and the notices are then added in the order the sessions receive
// them: order, response, position, deal, account.
TradeNotices TradeEngine::MarketOrder(AccountLedger& ledger, const PXR9_DATA_ORDER& order, const TradeSymbol& symbol,
                                      std::int64_t nowMs)
{
    const Request request{CMD_ORDER_ADD, order.id, order.requestid};
    const double fill = m_valuation.OpenPrice(symbol, DirectionOf(order.dir), nowMs);
    // A price of 0 skips the slippage check. Otherwise the fill may differ from the price by
    // order.range points either way: with a point of 0.01 and a range of 3, up to 0.035 including
    // the tolerance, so 3 points pass and 4 do not.
    if (order.price > 0 && std::fabs(fill - order.price) > order.range * symbol.Point() + PriceTolerance(symbol))
        return {Response(request, kResultPriceChanged, L"price changed")};
    // Stops are measured from the price the new position would close at.
    if (!AreValidStops(symbol, DirectionOf(order.dir), m_valuation.ClosePrice(symbol, DirectionOf(order.dir), nowMs),
                       order.stoploss, order.takeprofit))
        return {Response(request, kResultInvalidStops, L"invalid stops")};
    // The figures are taken before the position exists, so the free margin has to cover the whole
    // margin of the new volume.
    const AccountFigures figures = m_valuation.Figures(ledger, nowMs);
    if (figures.freeMargin < TradeValuation::MarginOf(symbol, order.volume))
        return {Response(request, kResultNoMoney, L"not enough money")};

    PXR9_DATA_ORDER filled = order;
    filled.id = m_nextOrderId++;
    filled.status = kOrderFilled;
    filled.price = fill;
    filled.time = Seconds(nowMs);
    // Only reads the next position id; OpenNewPosition takes it. No other position may be opened
    // in between, or the order would name the wrong one.
    filled.posid = m_nextPositionId;
    TradeNotices notices;
    notices.push_back({CMD_ORDER_ADD, order.requestid, filled});
    notices.push_back(Response({CMD_ORDER_ADD, filled.id, order.requestid}, kResultOk, L"done"));
    OpenNewPosition(ledger, symbol, filled, fill, kDealOpenMarket, order.requestid, nowMs, notices);
    AddAccountNotice(ledger, order.requestid, nowMs, notices);
    return notices;
}

// Stores the order until TriggerOrders finds its price reached. Its stops are measured from the
// order's own price, where the position is expected to open, not from the current quote. Margin is
// not checked here but when the order triggers.
TradeNotices TradeEngine::PlacePending(AccountLedger& ledger, const PXR9_DATA_ORDER& order, const TradeSymbol& symbol,
                                       std::int64_t nowMs)
{
    const Request request{CMD_ORDER_ADD, order.id, order.requestid};
    if (!IsValidPendingPrice(symbol, order, m_valuation.QuoteOf(symbol, nowMs)))
        return {Response(request, kResultInvalidPrice, L"invalid price")};
    if (!AreValidStops(symbol, DirectionOf(order.dir), order.price, order.stoploss, order.takeprofit))
        return {Response(request, kResultInvalidStops, L"invalid stops")};

    // Keeps a pointer to the catalog's symbol, so later evaluation needs no lookup by name.
    PendingOrder pending{order, &symbol};
    PXR9_DATA_ORDER& placed = pending.record;
    placed.id = m_nextOrderId++;
    placed.status = kOrderPlaced;
    placed.time = Seconds(nowMs);
    placed.posid = 0;
    TradeNotices notices;
    // The notice copies the record, so it must be added before the pending order is moved into the
    // ledger.
    notices.push_back({CMD_ORDER_ADD, order.requestid, placed});
    notices.push_back(Response({CMD_ORDER_ADD, placed.id, order.requestid}, kResultOk, L"done"));
    ledger.orders.emplace(placed.id, std::move(pending));
    return notices;
}

// Closes all or part of a position at the current closing price. Symbol and direction come from
// the position, not from the request. The slippage rule is the one MarketOrder uses.
TradeNotices TradeEngine::CloseOrder(AccountLedger& ledger, const PXR9_DATA_ORDER& order, std::int64_t nowMs)
{
    // The position may be named in posid or, when that is 0, in the order's own id.
    const std::uint32_t positionId = order.posid != 0 ? order.posid : order.id;
    const Request request{CMD_ORDER_ADD, order.id, order.requestid};
    const auto found = ledger.positions.find(positionId);
    if (found == ledger.positions.end())
        return {Response(request, kResultNoSuchPosition, L"no such position")};
    const OpenPosition& position = found->second;
    const TradeSymbol& symbol = *position.symbol;
    const double held = position.record.volume;
    // The volume must be tradable, and so must what remains after a partial close. With a minimum
    // of 0.02 and a step of 0.01, closing 0.04 of 0.05 is refused because 0.01 would be left.
    if (order.volume > held + kVolumeTolerance || !IsValidVolume(symbol, order.volume) ||
        (order.volume < held - kVolumeTolerance && !IsValidVolume(symbol, held - order.volume)))
        return {Response(request, kResultInvalidVolume, L"invalid volume")};
    const double fill = m_valuation.ClosePrice(symbol, DirectionOf(position.record.dr), nowMs);
    if (order.price > 0 && std::fabs(fill - order.price) > order.range * symbol.Point() + PriceTolerance(symbol))
        return {Response(request, kResultPriceChanged, L"price changed")};

    PXR9_DATA_ORDER closing = order;
    closing.id = m_nextOrderId++;
    closing.posid = positionId;
    closing.refid = positionId;
    closing.status = kOrderFilled;
    closing.price = fill;
    closing.time = Seconds(nowMs);
    TradeNotices notices;
    notices.push_back({CMD_ORDER_ADD, order.requestid, closing});
    notices.push_back(Response({CMD_ORDER_ADD, closing.id, order.requestid}, kResultOk, L"done"));
    // Within the tolerance a close counts as whole, and the held volume is passed on instead of
    // the requested one, so that CloseVolume sees a share of exactly 1 and leaves no tiny
    // remainder.
    const bool whole = order.volume >= held - kVolumeTolerance;
    // A client's close, whole or partial, is a client's close; only a stop-out is marked as one.
    CloseVolume(ledger, positionId, whole ? held : order.volume, fill, kDealCloseByClient, closing.id, order.requestid,
                nowMs, notices);
    AddAccountNotice(ledger, order.requestid, nowMs, notices);
    return notices;
}

// Changes price, volume and stops of a pending order; symbol, type, direction and placing time
// stay as they were. All four values are taken from the request, so a stop sent as 0 removes the
// stop.
TradeNotices TradeEngine::UpdateOrder(std::uint32_t accountId, const PXR9_DATA_ORDER& order, std::int64_t nowMs)
{
    AccountLedger& ledger = Ledger(accountId);
    const std::uint32_t orderId = order.id != 0 ? order.id : order.refid;
    const Request request{CMD_ORDER_UPDATE, orderId, order.requestid};
    const auto found = ledger.orders.find(orderId);
    if (order.accountid != accountId || found == ledger.orders.end())
        return {Response(request, kResultNoSuchOrder, L"no such order")};
    PendingOrder& pending = found->second;
    const TradeSymbol& symbol = *pending.symbol;
    // Works on a copy that replaces the held record only after every check has passed, so a
    // refused change leaves the order as it was.
    PXR9_DATA_ORDER changed = pending.record;
    changed.price = order.price;
    changed.volume = order.volume;
    changed.stoploss = order.stoploss;
    changed.takeprofit = order.takeprofit;
    changed.requestid = order.requestid;
    if (!IsValidVolume(symbol, changed.volume))
        return {Response(request, kResultInvalidVolume, L"invalid volume")};
    if (!IsValidPendingPrice(symbol, changed, m_valuation.QuoteOf(symbol, nowMs)))
        return {Response(request, kResultInvalidPrice, L"invalid price")};
    if (!AreValidStops(symbol, DirectionOf(changed.dir), changed.price, changed.stoploss, changed.takeprofit))
        return {Response(request, kResultInvalidStops, L"invalid stops")};
    changed.status = kOrderChanged;
    pending.record = changed;
    return {{CMD_ORDER_UPDATE, order.requestid, changed}, Response(request, kResultOk, L"done")};
}

// Removes a pending order. Both the refused and the successful answer carry the order's details; a
// refused one shows the status the order still has.
TradeNotices TradeEngine::CancelOrder(std::uint32_t accountId, const CancelOrderRequest& request, std::int64_t)
{
    AccountLedger& ledger = Ledger(accountId);
    const Request answered{CMD_ORDER_CANCEL, request.orderid, request.requestid};
    const auto found = ledger.orders.find(request.orderid);
    if (request.accountid != accountId || found == ledger.orders.end())
        return {Response(answered, kResultNoSuchOrder, L"no such order")};
    OrderCancelRecord cancel;
    cancel.accountid = accountId;
    cancel.orderid = request.orderid;
    cancel.hasdetail = 1;
    // Copied before the erase below, which destroys the held record.
    cancel.detail = found->second.record;
    cancel.detail.requestid = request.requestid;
    if (m_cancelRefusal != 0) {
        cancel.code = static_cast<std::uint32_t>(m_cancelRefusal);
        return {{CMD_ORDER_CANCEL, request.requestid, cancel}, Response(answered, m_cancelRefusal, L"cancel refused")};
    }
    cancel.detail.status = kOrderCancelled;
    ledger.orders.erase(found);
    return {{CMD_ORDER_CANCEL, request.requestid, cancel}, Response(answered, kResultOk, L"done")};
}

// Replaces both stops of an open position and nothing else from the request; 0 removes a stop.
// They are measured from the price the position would close at now, as in MarketOrder, and not
// from its opening price.
TradeNotices TradeEngine::UpdatePosition(std::uint32_t accountId, const PositionUpdateRequest& request,
                                         std::int64_t nowMs)
{
    AccountLedger& ledger = Ledger(accountId);
    const _st_Data2_Pos& wanted = request.position;
    const Request answered{CMD_POSITION_UPDATE, wanted.posid, request.requestid};
    const auto found = ledger.positions.find(wanted.posid);
    if (wanted.accountid != accountId || found == ledger.positions.end())
        return {Response(answered, kResultNoSuchPosition, L"no such position")};
    OpenPosition& position = found->second;
    const double reference = m_valuation.ClosePrice(*position.symbol, DirectionOf(position.record.dr), nowMs);
    if (!AreValidStops(*position.symbol, DirectionOf(position.record.dr), reference, wanted.stoploss,
                       wanted.takeprofit))
        return {Response(answered, kResultInvalidStops, L"invalid stops")};
    position.record.stoploss = wanted.stoploss;
    position.record.takeprofit = wanted.takeprofit;
    m_valuation.Refresh(position, nowMs);
    return {{CMD_POSITION_UPDATE, request.requestid, position.record}, Response(answered, kResultOk, L"done")};
}

// The order passed in must already have its final id, since position and deal both refer to it.
// The sequence is the request id that the notices answer, or 0 when a pending order triggered. The
// caller adds the order notice before this call and the account notice after it.
void TradeEngine::OpenNewPosition(AccountLedger& ledger, const TradeSymbol& symbol, const PXR9_DATA_ORDER& order,
                                  double price, std::uint8_t reason, std::uint32_t sequence, std::int64_t nowMs,
                                  TradeNotices& notices)
{
    OpenPosition position{{}, &symbol};
    _st_Data2_Pos& record = position.record;
    record.posid = m_nextPositionId++;
    record.accountid = ledger.account.accountId;
    record.dr = order.dir;
    record.Status = kPositionOpen;
    record.volume = order.volume;
    record.symbol = order.symbol;
    record.price = price;
    record.time = Seconds(nowMs);
    record.stoploss = order.stoploss;
    record.takeprofit = order.takeprofit;
    // Held as a negative amount, so that it can simply be added to the balance: 7 per lot on 0.5
    // lots gives -3.5. It stays on the position until CloseVolume books it.
    record.commission = -RoundCents(symbol.commissionPerLot * order.volume);
    record.orderid = order.id;
    m_valuation.Refresh(position, nowMs);

    PXR9_DATA_DEAL deal;
    deal.id = m_nextDealId++;
    deal.posid = record.posid;
    deal.orderid = order.id;
    deal.dr = order.dir;
    deal.Status = 1;
    deal.Reason = reason;
    deal.Symbol = order.symbol;
    deal.volume = order.volume;
    deal.price = price;
    deal.time = Seconds(nowMs);
    deal.openprice = price;
    deal.opentime = record.time;
    // Opening leaves the balance alone, so the deal shows the same amount before and after.
    deal.ASrc = ledger.balance;
    deal.ADst = ledger.balance;
    ledger.lastDealId = deal.id;
    ledger.deals.push_back(deal);

    notices.push_back({CMD_POSITION_ADD, sequence, record});
    notices.push_back({CMD_DEAL_ADD, sequence, std::move(deal)});
    // Comes last because record refers into position, which is moved from here.
    ledger.positions.emplace(record.posid, std::move(position));
}

// Books the closing deal, moves the balance and then either removes the position or shrinks it.
// The volume must be above zero and no more than the position holds; the callers see to that. Stop
// closes pass 0 as order id and sequence, as no order or request stands behind them.
void TradeEngine::CloseVolume(AccountLedger& ledger, std::uint32_t positionId, double volume, double price,
                              std::uint8_t reason, std::uint32_t orderId, std::uint32_t sequence, std::int64_t nowMs,
                              TradeNotices& notices)
{
    OpenPosition& position = ledger.positions.at(positionId);
    _st_Data2_Pos& record = position.record;
    const TradeSymbol& symbol = *position.symbol;
    // Swap and commission are split by volume. Closing 0.5 of 2 lots gives a share of 0.25, so of
    // a commission of -14 this deal books -3.5 and -10.5 stays with the position.
    const double share = volume / record.volume;
    const double profit = m_valuation.Profit(symbol, DirectionOf(record.dr), volume, record.price, price, nowMs);
    const double swap = RoundCents(record.swap * share);
    const double commission = RoundCents(record.commission * share);

    PXR9_DATA_DEAL deal;
    deal.id = m_nextDealId++;
    deal.posid = positionId;
    deal.orderid = orderId;
    // The deal that closes a position trades the other way: a sell closes a buy.
    deal.dr =
        DirectionCode(DirectionOf(record.dr) == TradeDirection::kBuy ? TradeDirection::kSell : TradeDirection::kBuy);
    deal.Status = 1;
    deal.Reason = reason;
    deal.Symbol = record.symbol;
    deal.volume = volume;
    deal.price = price;
    deal.time = Seconds(nowMs);
    deal.openprice = record.price;
    deal.opentime = record.time;
    deal.Profit = profit;
    deal.Swap = swap;
    deal.Commission = commission;
    // The balance before and after brackets the update, so the two differ by this deal's profit,
    // swap and commission, rounded to cents.
    deal.ASrc = ledger.balance;
    ledger.balance = RoundCents(ledger.balance + profit + swap + commission);
    deal.ADst = ledger.balance;
    ledger.lastDealId = deal.id;
    ledger.deals.push_back(deal);
    notices.push_back({CMD_DEAL_ADD, sequence, std::move(deal)});

    // On a whole close the final record goes into the notice before the erase, which leaves
    // position and record dangling; hence the return.
    if (share >= 1.0 - kVolumeTolerance) {
        record.Status = kPositionClosed;
        record.closeprice = price;
        record.close_time = Seconds(nowMs);
        record.profit = profit;
        record.orderid = orderId;
        notices.push_back({CMD_POSITION_UPDATE, sequence, record});
        ledger.positions.erase(positionId);
        return;
    }
    // Snapping to the volume step keeps binary error from building up over repeated partial
    // closes: 0.3 - 0.1 gives 0.19999999999999998, which a step of 0.01 turns back into 0.2.
    record.volume = std::round((record.volume - volume) / symbol.record.volumestep) * symbol.record.volumestep;
    // Subtracts the rounded parts that were booked, so that the parts of all partial closes add up
    // to the original amount and no cent is lost or counted twice.
    record.swap = RoundCents(record.swap - swap);
    record.commission = RoundCents(record.commission - commission);
    m_valuation.Refresh(position, nowMs);
    notices.push_back({CMD_POSITION_UPDATE, sequence, record});
}

// Orders go before stops, so a position opened in this pass can also be closed in it if its stop
// is already reached. Accounts where nothing happened are absent from the result; the others get
// one account notice after all their changes.
std::map<std::uint32_t, TradeNotices> TradeEngine::Evaluate(std::int64_t nowMs)
{
    std::map<std::uint32_t, TradeNotices> byAccount;
    for (auto& [accountId, ledger] : m_ledgers) {
        TradeNotices notices;
        TriggerOrders(ledger, nowMs, notices);
        TriggerStops(ledger, nowMs, notices);
        if (!notices.empty()) {
            AddAccountNotice(ledger, 0, nowMs, notices);
            byAccount.emplace(accountId, std::move(notices));
        }
    }
    return byAccount;
}

// Removes each order whose price is reached, whether it is filled or rejected for lack of margin,
// so no order is tried twice.
void TradeEngine::TriggerOrders(AccountLedger& ledger, std::int64_t nowMs, TradeNotices& notices)
{
    for (auto it = ledger.orders.begin(); it != ledger.orders.end();) {
        PendingOrder& pending = it->second;
        const TradeSymbol& symbol = *pending.symbol;
        if (!HasReachedPrice(pending.record, m_valuation.QuoteOf(symbol, nowMs))) {
            ++it;
            continue;
        }
        PXR9_DATA_ORDER order = pending.record;
        // The original request was answered when the order was placed, so the notices now belong
        // to no request.
        order.requestid = 0;
        // The position opens at the current quote, which may have moved past the order's price.
        // The order notice keeps the price the order asked for.
        const double fill = m_valuation.OpenPrice(symbol, DirectionOf(order.dir), nowMs);
        // Worked out anew for each order, because one filled earlier in this loop has already used
        // up part of the free margin.
        if (m_valuation.Figures(ledger, nowMs).freeMargin < TradeValuation::MarginOf(symbol, order.volume)) {
            order.status = kOrderRejected;
            notices.push_back({CMD_ORDER_UPDATE, 0, std::move(order)});
        } else {
            order.status = kOrderFilled;
            order.posid = m_nextPositionId;
            notices.push_back({CMD_ORDER_UPDATE, 0, order});
            OpenNewPosition(ledger, symbol, order, fill, kDealOpenPending, 0, nowMs, notices);
        }
        it = ledger.orders.erase(it);
    }
}

// Closes whole positions at the current closing price and not at the stop itself: a buy with a
// stop-loss of 99.50 closes at 99.48 when that is the quote.
void TradeEngine::TriggerStops(AccountLedger& ledger, std::int64_t nowMs, TradeNotices& notices)
{
    // Collected first and closed afterwards, because CloseVolume erases from the map this loop
    // walks.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> reached; // position id, deal reason
    for (const auto& [id, position] : ledger.positions) {
        const _st_Data2_Pos& record = position.record;
        const double close = m_valuation.ClosePrice(*position.symbol, DirectionOf(record.dr), nowMs);
        const bool buy = DirectionOf(record.dr) == TradeDirection::kBuy;
        // A stop of 0 is unset and never triggers. The stop-loss is tested first, so each position
        // is listed at most once and with one reason.
        if (record.stoploss > 0 && (buy ? close <= record.stoploss : close >= record.stoploss))
            reached.emplace_back(id, kDealCloseByStopLoss);
        else if (record.takeprofit > 0 && (buy ? close >= record.takeprofit : close <= record.takeprofit))
            reached.emplace_back(id, kDealCloseByTakeProfit);
    }
    for (const auto& [id, reason] : reached) {
        const OpenPosition& position = ledger.positions.at(id);
        const double close = m_valuation.ClosePrice(*position.symbol, DirectionOf(position.record.dr), nowMs);
        CloseVolume(ledger, id, position.record.volume, close, reason, 0, 0, nowMs, notices);
    }
}

// Swap is only added to the positions here; it reaches the balance through CloseVolume. Unlike
// Evaluate, this returns an entry for every account, with the position notices first, then the
// settlement and the account figures.
std::map<std::uint32_t, TradeNotices> TradeEngine::Settle(std::int64_t nowMs)
{
    // Called for its side effect: accounts that have made no request yet get a ledger, so the loop
    // below reaches them too.
    for (const TradeAccount& account : m_accounts.All())
        Ledger(account.accountId);
    const std::time_t now = static_cast<std::time_t>(Seconds(nowMs));
    std::tm utc{};
    gmtime_r(&now, &utc);
    SettlementNotice settlement;
    settlement.id = m_nextSettlementId++;
    // tm_wday counts from Sunday as 0, so 0 and 6 are the weekend, by UTC. The triple swap day is
    // compared on the same scale.
    settlement.weekend = (utc.tm_wday == 0 || utc.tm_wday == 6) ? 1 : 0;
    settlement.time = now;

    std::map<std::uint32_t, TradeNotices> byAccount;
    for (auto& [accountId, ledger] : m_ledgers) {
        TradeNotices notices;
        for (auto& [id, position] : ledger.positions) {
            _st_Data2_Pos& record = position.record;
            const PXR9_DATA_SYMBOL& spec = position.symbol->record;
            const double rate = DirectionOf(record.dr) == TradeDirection::kBuy ? spec.buyinterest : spec.sellinterest;
            const int days = utc.tm_wday == spec.tripleinterestday ? 3 : 1;
            const double close = m_valuation.ClosePrice(*position.symbol, DirectionOf(record.dr), nowMs);
            // The rate is a yearly percentage over a 360-day year. One lot of 100 units at 1800
            // with a rate of -3.6 gives 180000 * -3.6 / 100 / 360 = -18 a day, or -54 on the
            // triple day, before conversion to the account currency.
            const double daily = record.volume * spec.contractsize * close * rate / 100.0 / 360.0;
            record.swap =
                RoundCents(record.swap + m_valuation.ToAccountCurrency(*position.symbol, daily * days, nowMs));
            m_valuation.Refresh(position, nowMs);
            notices.push_back({CMD_POSITION_UPDATE, 0, record});
        }
        notices.push_back({CMD_SERVER_NOTIFY_SETTLEMENT, 0, settlement});
        // Without this the deal list of today would hold every deal since the broker started, and
        // a terminal left open all week would load more of them at each login.
        ledger.deals.clear();
        AddAccountNotice(ledger, 0, nowMs, notices);
        byAccount.emplace(accountId, std::move(notices));
    }
    return byAccount;
}

// Takes the figures at the moment of the call, so it must come after the last change to the
// ledger.
void TradeEngine::AddAccountNotice(AccountLedger& ledger, std::uint32_t sequence, std::int64_t nowMs,
                                   TradeNotices& notices)
{
    notices.push_back({CMD_ACCOUNT_UPDATE, sequence, AccountInfo(ledger.account.accountId, nowMs)});
}

std::vector<PXR9_DATA_ORDER> TradeEngine::Orders(std::uint32_t accountId)
{
    // Relies on a default ListRange covering the whole list, as does Positions.
    return OrderPage(accountId, {}).records;
}

std::vector<_st_Data2_Pos> TradeEngine::Positions(std::uint32_t accountId, std::int64_t nowMs)
{
    return PositionPage(accountId, nowMs, {}).records;
}

std::vector<PXR9_DATA_DEAL> TradeEngine::Deals(std::uint32_t accountId)
{
    return Ledger(accountId).deals;
}

ListPage<PXR9_DATA_ORDER> TradeEngine::OrderPage(std::uint32_t accountId, ListRange range)
{
    return MakePage<PXR9_DATA_ORDER>(Ledger(accountId).orders, range,
                                     [](const auto& entry) -> const PXR9_DATA_ORDER& { return entry.second.record; });
}

// Refresh runs as each record is picked, so the prices are those of nowMs. It works on the stored
// position, which is why the lambda takes the entry by non-const reference.
ListPage<_st_Data2_Pos> TradeEngine::PositionPage(std::uint32_t accountId, std::int64_t nowMs, ListRange range)
{
    return MakePage<_st_Data2_Pos>(Ledger(accountId).positions, range,
                                   [this, nowMs](auto& entry) -> const _st_Data2_Pos& {
                                       m_valuation.Refresh(entry.second, nowMs);
                                       return entry.second.record;
                                   });
}

ListPage<PXR9_DATA_DEAL> TradeEngine::DealPage(std::uint32_t accountId, ListRange range)
{
    return PageOf(Ledger(accountId).deals, range);
}

AccountFigures TradeEngine::Figures(std::uint32_t accountId, std::int64_t nowMs)
{
    return m_valuation.Figures(Ledger(accountId), nowMs);
}

// Combines the account's fixed data with figures worked out for nowMs. LastDealID comes from the
// ledger and not from the deal list, so it outlasts the clearing in Settle.
PXR9_ACCOUNT_INFO TradeEngine::AccountInfo(std::uint32_t accountId, std::int64_t nowMs)
{
    const AccountLedger& ledger = Ledger(accountId);
    const AccountFigures figures = m_valuation.Figures(ledger, nowMs);
    PXR9_ACCOUNT_INFO info;
    info.AccID = accountId;
    info.UserID = ledger.account.userId;
    info.GroupID = ledger.account.groupId;
    info.Enable = ledger.account.enabled ? 1 : 0;
    info.Balance = figures.balance;
    info.Credit = figures.credit;
    info.Equity = figures.equity;
    info.Margin = figures.margin;
    // Both thresholds are fractions of the margin in use: a margin of 1000 gives 500 here and 300
    // for the alarm.
    info.MarginCall = RoundCents(figures.margin * 0.5);
    info.MarginAlarm = RoundCents(figures.margin * 0.3);
    info.FreeMargin = figures.freeMargin;
    info.MarginLevel = figures.marginLevel;
    info.Status = 1;
    info.LastDealID = ledger.lastDealId;
    return info;
}

// The same figures in the other record type. Built from AccountInfo so that the two cannot
// disagree for the same moment.
CItemAccout TradeEngine::AccountItem(std::uint32_t accountId, std::int64_t nowMs)
{
    const PXR9_ACCOUNT_INFO info = AccountInfo(accountId, nowMs);
    CItemAccout item;
    item.SetID(info.AccID);
    item.SetUserID(info.UserID);
    item.SetGroupID(info.GroupID);
    item.SetEnable(info.Enable);
    item.SetBalance(info.Balance);
    item.SetCredit(info.Credit);
    item.SetEquity(info.Equity);
    item.SetMargin(info.Margin);
    item.SetFreeMargin(info.FreeMargin);
    item.SetMarginLevel(info.MarginLevel);
    item.SetStatus(info.Status);
    item.SetLastDealID(info.LastDealID);
    return item;
}

// The request id goes into both the notice and the record. For a new order the id is the client's
// own in a refusal and the engine's new one in an acceptance, as the caller fills it in.
TradeNotice TradeEngine::Response(const Request& request, std::int32_t result, const std::wstring& comment)
{
    SimpleResponseRecord response;
    response.command = request.code;
    response.id = request.id;
    response.result = result;
    response.comment.Set(comment);
    response.messageid = request.requestId;
    return {CMD_SIMPLE_RESPONSE, request.requestId, std::move(response)};
}

// The volume must lie within the limits and a whole number of steps above the minimum. With a
// minimum and step of 0.01, 0.03 is two steps and passes, while 0.015 is half a step and fails.
bool TradeEngine::IsValidVolume(const TradeSymbol& symbol, double volume)
{
    const PXR9_DATA_SYMBOL& record = symbol.record;
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(volume >= record.minvolume - kVolumeTolerance) || volume > record.maxvolume + kVolumeTolerance)
        return false;
    // The slack here is in steps, not lots: a ten-thousandth of a step.
    const double steps = (volume - record.minvolume) / record.volumestep;
    return std::fabs(steps - std::round(steps)) < kVolumeTolerance * 100;
}

bool TradeEngine::AreValidStops(const TradeSymbol& symbol, TradeDirection direction, double reference, double stopLoss,
                                double takeProfit)
{
    if (stopLoss < 0 || takeProfit < 0)
        return false;
    // With a stop level of 10 and a point of 0.01 the distance is 0.095: for a buy measured from
    // 100.00, a stop-loss of 99.90 passes and 99.91 does not. At stop level 0 it is slightly
    // negative, so a stop right at the reference passes.
    const double distance = symbol.record.stoplevel * symbol.Point() - PriceTolerance(symbol);
    // A buy needs its stop-loss below the reference and its take-profit above, a sell the reverse.
    // A stop on the wrong side gives a negative difference and fails the same test.
    const bool buy = direction == TradeDirection::kBuy;
    if (stopLoss > 0 && (buy ? reference - stopLoss : stopLoss - reference) < distance)
        return false;
    if (takeProfit > 0 && (buy ? takeProfit - reference : reference - takeProfit) < distance)
        return false;
    return true;
}

// The price must lie on the side of the market where the order has to wait, at least the stop
// level away. Buys are measured from the ask and sells from the bid, the same sides
// HasReachedPrice watches.
bool TradeEngine::IsValidPendingPrice(const TradeSymbol& symbol, const PXR9_DATA_ORDER& order, const TradeQuote& quote)
{
    if (!(order.price > 0))
        return false;
    const double distance = symbol.record.stoplevel * symbol.Point() - PriceTolerance(symbol);
    const bool buy = DirectionOf(order.dir) == TradeDirection::kBuy;
    // A limit waits for a better price, so a buy limit lies below the ask; a stop waits for a
    // worse one, so a buy stop lies above it. With an ask of 100.00 and a stop level of 10 points
    // of 0.01, a buy limit may be at most 99.90 and a buy stop at least 100.10.
    if (order.type == kOrderLimit)
        return buy ? quote.ask - order.price >= distance : order.price - quote.bid >= distance;
    return buy ? order.price - quote.ask >= distance : quote.bid - order.price >= distance;
}

// The counterpart of IsValidPendingPrice: true once the quote has come to the order's price or
// gone beyond it. No tolerance applies, and any type other than limit is treated as a stop, which
// holds because PendOrder lets only these two through to PlacePending.
bool TradeEngine::HasReachedPrice(const PXR9_DATA_ORDER& order, const TradeQuote& quote)
{
    const bool buy = DirectionOf(order.dir) == TradeDirection::kBuy;
    if (order.type == kOrderLimit)
        return buy ? quote.ask <= order.price : quote.bid >= order.price;
    return buy ? quote.ask >= order.price : quote.bid <= order.price;
}

} // namespace pxr9::sim
