#pragma once
// QuoteCodeFacts: what the quote store asks about a code on every quote it stores - the code's
// category key (and so whether the dictionary still knows it) and the pricing of its trade product -
// kept beside the code's stored quote. Each answer is kept with the version of the source it came
// from (the dictionary's brief publication; the trade side's installation and pricing generation)
// and asked for again as soon as that version changed, so it is never older than the last change of
// its source. Not thread-safe: the quote store guards it with its own lock.

#include "marketdata/TradeSide.h"

#include <cstdint>
#include <optional>

class CDict;

namespace pxr9::marketdata {

class QuoteCodeFacts final
{
public:
    // The code's category key; none when the dictionary does not know the code. `publication` is
    // the dictionary's CDict::GetBriefsPublication, read by the caller: while it is the number the
    // kept key was read at, the key is answered inline (asked for every live quote).
    [[nodiscard]] std::optional<int> CategoryKey(const CDict& dictionary, std::uint64_t publication, int codeId)
    {
        if (m_briefsPublication != 0 && m_briefsPublication == publication)
            return m_categoryKey;
        return ReadCategoryKey(dictionary, codeId);
    }
    // The pricing of the code's trade product; none without product or symbol record.
    [[nodiscard]] const std::optional<TradeProductPricing>& Pricing(int codeId);

private:
    [[nodiscard]] std::optional<int> ReadCategoryKey(const CDict& dictionary, int codeId);

    std::uint64_t m_briefsPublication = 0; // 0: no category key kept
    int m_categoryKey = 0;
    std::uint64_t m_tradeSideInstallation = 0; // 0: no pricing kept
    std::uint64_t m_pricingGeneration = 0;
    std::optional<TradeProductPricing> m_pricing;
};

} // namespace pxr9::marketdata
