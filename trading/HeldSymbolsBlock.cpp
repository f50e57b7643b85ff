#include "trading/HeldSymbolsBlock.h"

#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/ZiXuan.h"
#include "trading/TradeData.h"

#include <algorithm>

namespace pxr9::trading {

std::vector<UINT> HeldCodes(const CTradeData& store)
{
    std::vector<UINT> codes;
    for (const auto& [id, row] : store.Book().GetPositionRows()) {
        if (!row || !row->product)
            continue;
        const TradeProduct& product = *row->product;
        const int codeId = product.codeId != 0 ? product.codeId : KeyToId(product.source);
        if (codeId > 0 && std::find(codes.begin(), codes.end(), static_cast<UINT>(codeId)) == codes.end())
            codes.push_back(static_cast<UINT>(codeId));
    }
    return codes;
}

void RefreshHeldSymbolsBlock(const CTradeData& store)
{
    const std::vector<UINT> codes = HeldCodes(store);
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    std::vector<int> shown;
    watchList.GetCodes(CZiXuan::kHeldBlockName, shown);
    if (std::equal(codes.begin(), codes.end(), shown.begin(), shown.end(),
                   [](UINT code, int listed) { return static_cast<int>(code) == listed; }))
        return;
    // Before the watch list has its blocks (the trade symbols are still loading) nothing is set;
    // the next change of the positions sets it.
    watchList.SetBlockCodes(CZiXuan::kHeldBlockName, codes);
}

} // namespace pxr9::trading
