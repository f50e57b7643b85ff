#pragma once
// The rules of the trade settings window that need no window: when a choice needs the trader's
// agreement to the statement of risk first, how the lots box's text becomes fixed lots, and how
// the confirmed lot choice reaches every product's starting lots. UI thread (the trade store).

#include "platform/core/CString.h"
#include "trading/TradeSettingFiles.h"

#include <optional>

class CTradeData;

namespace pxr9::orders {

// A newly chosen one-click or double-click trade mode, or the quick close while it is not stored,
// asks for the statement of risk; going back to the standard modes never does.
[[nodiscard]] bool NeedsRiskStatement(const TradeSettings& stored, int tradeMode, bool quickClose);
// The fixed lots of the lots box's text: none for an empty text, one that is not a number or not
// above 0.
[[nodiscard]] std::optional<double> ParseFixedLots(const CString& text);
// Every product's starting lots become the fixed lots while fixed lots are on, else the product's
// last traded lots.
void ApplyDefaultLots(CTradeData& store);

} // namespace pxr9::orders
