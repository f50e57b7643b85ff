/*
 * Builds one line of text for each kind of trade success by filling a fixed format from the record
 * it is given. The functions only return the line; they keep no state and write nothing.
 */
#include "orders/TradeSummaryLines.h"

#include "trading/session/TradeTexts.h"

namespace pxr9::orders {

namespace {

// The specifiers must match the Format call's arguments in order and type; here the number is
// already text, hence %s. One %s is split across two literals, which the compiler joins.
constexpr const wchar_t* kMarketOpenedFormat =
    L"\u5E02\u4EF7\u5F00\u4ED3\u6210\u529F,\u4EA4\u6613\u8D26\u53F7=\"%s\",\u8BA2\u5355\u53F7=\"%s\",\u65B9\u5411=\"%"
    L"s\","
    L"\u624B\u6570=\"%f\",\u4EA7\u54C1=\"%s\",\u4EF7\u683C=\"%f\",\u6B62\u76C8=\"%f\",\u6B62\u635F=\"%f\"";
// The order number is numeric here, hence %u. Plain %f writes six decimals, so 0.1 lots appear as
// "0.100000".
constexpr const wchar_t* kPendingPlacedFormat =
    L"\u6302\u5355\u6210\u529F,\u4EA4\u6613\u8D26\u53F7=\"%s\",\u8BA2\u5355\u53F7=\"%u\",\u65B9\u5411=\"%s\","
    L"\u624B\u6570=\"%f\",\u4EA7\u54C1=\"%s\",\u4EF7\u683C=\"%f\",\u6B62\u76C8=\"%f\",\u6B62\u635F=\"%f\"";
// Lots have two decimals here, so 0.1 appears as "0.10".
constexpr const wchar_t* kPositionClosedFormat =
    L"\u5E73\u4ED3\u6210\u529F,\u4EA4\u6613\u8D26\u53F7=\"%s\",\u8BA2\u5355\u53F7=\"%d\",\u65B9\u5411=\"%s\","
    L"\u624B\u6570=\"%.2f\",\u4EA7\u54C1=\"%s\"\uFF0C\u4EF7\u683C=\"%f\"";

// The direction word: "sell" for a sell (2), "buy" otherwise.
CString DirectionWord(std::uint8_t direction)
{
    return trading::session::LangText(direction == 2 ? 8998 : 9002);
}

} // namespace

CString MarketOpenedLine(const CString& account, const TradeRowInfo& row)
{
    CString line;
    // The temporary direction text lives until this whole statement ends, so its pointer stays
    // valid during Format; keeping the pointer in a variable first would leave it dangling.
    line.Format(kMarketOpenedFormat, account.GetString(), row.idText.GetString(), DirectionWord(row.dir).GetString(),
                row.lots, row.showName.GetString(), row.openPrice, row.takeProfit, row.stopLoss);
    return line;
}

CString PendingPlacedLine(const CString& account, const PXR9_DATA_ORDER& order, const CString& productName)
{
    CString line;
    line.Format(kPendingPlacedFormat, account.GetString(), order.id, DirectionWord(order.dir).GetString(), order.volume,
                productName.GetString(), order.price, order.takeprofit, order.stoploss);
    return line;
}

CString PositionClosedLine(const CString& account, const _st_Data2_Pos& closed, double lots, const CString& productName)
{
    // The record's direction is the position's own, so the words below are swapped compared with
    // DirectionWord.
    const bool sellPosition = qkconnect::DirectionOf(closed.dr) == qkconnect::TradeDirection::kSell;
    CString line;
    line.Format(kPositionClosedFormat, account.GetString(), static_cast<int>(closed.orderid),
                trading::session::LangText(sellPosition ? 9002 : 8998).GetString(), lots, productName.GetString(),
                closed.closeprice);
    return line;
}

} // namespace pxr9::orders
