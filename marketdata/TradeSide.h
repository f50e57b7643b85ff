#pragma once
// What the market-data stores ask of the trading session's store. The trade store is built above
// market data, so it installs an implementation of this interface when it is created
// (SetTradeSide) and removes it when it goes; until then every question gets the "unknown" answer
// of the default implementation. Calls come from the feed's threads as well as the UI thread: an
// implementation guards its own data.

#include "platform/core/CString.h"

#include <cstdint>
#include <optional>

namespace pxr9::marketdata {

// The trade-side facts of one symbol (the trade store's symbol information of a quote code).
struct TradeSymbolSummary
{
    int digits = 2;       // first field of the trade store's symbol information
    bool enabled = false; // the symbol may be shown for trading
    int tradeMode = 0;    // 1 full, 3 close only, 404 unknown
    CString displayName;  // the symbol's display name, translated for the current language
};

// The pricing facts of a trade product that has a symbol record.
struct TradeProductPricing
{
    int digits = 0;              // price digits of the symbol record
    std::int16_t spreadBuy = 0;  // first signed spread value, in points
    std::int16_t spreadSell = 0; // second signed spread value, in points
};

class ITradeSide
{
public:
    virtual ~ITradeSide() = default;

    // The trade symbol information of a quote code; empty when the trade store does not know it.
    [[nodiscard]] virtual std::optional<TradeSymbolSummary> GetSymbolInfo(int codeId) const = 0;
    // The name a product of a quote code is shown under in the interface language (the dictionary's
    // simplified, traditional or English name); empty when the trade store has no such product.
    // UI thread.
    [[nodiscard]] virtual std::optional<CString> GetShowName(int codeId) const = 0;
    // The product of a quote code with its symbol record; empty without product or record.
    [[nodiscard]] virtual std::optional<TradeProductPricing> GetProductPricing(int codeId) const = 0;
    // Rises with every change that may change an answer of GetProductPricing, so the quote store
    // may keep an answer while it stays the same. Asked for every live quote: cheap, no lock.
    [[nodiscard]] virtual std::uint64_t GetPricingGeneration() const = 0;
    // The code whose live quotes a subscription of codeId also needs to convert profits into USD;
    // 0 when the code has no such cross code.
    [[nodiscard]] virtual int GetSubscriptionCrossCode(int codeId) const = 0;
    // The currency of the account's group ("USD", "CNY", ...); empty before the login.
    [[nodiscard]] virtual CString GetAccountCurrency() const = 0;
    // Whether the trade server's locked symbol table lists the code (any entry / a non-null entry of
    // its first table); the quote store stores page quotes only for such codes.
    [[nodiscard]] virtual bool IsLockSymbolKnown(int codeId) const = 0;
    [[nodiscard]] virtual bool HasLockSymbolEntry(int codeId) const = 0;
    // The digits a quote of the code is shown with.
    [[nodiscard]] virtual int GetDisplayDigits(int codeId) const = 0;
    // The contract name of a futures or index symbol's English name ("CL2405" style names); empty
    // when the name is not a contract's, so callers can fall back to a name of their own.
    [[nodiscard]] virtual CString FormatContractName(const CString& englishName) const = 0;
    // The quote server's time reaches the trade store (0 is ignored there).
    virtual void SetServerTime(std::int64_t serverTime) = 0;
    // The quote code of the trade product that converts `currency` into USD, and whether it is
    // inverted ("USD" followed by the currency); empty when the trade store has none.
    [[nodiscard]] virtual std::optional<int> FindUsdCross(const CString& currency, bool& inverted) const = 0;
    // The rate the group's profit product keeps (group currency per USD); empty without one.
    [[nodiscard]] virtual std::optional<double> GetGroupProfitRate() const = 0;
    // The quote code of the trade symbol with that name; empty when unknown.
    [[nodiscard]] virtual std::optional<int> GetCodeIdByTradeName(const CString& name) const = 0;
    // Whether a position in the code's product may be opened now: the product exists and is within
    // its trading hours and validity, enabled and fully tradable. UI thread.
    [[nodiscard]] virtual bool CanOpen(int codeId) const = 0;
};

// The installed trade side, or the default one that knows nothing. Never null.
[[nodiscard]] ITradeSide& GetTradeSide();
// Installs `tradeSide` (not owned; nullptr restores the default). The caller keeps it alive until it
// installs another one.
void SetTradeSide(ITradeSide* tradeSide);
// Rises with every SetTradeSide (from 1): with the installed side's GetPricingGeneration it tells
// whether an answer of GetProductPricing taken earlier still holds.
[[nodiscard]] std::uint64_t GetTradeSideInstallation();

} // namespace pxr9::marketdata
