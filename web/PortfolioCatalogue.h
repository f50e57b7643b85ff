#pragma once
// Where the web session finds what it writes into the portfolio: the codes of the default
// watch-list block and what the trade store and the market dictionary know of each product.
// StoreCatalogue is the program's (the market-data hub and the trade store). UI thread only.

#include "web/SelectInfoSync.h"

#include <cstdint>
#include <vector>

namespace pxr9::web {

class IPortfolioCatalogue
{
public:
    virtual ~IPortfolioCatalogue() = default;

    // The codes of the default watch-list block ("我的自选"), in its order.
    [[nodiscard]] virtual std::vector<int> WatchListCodes() const = 0;
    // The product as the portfolio document writes it: names and zone when the dictionary knows
    // the code, digits and pips when the trade store holds its symbol record.
    [[nodiscard]] virtual PortfolioProduct Describe(std::uint32_t codeId) const = 0;
    // Whether the trade store holds a product of the code.
    [[nodiscard]] virtual bool IsKnownProduct(std::uint32_t codeId) const = 0;
};

class StoreCatalogue final : public IPortfolioCatalogue
{
public:
    [[nodiscard]] std::vector<int> WatchListCodes() const override;
    [[nodiscard]] PortfolioProduct Describe(std::uint32_t codeId) const override;
    [[nodiscard]] bool IsKnownProduct(std::uint32_t codeId) const override;
};

} // namespace pxr9::web
