#pragma once
// The account's trading on one symbol as horizontal chart lines: the open price of every open
// position, the price of every pending order, the stop-loss and take-profit levels of both, and the
// lots-weighted average open price of the buy and of the sell positions. Built from the trade store
// on a reload and kept in step by the trade session's position and order events. UI thread only.

#include "outside/qkconnect/OrderRecords.h"

#include <cstdint>
#include <vector>

class CTradeData;

namespace pxr9::kline {

// Line kinds; 3 and 7 name all lines of one position or order in events and removals.
enum TradeLineKind : std::uint16_t
{
    kLinePosition = 0,
    kLinePositionStopLoss = 1,
    kLinePositionTakeProfit = 2,
    kLinePositionGroup = 3,
    kLineOrder = 4,
    kLineOrderStopLoss = 5,
    kLineOrderTakeProfit = 6,
    kLineOrderGroup = 7,
};

// Trade events of the trade session.
enum TradeLineEvent
{
    kTradeLineRemoved = 0,
    kTradeLineAdded = 1,
    kTradeLineChanged = 2,
};

// Where a line's label sits along the line.
enum TradeLabelPosition
{
    kLabelLeft = 0,
    kLabelMiddle = 1,
    kLabelRight = 2,
};

struct TradeLineRecord
{
    pxr9::qkconnect::TradeDirection direction = pxr9::qkconnect::TradeDirection::kNone;
    std::uint16_t kind = 0;
    std::uint32_t id = 0; // position or order number
    double lots = 0;
    int labelPosition = kLabelLeft;
    float labelRatio = 0;
    std::uint8_t useRatio = 0; // the user placed the label by dragging it
    double price = 0;
    std::int64_t openTime = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // the drawn line, computed at each paint
    int labelLeft = 0, labelTop = 0, labelRight = 0, labelBottom = 0;
    std::uint8_t freeze = 0; // a drag copy keeps y1
};

struct AverageLineRecord
{
    std::uint16_t side = 0; // 1 buy, 2 sell, 0 cleared
    double lots = 0;
    int labelPosition = kLabelLeft;
    float labelRatio = 1.0F;
    std::uint8_t useRatio = 0;
    double price = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int labelLeft = 0, labelTop = 0, labelRight = 0, labelBottom = 0;
    std::uint8_t freeze = 0;
};

// Whether a record belongs to `kind`: the kind itself, or one of the group kinds 3 and 7.
[[nodiscard]] bool TradeLineKindMatches(std::uint16_t recordKind, int kind);

struct TradeLineSwitches
{
    bool dealLines = false;
    bool dealAverageLines = false;
    bool consignLines = false;
};

class TradeLineList final
{
public:
    // Rebuilds every line of `codeId` from the store, ordered by open time.
    void Reload(const CTradeData& store, int codeId, const TradeLineSwitches& switches);
    // One position or order changed (kinds 3 and 7 name all of its lines); false when nothing
    // changed in the list.
    bool OnTradeEvent(const CTradeData& store, int codeId, std::uint32_t id, int kind, int event,
                      const TradeLineSwitches& switches);
    bool RemoveLines(const CTradeData& store, int codeId, std::uint32_t id, int kind,
                     std::vector<TradeLineRecord>* saved = nullptr);
    bool AddLines(const CTradeData& store, int codeId, std::uint32_t id, int kind,
                  const std::vector<TradeLineRecord>* saved = nullptr);
    void UpdateLines(const CTradeData& store, int codeId, std::uint32_t id, int kind);
    void UpdateAverageLines(const CTradeData& store, int codeId);

    [[nodiscard]] std::vector<TradeLineRecord>& Records() { return m_records; }
    [[nodiscard]] const std::vector<TradeLineRecord>& Records() const { return m_records; }
    [[nodiscard]] TradeLineRecord* Find(std::uint32_t id, int kind);
    // Whether a line of the position or order is shown (kinds 3 and 7 name all of its lines).
    [[nodiscard]] bool HasLines(std::uint32_t id, int kind) const;
    [[nodiscard]] AverageLineRecord& BuyAverage() { return m_buy; }
    [[nodiscard]] AverageLineRecord& SellAverage() { return m_sell; }
    [[nodiscard]] const AverageLineRecord& BuyAverage() const { return m_buy; }
    [[nodiscard]] const AverageLineRecord& SellAverage() const { return m_sell; }
    // The price digits of the symbol (5 until a product of the symbol supplies them).
    [[nodiscard]] int AverageDigits() const { return m_averageDigits; }

private:
    std::vector<TradeLineRecord> m_records;
    AverageLineRecord m_buy;
    AverageLineRecord m_sell;
    int m_averageDigits = 5;
};

} // namespace pxr9::kline
