// The trade lines of one symbol, built from the trade store and kept in step by trade events.

#include "charts/kline/TradeLineList.h"

#include "marketdata/CodeKey.h"
#include "trading/TradeData.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace pxr9::kline {

namespace {

// Stop-loss and take-profit levels this close to zero are not set.
bool IsLevelSet(double level)
{
    // Both limits count as set: 0.001 gives a line, 0.0005 does not. Negative prices are accepted
    // too.
    return level <= -0.001 || level >= 0.001;
}

// The open, stop-loss and take-profit lines of one position or order, in that order.
void AppendWithLevels(std::vector<TradeLineRecord>& out, TradeLineRecord main, double stopLoss, double takeProfit,
                      std::uint16_t stopKind, std::uint16_t profitKind)
{
    out.push_back(main);
    // A level starts as a copy of the open line, so it shares the id, direction, lots and open
    // time; just the kind, price and label place differ.
    TradeLineRecord level = main;
    level.labelPosition = kLabelMiddle;
    if (IsLevelSet(stopLoss)) {
        level.kind = stopKind;
        level.price = stopLoss;
        out.push_back(level);
    }
    if (IsLevelSet(takeProfit)) {
        level.kind = profitKind;
        level.price = takeProfit;
        out.push_back(level);
    }
}

bool MakePositionLines(const TradePositionRow& row, int codeId, std::vector<TradeLineRecord>& out)
{
    if (!row.product || row.product->codeId != codeId) {
        return false;
    }
    TradeLineRecord main;
    main.kind = kLinePosition;
    main.direction = pxr9::qkconnect::DirectionOf(row.row.dir);
    main.lots = row.row.lots;
    main.price = row.row.openprice;
    // The row's id is text and the record's is a number; AddLines formats the number back with %u
    // to find the row again.
    main.id = static_cast<std::uint32_t>(std::wcstoul(row.row.id.Get().c_str(), nullptr, 10));
    main.openTime = row.row.opentime;
    AppendWithLevels(out, main, row.row.stoploss, row.row.takeprofit, kLinePositionStopLoss, kLinePositionTakeProfit);
    return true;
}

bool MakeOrderLines(const CTradeData& store, const PXR9_DATA_ORDER& order, int codeId,
                    std::vector<TradeLineRecord>& out)
{
    // An order carries a symbol name and no code number, so the product has to be looked up by
    // name before the symbols can be compared. An unknown name yields no lines.
    const TradeProductPtr product = store.GetProductBySymbolName(CString(order.symbol.Get().c_str()));
    if (!product || product->codeId != codeId) {
        return false;
    }
    TradeLineRecord main;
    main.kind = kLineOrder;
    main.direction = pxr9::qkconnect::DirectionOf(order.dir);
    main.lots = order.volume;
    main.price = order.price;
    main.id = order.id;
    main.openTime = order.time;
    AppendWithLevels(out, main, order.stoploss, order.takeprofit, kLineOrderStopLoss, kLineOrderTakeProfit);
    return true;
}

bool IsPositionKind(int kind)
{
    return kind >= kLinePosition && kind <= kLinePositionGroup;
}

void SetAverage(AverageLineRecord& record, std::uint16_t side, double lots, double priceTimesLots)
{
    record = AverageLineRecord{};
    record.side = side;
    record.lots = lots;
    // Lots within a millionth of zero give price 0 instead of a division by zero. Otherwise 2 lots
    // at 10 and 1 lot at 13 give 33 / 3 = 11.
    record.price = lots > -0.000001 && lots < 0.000001 ? 0.0 : priceTimesLots / lots;
}

} // namespace

// Group 3 takes record kinds 0 to 2 and group 7 takes 4 to 6; any other kind must be equal. The
// first test needs no lower bound because recordKind is unsigned.
bool TradeLineKindMatches(std::uint16_t recordKind, int kind)
{
    if (kind == kLinePositionGroup) {
        return recordKind <= kLinePositionTakeProfit;
    }
    if (kind == kLineOrderGroup) {
        return recordKind >= kLineOrder && recordKind <= kLineOrderTakeProfit;
    }
    return recordKind == kind;
}

// Collects the lines in a local list, sorts it and then replaces the records, which also drops
// label places the user had chosen. The average lines are updated whatever the switches say; the
// painter decides whether to show them.
void TradeLineList::Reload(const CTradeData& store, int codeId, const TradeLineSwitches& switches)
{
    m_records.clear();
    std::vector<TradeLineRecord> made;
    const pxr9::trading::PositionBook& book = store.Book();
    if (switches.dealLines) {
        for (const auto& [key, row] : book.GetPositionRows()) {
            if (row) {
                MakePositionLines(*row, codeId, made);
            }
        }
    }
    if (switches.consignLines) {
        for (const auto& [key, order] : book.GetOrders()) {
            if (order) {
                MakeOrderLines(store, *order, codeId, made);
            }
        }
    }
    // The stable sort keeps an open line directly ahead of its own stop-loss and take-profit
    // lines, since the three share one open time.
    std::stable_sort(made.begin(), made.end(),
                     [](const TradeLineRecord& a, const TradeLineRecord& b) { return a.openTime < b.openTime; });
    m_records = std::move(made);
    UpdateAverageLines(store, codeId);
    const TradeProductPtr product = store.GetProduct(IdToKey(codeId));
    if (product && product->symbol) {
        m_averageDigits = product->symbol->digits;
    }
}

