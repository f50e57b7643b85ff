/*
 * Derives names, code ids and ratios from a symbol record without changing it; ApplySymbolUpdate
 * alone writes to one. SymbolCodeId builds on SymbolSourceAnsi, so the id and the source text come
 * from the same conversion.
 */
#include "trading/SymbolFields.h"

#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"

#include <cstring>

namespace pxr9::trading {

std::uint32_t EffectivePipsRatio(const PXR9_DATA_SYMBOL& symbol)
{
    return symbol.largepipsratio != 0 ? symbol.largepipsratio : symbol.pipsratio;
}

std::int32_t SymbolCodeId(const PXR9_DATA_SYMBOL& symbol)
{
    return KeyToId(SymbolSourceAnsi(symbol));
}

CString SymbolName(const PXR9_DATA_SYMBOL& symbol)
{
    return CString(symbol.name.Get());
}

CString SymbolDisplayName(const PXR9_DATA_SYMBOL& symbol)
{
    return CString(symbol.displayname.Get());
}

std::string SymbolSourceAnsi(const PXR9_DATA_SYMBOL& symbol)
{
    return CStringToAnsi(CString(symbol.source.Get()));
}

CString SymbolCurrencyPair(const PXR9_DATA_SYMBOL& symbol)
{
    return CString(symbol.basecurrency.Get() + symbol.profitcurrency.Get());
}

void ApplySymbolUpdate(PXR9_DATA_SYMBOL& stored, const PXR9_DATA_SYMBOL& update)
{
    // Copied first because the assignment below overwrites it. With "Gold" stored and "Gold Spot"
    // in the update, displayname stays "Gold" and newdisplayname becomes "Gold Spot".
    const std::wstring keptDisplayName = stored.displayname.Get();
    PXR9_DATA_SYMBOL working(update);
    working.id = stored.id;
    std::memcpy(working.head, stored.head, sizeof working.head);
    stored = working;
    stored.newdisplayname = update.displayname;
    stored.displayname.Set(keptDisplayName);
}

} // namespace pxr9::trading
