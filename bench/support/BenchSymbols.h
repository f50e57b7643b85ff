#pragma once
// A tradable product's symbol record as the benchmarks give it to the trade store: two decimals,
// a contract of 100, lots from 0.01 to 50, profit in USD.

#include "outside/qkconnect/SymbolRecords.h"

#include <cstdint>
#include <string>

namespace pxr9::bench {

inline PXR9_DATA_SYMBOL MakeSymbol(std::uint32_t id, const std::wstring& name, const std::wstring& source)
{
    PXR9_DATA_SYMBOL symbol;
    symbol.id = id;
    symbol.groupid = 7;
    symbol.name.Set(name);
    symbol.source.Set(source);
    symbol.displayname.Set(name);
    symbol.enable = 1;
    symbol.digits = 2;
    symbol.contractsize = 100;
    symbol.margininit = 1000;
    symbol.minvolume = 0.01;
    symbol.maxvolume = 50;
    symbol.volumestep = 0.01;
    symbol.pipsratio = 10;
    symbol.tradestate = 1;
    symbol.type = 3;
    symbol.basecurrency.Set(L"XAU");
    symbol.profitcurrency.Set(L"USD");
    return symbol;
}

} // namespace pxr9::bench
