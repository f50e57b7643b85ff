#pragma once
// The contract terms of a trade symbol for the contract window: margins, volumes,
// interest, trading status and weekly trading hours as one styled JSON text (UTF-8), read by key.
// UI thread.

#include <optional>
#include <string>

class CTradeData;

namespace pxr9::trading {

class SymbolSpecBuilder final
{
public:
    explicit SymbolSpecBuilder(const CTradeData& store) : m_store(store) {}

    // The JSON text of the code; nothing when the dictionary does not know the code or no product
    // with a symbol record exists for it.
    [[nodiscard]] std::optional<std::string> BuildSymbolSpec(int codeId) const;

private:
    const CTradeData& m_store;
};

} // namespace pxr9::trading
