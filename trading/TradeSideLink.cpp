#include "trading/TradeSideLink.h"

#include "foundation/TextConvert.h"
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
    return pxr9::marketdata::TradeSymbolSummary{symbol->digits, symbol->enable == 1, symbol->tradestate,
                                                SymbolDisplayName(*symbol)};
}

std::optional<pxr9::marketdata::TradeProductPricing> TradeSideLink::GetProductPricing(int codeId) const
{
    const auto symbol = CInterfaceLockSymbol::GetInstance()->GetSymbol(codeId);
    if (!symbol)
        return std::nullopt;
    return pxr9::marketdata::TradeProductPricing{symbol->digits, symbol->spread, symbol->spread2};
}

int TradeSideLink::GetSubscriptionCrossCode(int codeId) const
{
    const auto symbol = CInterfaceLockSymbol::GetInstance()->GetSymbol(codeId);
    if (!symbol)
        return 0;
    const CString base(symbol->basecurrency.Get());
    const CString profit(symbol->profitcurrency.Get());
    if (base == L"USD" || profit == L"USD")
        return 0;
    return CInterfaceLockSymbol::GetInstance()->FindUsdCrossCodeId(profit);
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
    return ::GetDisplayDigits(codeId);
}

CString TradeSideLink::FormatContractName(const CString& englishName) const
{
    CString out;
    ::FormatContractName(englishName, out);
    return out;
}

void TradeSideLink::SetServerTime(std::int64_t serverTime)
{
    m_store.SetServerTime(serverTime);
}

std::optional<int> TradeSideLink::FindUsdCross(const CString& currency, bool& inverted) const
{
    const int codeId = CInterfaceLockSymbol::GetInstance()->FindUsdCrossCodeId(currency, &inverted);
    if (codeId == 0)
        return std::nullopt;
    return codeId;
}

std::optional<double> TradeSideLink::GetGroupProfitRate() const
{
    const TradeProductPtr product = m_store.GetGroupProfitProduct();
    if (!product)
        return std::nullopt;
    return product->lastPrice;
}

std::optional<int> TradeSideLink::GetCodeIdByTradeName(const CString& name) const
{
    int codeId = 0;
    if (!::GetCodeIdByTradeName(CStringToAnsi(name), codeId))
        return std::nullopt;
    return codeId;
}

} // namespace pxr9::trading
