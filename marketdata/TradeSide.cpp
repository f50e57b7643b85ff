/*
 * Holds the one process-wide pointer to the trade side and counts its installations. The pointer
 * starts at a built-in object that answers "unknown", and installing null puts that object back,
 * so readers dereference what they load without a null check.
 */
#include "marketdata/TradeSide.h"

#include <atomic>

namespace pxr9::marketdata {
namespace {

// Answers for a terminal without a trade store: nothing is known, nothing is enabled.
class UnknownTradeSide final : public ITradeSide
{
public:
    std::optional<TradeSymbolSummary> GetSymbolInfo(int) const override { return std::nullopt; }
    std::optional<CString> GetShowName(int) const override { return std::nullopt; }
    std::optional<TradeProductPricing> GetProductPricing(int) const override { return std::nullopt; }
    std::uint64_t GetPricingGeneration() const override { return 0; }
    int GetSubscriptionCrossCode(int) const override { return 0; }
    CString GetAccountCurrency() const override { return {}; }
    bool IsLockSymbolKnown(int) const override { return false; }
    bool HasLockSymbolEntry(int) const override { return false; }
    // The same value as the default of TradeSymbolSummary::digits.
    int GetDisplayDigits(int) const override { return 2; }
    CString FormatContractName(const CString&) const override { return {}; }
    void SetServerTime(std::int64_t) override {}
    std::optional<int> FindUsdCross(const CString&, bool&) const override { return std::nullopt; }
    std::optional<double> GetGroupProfitRate() const override { return std::nullopt; }
    std::optional<int> GetCodeIdByTradeName(const CString&) const override { return std::nullopt; }
    bool CanOpen(int) const override { return false; }
};

UnknownTradeSide g_unknownTradeSide;
std::atomic<ITradeSide*> g_tradeSide{&g_unknownTradeSide};
// Raised after the side is stored: a reader that sees the new number also sees the new side.
std::atomic<std::uint64_t> g_installation{1};

} // namespace

ITradeSide& GetTradeSide()
{
    return *g_tradeSide.load(std::memory_order_acquire);
}

void SetTradeSide(ITradeSide* tradeSide)
{
    // The release store pairs with the acquire load in GetTradeSide: a thread that gets the new
    // pointer also sees everything written to the object before it was installed.
    g_tradeSide.store(tradeSide ? tradeSide : &g_unknownTradeSide, std::memory_order_release);
    // Removals count as well: starting from 1, one installation and one removal give 3.
    g_installation.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t GetTradeSideInstallation()
{
    return g_installation.load(std::memory_order_acquire);
}

} // namespace pxr9::marketdata
