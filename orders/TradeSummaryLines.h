#pragma once
// The order dialog's success lines of the optional trade summary ("output.txt", read by outside
// tools): a market order opened and a pending order placed, each with the login account, the
// number, the direction word, the lots, the product's name, the price and the two levels; a
// position closed through the close dialog. The quotation marks around each value belong to the
// line.

#include "orders/TradeRowInfo.h"
#include "outside/qkconnect/OrderRecords.h"
#include "platform/core/CString.h"

namespace pxr9::orders {

// "市价开仓成功,交易账号=...": the position the market order opened.
[[nodiscard]] CString MarketOpenedLine(const CString& account, const TradeRowInfo& row);
// "挂单成功,交易账号=...": the pending order the broker placed; `productName` is its display name.
[[nodiscard]] CString PendingPlacedLine(const CString& account, const PXR9_DATA_ORDER& order,
                                        const CString& productName);
// "平仓成功,交易账号=...": the close dialog's closed position `closed` (its closing deal's order
// number and price), the lots the dialog sent and the product's display name. The direction word
// is the closing trade's: "buy" for a sell position.
[[nodiscard]] CString PositionClosedLine(const CString& account, const _st_Data2_Pos& closed, double lots,
                                         const CString& productName);

} // namespace pxr9::orders
