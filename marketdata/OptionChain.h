#pragma once
// The option-chain index of the dictionary: underlying (first three characters of an option code)
// -> (year << 16 | month) -> strike -> (call code id, put code id). Not thread-safe: the dictionary
// guards it with its lock.

#include "platform/core/CString.h"

#include <map>
#include <optional>
#include <string>

namespace pxr9::marketdata {

class OptionChain final
{
public:
    struct StrikeEntry
    {
        int callCodeId = 0;
        int putCodeId = 0;
    };

    // Sets the call or the put id of the strike entry, keeping the other.
    void File(const CString& underlying, int year, int month, int strike, bool isPut, int codeId);
    [[nodiscard]] std::optional<StrikeEntry> Find(const CString& underlying, int year, int month, int strike) const;
    void Clear() { m_chains.clear(); }

private:
    std::map<std::wstring, std::map<int, std::map<int, StrikeEntry>>> m_chains;
};

} // namespace pxr9::marketdata
