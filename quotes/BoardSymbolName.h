#pragma once
// The name the quote board and the mini mode show a product under: the dictionary's name in the
// trader's name mode, except that in English a contract product (symbol type 2) shows its contract's
// name, as the trade windows do. UI thread.

#include "platform/core/CString.h"

struct CodeInfo;
struct TradeProduct;

namespace pxr9::quotes {

// The name of a code the dictionary knows (`code`) in `nameMode`; `product` is the trade store's
// product of the code, or null when it has none.
[[nodiscard]] CString BoardSymbolName(const CodeInfo& code, const TradeProduct* product, int nameMode);

} // namespace pxr9::quotes