// Removals are applied even while the kind's lines are switched off; additions and changes are
// ignored then. The averages are refreshed in every case, but the result speaks just for the
// record list.
bool TradeLineList::OnTradeEvent(const CTradeData& store, int codeId, std::uint32_t id, int kind, int event,
                                 const TradeLineSwitches& switches)
{
    const bool shown = IsPositionKind(kind) ? switches.dealLines : switches.consignLines;
    bool changed = false;
    if (event == kTradeLineRemoved) {
        changed = RemoveLines(store, codeId, id, kind);
    } else if (event == kTradeLineAdded && shown && !HasLines(id, kind)) {
        changed = AddLines(store, codeId, id, kind);
    } else if (event != kTradeLineRemoved && shown) {
        // A change, or an add for lines already shown: the session reports a position's change as
        // an add, which must refresh its lines, not draw them twice.
        UpdateLines(store, codeId, id, kind);
        changed = true;
    }
    UpdateAverageLines(store, codeId);
    return changed;
}

// With a group kind the scan goes through the whole list and takes out every line of the id; with
// a single kind it stops at the first match. For id 7, kind 3 removes kinds 0, 1 and 2, while kind
// 1 removes the stop-loss line alone. Removed records are copied to `saved` when it is given.
bool TradeLineList::RemoveLines(const CTradeData& store, int codeId, std::uint32_t id, int kind,
                                std::vector<TradeLineRecord>* saved)
{
    bool removed = false;
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (it->id != id || !TradeLineKindMatches(it->kind, kind)) {
            ++it;
            continue;
        }
        // Read before the erase, which invalidates the iterator's element.
        const bool exact = it->kind == kind;
        if (saved != nullptr) {
            saved->push_back(*it);
        }
        it = m_records.erase(it);
        removed = true;
        if (exact) {
            break;
        }
    }
    UpdateAverageLines(store, codeId);
    return removed;
}

// The kind just chooses between the position and the order book: the open line and its set levels
// are appended together, so a caller replacing lines must first have removed the whole group. New
// lines go to the end of the list; the order by open time returns with the next Reload.
bool TradeLineList::AddLines(const CTradeData& store, int codeId, std::uint32_t id, int kind,
                             const std::vector<TradeLineRecord>* saved)
{
    std::vector<TradeLineRecord> made;
    const pxr9::trading::PositionBook& book = store.Book();
    if (IsPositionKind(kind)) {
        CString idText;
        idText.Format(L"%u", id);
        const TradePositionRowPtr row = book.GetPositionRow(idText);
        if (row) {
            MakePositionLines(*row, codeId, made);
        }
    } else if (const auto order = book.GetOrder(id)) {
        MakeOrderLines(store, *order, codeId, made);
    }
    if (saved != nullptr) {
        for (TradeLineRecord& record : made) {
            const auto before = std::find_if(saved->begin(), saved->end(), [&record](const TradeLineRecord& old) {
                return old.id == record.id && old.kind == record.kind;
            });
            // A line that existed before keeps its label where the user put it. A level that has
            // just been set finds no match and keeps the middle place from AppendWithLevels.
            if (before != saved->end()) {
                record.labelPosition = before->labelPosition;
                record.labelRatio = before->labelRatio;
                record.useRatio = before->useRatio;
            }
        }
    }
    const bool added = !made.empty();
    m_records.insert(m_records.end(), made.begin(), made.end());
    UpdateAverageLines(store, codeId);
    return added;
}

// Replaces the lines instead of editing them, because a change can add or drop a level. Pointers
// and references into the records do not survive this call.
void TradeLineList::UpdateLines(const CTradeData& store, int codeId, std::uint32_t id, int kind)
{
    std::vector<TradeLineRecord> saved;
    RemoveLines(store, codeId, id, kind, &saved);
    AddLines(store, codeId, id, kind, &saved);
}

void TradeLineList::UpdateAverageLines(const CTradeData& store, int codeId)
{
    const TradeProductPtr product = store.GetProduct(IdToKey(codeId));
    const ProductTotals* totals = nullptr;
    // The totals are found through the code of the product's first position row. Without such a
    // row there is nothing to average, and both records are cleared.
    if (product && !product->positionRows.empty() && product->positionRows.front() != nullptr) {
        totals = store.Book().GetProductInfo(product->positionRows.front()->row.code.Get());
    }
    if (totals == nullptr) {
        m_buy = AverageLineRecord{};
        m_sell = AverageLineRecord{};
        return;
    }
    SetAverage(m_buy, 1, totals->buyLots, totals->buyPriceTimesLots);
    SetAverage(m_sell, 2, totals->sellLots, totals->sellPriceTimesLots);
}

bool TradeLineList::HasLines(std::uint32_t id, int kind) const
{
    return std::any_of(m_records.begin(), m_records.end(), [id, kind](const TradeLineRecord& record) {
        return record.id == id && TradeLineKindMatches(record.kind, kind);
    });
}

// Needs the exact kind; the group kinds 3 and 7 find nothing, as no record is made with them. The
// pointer holds until the list next changes.
TradeLineRecord* TradeLineList::Find(std::uint32_t id, int kind)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(), [id, kind](const TradeLineRecord& record) {
        return record.id == id && record.kind == kind;
    });
    return it == m_records.end() ? nullptr : &*it;
}

} // namespace pxr9::kline
