/*
 * Reads a code's facts from their sources and keeps each with the version number it belongs to;
 * the numbers do not identify the code, so one object must serve a single code id.
 */
#include "marketdata/QuoteCodeFacts.h"

#include "marketdata/Dict.h"

namespace pxr9::marketdata {

std::optional<int> QuoteCodeFacts::ReadCategoryKey(const CDict& dictionary, int codeId)
{
    int categoryKey = 0;
    std::uint64_t publication = 0;
    if (!dictionary.GetCategoryKey(codeId, categoryKey, publication))
        return std::nullopt;
    m_briefsPublication = publication;
    m_categoryKey = categoryKey;
    return m_categoryKey;
}

const std::optional<TradeProductPricing>& QuoteCodeFacts::Pricing(int codeId)
{
    // The installation first: a new number guarantees the new side below.
    const std::uint64_t installation = GetTradeSideInstallation();
    const ITradeSide& tradeSide = GetTradeSide();
    const std::uint64_t generation = tradeSide.GetPricingGeneration();
    if (installation != m_tradeSideInstallation || generation != m_pricingGeneration) {
        // An empty answer is kept too, so a code without a product is not looked up again until a
        // number changes.
        m_pricing = tradeSide.GetProductPricing(codeId);
        m_tradeSideInstallation = installation;
        m_pricingGeneration = generation;
    }
    return m_pricing;
}

} // namespace pxr9::marketdata
