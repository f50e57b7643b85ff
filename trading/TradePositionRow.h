#pragma once
// A position row of the trade store: the positions grid's row record with the product it belongs
// to and the code id of the product that converts its profit into USD. Rows are shared with the
// windows that read them; the product pointer inside the row record is kept equal to `product`,
// which keeps the product alive as long as the row is.

#include "outside/qkconnect/PositionRow.h"
#include "trading/TradeProduct.h"

#include <memory>

struct TradePositionRow
{
    PXR9_CHICANG_INDENT row;
    TradeProductPtr product;
    std::int32_t crossCodeId = 0;

    void SetProduct(TradeProductPtr value)
    {
        product = std::move(value);
        row.product = product.get();
    }
    [[nodiscard]] CString Id() const { return CString(row.id.Get()); }
    // The rate with which the margin estimate weights the row's lots (row byte 166): the rate of
    // USD into the account currency when the store took the position.
    [[nodiscard]] double ConversionRate() const { return row.reserved142[3]; }
    void SetConversionRate(double rate) { row.reserved142[3] = rate; }
};

using TradePositionRowPtr = std::shared_ptr<TradePositionRow>;
