#pragma once
// A trade side on which every quote code is an enabled trade symbol with two digits and a product
// without extra spread, as the broker's index contracts are: the quote board's tests and benchmark
// run without a trading login. (Without a product the quote store keeps buy and sell prices of live
// pushes unchanged.)

#include "marketdata/TradeSide.h"
#include "trading/TradeShowNames.h"

namespace pxr9::quotes::testing {

class AllTradableSide : public marketdata::ITradeSide
{
public:
    std::optional<marketdata::TradeSymbolSummary> GetSymbolInfo(int) const override
    {
        return marketdata::TradeSymbolSummary{2, true, 1, {}};
    }
    std::optional<CString> GetShowName(int) const override { return std::nullopt; }
    std::optional<marketdata::TradeProductPricing> GetProductPricing(int) const override
    {
        return marketdata::TradeProductPricing{2, 0, 0};
    }
    std::uint64_t GetPricingGeneration() const override { return 0; } // the products never change
    int GetSubscriptionCrossCode(int) const override { return 0; }
    CString GetAccountCurrency() const override { return L"USD"; }
    bool IsLockSymbolKnown(int) const override { return true; }
    bool HasLockSymbolEntry(int) const override { return true; }
    int GetDisplayDigits(int) const override { return 2; }
    // The trade store's own rule: an oil contract's or index's name, else none.
    CString FormatContractName(const CString& name) const override
    {
        CString contract;
        return ::FormatContractName(name, contract) ? contract : CString();
    }
    void SetServerTime(std::int64_t) override {}
    std::optional<int> FindUsdCross(const CString&, bool&) const override { return std::nullopt; }
    std::optional<double> GetGroupProfitRate() const override { return std::nullopt; }
    std::optional<int> GetCodeIdByTradeName(const CString&) const override { return std::nullopt; }
    bool CanOpen(int) const override { return true; }
};

} // namespace pxr9::quotes::testing
