#pragma once
// The trade store's answers to the market-data stores (ITradeSide). The questions come from the
// feed's threads as well as the UI thread, so every answer is taken from thread-safe data: the
// locked symbol table (CInterfaceLockSymbol), the store's locked copy of the group currency and
// its atomic server time.

#include "marketdata/TradeSide.h"

class CTradeData;

namespace pxr9::trading {

class TradeSideLink final : public pxr9::marketdata::ITradeSide
{
public:
    explicit TradeSideLink(CTradeData& store) : m_store(store) {}

    [[nodiscard]] std::optional<pxr9::marketdata::TradeSymbolSummary> GetSymbolInfo(int codeId) const override;
    [[nodiscard]] std::optional<CString> GetShowName(int codeId) const override;
    [[nodiscard]] std::optional<pxr9::marketdata::TradeProductPricing> GetProductPricing(int codeId) const override;
    // The locked symbol table's generation: the pricing is read from its records alone.
    [[nodiscard]] std::uint64_t GetPricingGeneration() const override;
    [[nodiscard]] int GetSubscriptionCrossCode(int codeId) const override;
    [[nodiscard]] CString GetAccountCurrency() const override;
    [[nodiscard]] bool IsLockSymbolKnown(int codeId) const override;
    [[nodiscard]] bool HasLockSymbolEntry(int codeId) const override;
    [[nodiscard]] int GetDisplayDigits(int codeId) const override;
    [[nodiscard]] CString FormatContractName(const CString& englishName) const override;
    void SetServerTime(std::int64_t serverTime) override;
    [[nodiscard]] std::optional<int> FindUsdCross(const CString& currency, bool& inverted) const override;
    // The last price of the group's profit product (UI thread, as the profit arithmetic runs).
    [[nodiscard]] std::optional<double> GetGroupProfitRate() const override;
    [[nodiscard]] std::optional<int> GetCodeIdByTradeName(const CString& name) const override;
    [[nodiscard]] bool CanOpen(int codeId) const override;

private:
    CTradeData& m_store;
};

} // namespace pxr9::trading
