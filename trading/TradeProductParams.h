#pragma once
// The product parameter records that the order, close and quick-trade windows read, by the
// symbol's display name (ANSI). Process-wide; emptied by every successful login. UI thread.

#include "outside/qkconnect/SymbolRecords.h"
#include "trading/SymbolCodes.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TradeProductParam
{
    std::string name;       // the display name
    std::string secondName; // empty
    std::string source;     // the quote code text
    double minimumLots = 0.1;
    double minVolume = 0;
    double maxVolume = 0;
    double volumeStep = 0;
    float buyInterest = 0;
    float sellInterest = 0;
    std::uint32_t contract = 0;
    float spreadBuy = 0;
    float spreadSell = 0;
    std::uint8_t digits = 0;
    std::uint8_t pipsRatio = 0;
    std::uint32_t largePipsRatio = 0;
    float stopDistance = 0; // stop level divided by the effective pips ratio
    float stopDistance2 = 0;
    std::uint8_t tradable = 0;
    std::uint8_t enable = 0;
    std::uint8_t interestKind = 0;
    CString wideName;
    std::int32_t digits2 = 0;
    double point = 1.0; // 10^-digits
    std::vector<float> volumes;
    double priceStep = 0.0001;

    // Fills the record from a symbol; gold and silver are the brand's configured codes.
    static TradeProductParam FromSymbol(const PXR9_DATA_SYMBOL& symbol, const CString& goldCode,
                                        const CString& silverCode);
};

namespace pxr9::trading {

class TradeProductParams final
{
public:
    [[nodiscard]] static TradeProductParams& Instance();

    // Adds the symbol's record (an existing name keeps its record).
    void Add(const PXR9_DATA_SYMBOL& symbol, const MetalCodes& codes = MetalCodes::Configured());
    // Refreshes the record of an existing name; nothing for an unknown one.
    void Update(const PXR9_DATA_SYMBOL& symbol, const MetalCodes& codes = MetalCodes::Configured());
    [[nodiscard]] const TradeProductParam* Find(const std::string& displayName) const;
    void Clear();
    [[nodiscard]] std::size_t GetCount() const { return m_params.size(); }

private:
    std::map<std::string, TradeProductParam> m_params; // display name (ANSI) -> record
};

} // namespace pxr9::trading
