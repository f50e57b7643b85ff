// The trade products of a symbol list of 1,000 and 10,000 symbols whose profit currency is not USD:
// each new symbol's product added and the USD cross of its profit currency looked up, as the symbol
// list of a login does. Baseline: the same products added alone. The same for the locked symbol
// table, whose cross look-up profit figures ask per non-USD product as quotes arrive.

#include "bench/support/BenchSymbols.h"
#include "marketdata/CodeKey.h"
#include "trading/InterfaceLockSymbol.h"
#include "trading/ProductTable.h"
#include "trading/SymbolFields.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace pxr9::trading;

constexpr int kProfitCurrencies = 200; // of which one in four has a USD cross in the list

struct Currencies
{
    std::wstring base;
    std::wstring profit;
};

// Symbol i is priced in currency C<i % kProfitCurrencies>; among the first kProfitCurrencies
// symbols, every fourth is instead the pair converting its currency into USD, alternately direct
// (C<n>/USD) and inverse (USD/C<n>).
Currencies CurrenciesOf(int i)
{
    const std::wstring currency = L"C" + std::to_wstring(i % kProfitCurrencies);
    if (i >= kProfitCurrencies || i % 4 != 0)
        return {L"K" + std::to_wstring(i), currency};
    return i % 8 == 0 ? Currencies{currency, L"USD"} : Currencies{L"USD", currency};
}

PXR9_DATA_SYMBOL MakeCurrencySymbol(int i)
{
    PXR9_DATA_SYMBOL symbol = pxr9::bench::MakeSymbol(static_cast<std::uint32_t>(i + 1), L"SYN" + std::to_wstring(i),
                                                      L"S" + std::to_wstring(i));
    const Currencies currencies = CurrenciesOf(i);
    symbol.basecurrency.Set(currencies.base);
    symbol.profitcurrency.Set(currencies.profit);
    return symbol;
}

std::vector<TradeProductPtr> MakeProducts(int count)
{
    std::vector<TradeProductPtr> products;
    products.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const PXR9_DATA_SYMBOL symbol = MakeCurrencySymbol(i);
        auto product = std::make_shared<TradeProduct>();
        product->source = SymbolSourceAnsi(symbol);
        product->displayName = SymbolDisplayName(symbol);
        product->symbol = std::make_shared<PXR9_DATA_SYMBOL>(symbol);
        product->codeId = KeyToId(product->source);
        products.push_back(std::move(product));
    }
    return products;
}

void BM_ProductTable_AddAndFindUsdCross(benchmark::State& state)
{
    const std::vector<TradeProductPtr> products = MakeProducts(static_cast<int>(state.range(0)));
    int found = 0;
    for (auto _ : state) {
        ProductTable table;
        found = 0;
        for (const TradeProductPtr& product : products) {
            table.AddProduct(product);
            int codeId = 0;
            bool inverted = false;
            found += table.FindUsdCross(CString(product->symbol->profitcurrency.Get()), codeId, &inverted) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["crosses found"] = found;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProductTable_AddAndFindUsdCross)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Baseline: the same products added, no cross looked up.
void BM_ProductTable_AddOnly(benchmark::State& state)
{
    const std::vector<TradeProductPtr> products = MakeProducts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ProductTable table;
        for (const TradeProductPtr& product : products)
            table.AddProduct(product);
        benchmark::DoNotOptimize(table.GetBySymbolName().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProductTable_AddOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

std::vector<PXR9_DATA_SYMBOL> MakeSymbols(int count)
{
    std::vector<PXR9_DATA_SYMBOL> symbols;
    symbols.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        symbols.push_back(MakeCurrencySymbol(i));
    return symbols;
}

void BM_LockSymbolTable_AddAndFindUsdCross(benchmark::State& state)
{
    const std::vector<PXR9_DATA_SYMBOL> symbols = MakeSymbols(static_cast<int>(state.range(0)));
    CInterfaceLockSymbol& table = *CInterfaceLockSymbol::GetInstance();
    int found = 0;
    for (auto _ : state) {
        table.Clear();
        found = 0;
        for (const PXR9_DATA_SYMBOL& symbol : symbols) {
            table.AddSymbol(symbol);
            found += table.FindUsdCrossCodeId(CString(symbol.profitcurrency.Get())) != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    table.Clear();
    state.counters["crosses found"] = found;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LockSymbolTable_AddAndFindUsdCross)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Baseline: the same symbols added, no cross looked up.
void BM_LockSymbolTable_AddOnly(benchmark::State& state)
{
    const std::vector<PXR9_DATA_SYMBOL> symbols = MakeSymbols(static_cast<int>(state.range(0)));
    CInterfaceLockSymbol& table = *CInterfaceLockSymbol::GetInstance();
    for (auto _ : state) {
        table.Clear();
        for (const PXR9_DATA_SYMBOL& symbol : symbols)
            table.AddSymbol(symbol);
        benchmark::DoNotOptimize(table.GetSymbol(0));
    }
    table.Clear();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LockSymbolTable_AddOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
