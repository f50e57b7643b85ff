#pragma once
// TradeRowInfo: the order dialog's and the flash popup's own copy of the position or order row a
// trade dialog works on (the result page shows it). Fields mirror the position row's of the same
// meaning; the points flag and the two distances are cleared whenever a row is copied in and are
// filled from an order's answer. Every number is zero and every text empty after construction.

#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PositionRow.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <string>

struct TradeRowInfo
{
    CString idText;
    std::string code; // trade name (ANSI)
    double lots = 0;
    double margin = 0;
    double swap = 0;
    std::int64_t openTime = 0;
    double openPrice = 0;
    double commission = 0;
    std::uint8_t dir = 0; // 1 buy, 2 sell
    double profit = 0;
    double totalProfit = 0;
    double closePrice = 0;
    std::int32_t orderId = 0;
    double reserved105[2]{};
    std::uint8_t status = 0;
    double stopLoss = 0;
    double takeProfit = 0;
    std::uint8_t usePoints = 0;
    std::uint16_t lossPoints = 0;
    std::uint16_t winPoints = 0;
    CString showName;

    // The position row copied in (points cleared).
    static TradeRowInfo FromPosition(const PXR9_CHICANG_INDENT& row)
    {
        TradeRowInfo info;
        info.idText = row.id.Get().c_str();
        info.code = row.code.Get();
        info.lots = row.lots;
        info.margin = row.margin;
        info.swap = row.swap;
        info.openTime = row.opentime;
        info.openPrice = row.openprice;
        info.commission = row.commission;
        info.dir = row.dir;
        info.profit = row.profit;
        info.totalProfit = row.totalprofit;
        info.closePrice = row.closeprice;
        info.orderId = row.orderid;
        info.reserved105[0] = row.reserved105[0];
        info.reserved105[1] = row.reserved105[1];
        info.status = row.status;
        info.stopLoss = row.stoploss;
        info.takeProfit = row.takeprofit;
        return info;
    }
};
