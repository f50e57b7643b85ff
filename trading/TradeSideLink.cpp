/*
 * Answers the market-data side's questions about trade symbols. Symbol facts and pricing come from
 * the lock symbol table, while products, the group currency and the server time go through the
 * store. Where there is no answer the methods return nullopt, 0, false or an empty string,
 * depending on their type, so callers have to test for it. The object keeps only a reference to
 * the store, which must outlive it.
 */
#include "trading/TradeSideLink.h"

#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/ProfitMath.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/SymbolFields.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeNameTranslation.h"
#include "trading/TradeShowNames.h"

namespace pxr9::trading {

std::optional<pxr9::marketdata::TradeSymbolSummary> TradeSideLink::GetSymbolInfo(int codeId) const
{
    const auto symbol = CInterfaceLockSymbol::GetInstance()->GetSymbol(codeId);
    if (!symbol)
        return std::nullopt;
    // Only an enable value of exactly 1 counts as enabled.
    return pxr9::marketdata::TradeSymbolSummary{symbol->digits, symbol->enable == 1, symbol->tradestate,
                                                SymbolDisplayName(*symbol)};
}

std::optional<CString> TradeSideLink::GetShowName(int codeId) const
{
    if (!m_store.GetProduct(IdToKey(codeId)))
        return std::nullopt;
    // The trade name is passed empty, so the last fallback has no text to show. A name that stays
    // empty is reported as nullopt, so a returned name always has text.
    const CString name = TradeShowNames(m_store).GetShowName(&codeId, std::string());
    return name.IsEmpty() ? std::nullopt : std::optional<CString>(name);
}

std::optional<pxr9::marketdata::TradeProductPricing> TradeSideLink::GetProductPricing(int codeId) const
{
    const auto symbol = CInterfaceLockSymbol::GetInstance()->GetSymbol(codeId);
    if (!symbol)
        return std::nullopt;
    return pxr9::marketdata::TradeProductPricing{symbol->digits, symbol->spread, symbol->spread2};
}

std::uint64_t TradeSideLink::GetPricingGeneration() const
{
    return CInterfaceLockSymbol::GetInstance()->GetGeneration();
}

int TradeSideLink::GetSubscriptionCrossCode(int codeId) const
{
    // Only plain symbols (type 0) that name no USD currency follow a cross code: the one their
    // product was given when the product data was last brought up to date.
    const TradeProductPtr product = m_store.GetProduct(IdToKey(codeId));
    // 0 means that there is no cross code to follow, whichever condition fails.
    if (!product || !product->symbol || product->symbol->type != 0 || product->crossFound == 0)
        return 0;
    pxr9::marketdata::ProfitSymbol currencies;
    currencies.baseCurrency = CString(product->symbol->basecurrency.Get());
    currencies.profitCurrency = CString(product->symbol->profitcurrency.Get());
    // Side 3 is the case where neither currency is USD: EUR against GBP returns the product's
    // cross code, EUR against USD returns 0.
    return GetUsdSide(&currencies) == 3 ? product->crossCodeId : 0;
}

CString TradeSideLink::GetAccountCurrency() const
{
    return m_store.GetGroupCurrency();
}

bool TradeSideLink::IsLockSymbolKnown(int codeId) const
{
    return static_cast<bool>(CInterfaceLockSymbol::GetInstance()->GetSymbol(codeId));
}

bool TradeSideLink::HasLockSymbolEntry(int codeId) const
{
    return IsLockSymbolKnown(codeId);
}

int TradeSideLink::GetDisplayDigits(int codeId) const
{
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::GetDisplayDigits(codeId);
}

CString TradeSideLink::FormatContractName(const CString& englishName) const
{
    CString out;
    // The free function fills out even when it returns false, so its result decides: "CLF6" gives
    // "USOil1601", "HK50" comes back unchanged and "EURUSD" gives an empty string.
    return ::FormatContractName(englishName, out) ? out : CString();
}

void TradeSideLink::SetServerTime(std::int64_t serverTime)
{
    m_store.SetServerTime(serverTime);
}

std::optional<int> TradeSideLink::FindUsdCross(const CString& currency, bool& inverted) const
{
    const int codeId = CInterfaceLockSymbol::GetInstance()->FindUsdCrossCodeId(currency, &inverted);
    // Code id 0 means that no cross was found. inverted goes straight to the lookup, so use it
    // only along with a returned code id.
    if (codeId == 0)
        return std::nullopt;
    return codeId;
}

std::optional<double> TradeSideLink::GetGroupProfitRate() const
{
    const TradeProductPtr product = m_store.GetGroupProfitProduct();
    // A missing product gives nullopt and not a rate of 0. The last price itself is passed on
    // unchecked, so a 0 there reaches the caller.
    if (!product)
        return std::nullopt;
    return product->lastPrice;
}

std::optional<int> TradeSideLink::GetCodeIdByTradeName(const CString& name) const
{
    int codeId = 0;
    // The lookup takes ANSI names, and codeId is used only if it succeeds.
    if (!::GetCodeIdByTradeName(CStringToAnsi(name), codeId))
        return std::nullopt;
    return codeId;
}

bool TradeSideLink::CanOpen(int codeId) const
{
    return SymbolQueries(m_store).CanOpen(codeId, nullptr);
}

} // namespace pxr9::trading
