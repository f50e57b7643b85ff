/*
 * Answers what the portfolio needs to know about products from two sources, the trade store and
 * the market-data hub. The trade store is asked with the key IdToKey makes of a code id, the
 * dictionary with the id itself. Describe starts from the symbol record and adds the dictionary's
 * names to it.
 */
#include "web/PortfolioCatalogue.h"

#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "trading/SymbolFields.h"
#include "trading/TradeData.h"

namespace pxr9::web {
namespace {

// The default block's name, as the watch list stores it (simplified Chinese).
constexpr UINT kWatchListBlockText = 11985;

// Null both for an unknown product and for a product that has no symbol record.
std::shared_ptr<PXR9_DATA_SYMBOL> SymbolRecord(std::uint32_t codeId)
{
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(static_cast<std::int32_t>(codeId)));
    return product ? product->symbol : nullptr;
}

} // namespace

std::vector<int> StoreCatalogue::WatchListCodes() const
{
    std::vector<int> codes;
    CData::GetInstance()->GetZiXuan().GetCodes(
        CTextRes::GetInstance()->LoadStringW(kWatchListBlockText, CTextRes::kBaseLanguage), codes);
    return codes;
}

PortfolioProduct StoreCatalogue::Describe(std::uint32_t codeId) const
{
    PortfolioProduct product;
    product.proId = codeId;
    const std::shared_ptr<PXR9_DATA_SYMBOL> symbol = SymbolRecord(codeId);
    // Without a symbol record the result carries only the id; the dictionary is not asked.
    if (!symbol)
        return product;
    product.precise = symbol->digits;
    product.ushPips = trading::EffectivePipsRatio(*symbol);
    CodeInfo info;
    // A code the dictionary does not know keeps its digits and pips, and names stays as
    // constructed.
    if (CData::GetInstance()->GetDict().GetCodeInfo(static_cast<int>(codeId), info))
        product.names = PortfolioProduct::Names{info.strTraditionalName.ToUtf8(), info.strEnglishName.ToUtf8(),
                                                info.strSimplifiedName.ToUtf8(), info.nZoneId};
    return product;
}

bool StoreCatalogue::IsKnownProduct(std::uint32_t codeId) const
{
    return CTradeData::GetInstance()->GetProduct(IdToKey(static_cast<std::int32_t>(codeId))) != nullptr;
}

} // namespace pxr9::web
