/*
 * Tests for a null product or missing symbol before using its id.
 */
#include "trading/TradeTimeChecks.h"

#include "marketdata/TradeSchedules.h"

bool IsInTradeTime(const TradeProduct* product)
{
    return product != nullptr && product->symbol && pxr9::marketdata::IsInTradeTime(product->symbol->id);
}
