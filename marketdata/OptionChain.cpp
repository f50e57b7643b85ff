/*
 * Files option code ids under nested maps and looks them up again. File creates missing levels as
 * it goes, while Find creates none and returns a copy of the entry.
 */
#include "marketdata/OptionChain.h"

namespace pxr9::marketdata {

void OptionChain::File(const CString& underlying, int year, int month, int strike, bool isPut, int codeId)
{
    // The year sits above the low 16 bits, so expiries sort by year, then month.
    StrikeEntry& entry = m_chains[underlying.Str()][year << 16 | month][strike];
    (isPut ? entry.putCodeId : entry.callCodeId) = codeId;
}

std::optional<OptionChain::StrikeEntry> OptionChain::Find(const CString& underlying, int year, int month,
                                                          int strike) const
{
    const auto chain = m_chains.find(underlying.Str());
    if (chain == m_chains.end())
        return std::nullopt;
    const auto expiry = chain->second.find(year << 16 | month);
    if (expiry == chain->second.end())
        return std::nullopt;
    const auto entry = expiry->second.find(strike);
    if (entry == expiry->second.end())
        return std::nullopt;
    return entry->second;
}

} // namespace pxr9::marketdata
