#pragma once
// Values derived from a trade-server symbol record that several parts of the trade store need.

#include "outside/qkconnect/SymbolRecords.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <string>

namespace pxr9::trading {

// The large pips ratio, or the 8-bit one when the large one is 0.
[[nodiscard]] std::uint32_t EffectivePipsRatio(const PXR9_DATA_SYMBOL& symbol);
// The quote code id of the symbol: the first four bytes of its source text in the ANSI code page.
[[nodiscard]] std::int32_t SymbolCodeId(const PXR9_DATA_SYMBOL& symbol);
// The record's texts as CStrings and as ANSI bytes.
[[nodiscard]] CString SymbolName(const PXR9_DATA_SYMBOL& symbol);
[[nodiscard]] CString SymbolDisplayName(const PXR9_DATA_SYMBOL& symbol);
[[nodiscard]] std::string SymbolSourceAnsi(const PXR9_DATA_SYMBOL& symbol);
// Base currency followed by profit currency ("USDJPY").
[[nodiscard]] CString SymbolCurrencyPair(const PXR9_DATA_SYMBOL& symbol);
// Takes over an update of a stored record: the stored id and header and the stored display name
// stay; the update's display name goes to the new-display-name field.
void ApplySymbolUpdate(PXR9_DATA_SYMBOL& stored, const PXR9_DATA_SYMBOL& update);

} // namespace pxr9::trading
