/*
 * Keeps shared products reachable through three maps, by source, display name and symbol name,
 * with an index from currency pair to symbol name beside them. Symbol records come in through the
 * update, which renames a known product or builds one and adds it; deletion and clearing take
 * entries out. The pair index may hold only names that are keys of the symbol-name map, because
 * the pair and USD cross lookups fetch the product with at(), which throws for a missing key.
 * Clearing the products leaves the aliases, which have their own clear.
 */
#include "trading/ProductTable.h"

#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "trading/InterfaceSymbol.h"
#include "trading/SymbolFields.h"

#include <algorithm>

namespace pxr9::trading {

namespace {

template <class Map>
typename Map::iterator FindFirstWithSymbolId(Map& map, std::uint32_t symbolId)
{
    // A linear scan, since no map is keyed by symbol id; products without a symbol record never
    // match.
    return std::find_if(map.begin(), map.end(), [symbolId](const auto& entry) {
        return entry.second->symbol && entry.second->symbol->id == symbolId;
    });
}

std::string Translate(const std::map<std::string, std::string>& aliases, const std::string& name)
{
    if (name.empty())
        return {};
    const auto found = aliases.find(name);
    // A name without an alias comes back unchanged.
    return found == aliases.end() ? name : found->second;
}

} // namespace

void ProductTable::AddProduct(const TradeProductPtr& product)
{
    WriteRunLog(3, L"AddProduct source=%s", AnsiToCString(product->source).GetString());
    // Each map decides for itself: a product whose source is already taken can still enter under a
    // new display name.
    m_bySource.try_emplace(product->source, product);
    m_byDisplayName.try_emplace(product->displayName, product);
    if (!product->symbol)
        return;
    const CString symbolName = SymbolName(*product->symbol);
    // Only a name really inserted is indexed; otherwise a rejected product's currencies would be
    // filed under the name of the one kept.
    if (m_bySymbolName.try_emplace(symbolName, product).second)
        IndexCurrencies(symbolName, *product);
}

void ProductTable::IndexCurrencies(const CString& symbolName, const TradeProduct& product)
{
    // A product without a symbol record has no currencies to file, so its name leaves the index
    // and no pair lookup finds it.
    if (product.symbol)
        m_symbolNamesByPair.Index(symbolName, SymbolCurrencyPair(*product.symbol));
    else
        m_symbolNamesByPair.Remove(symbolName);
}

void ProductTable::UpdateProductFromSymbol(const PXR9_DATA_SYMBOL& record)
{
    const CString name = SymbolName(record);
    if (const auto found = m_bySymbolName.find(name); found != m_bySymbolName.end()) {
        found->second->name = CStringToAnsi(name);
        IndexCurrencies(name, *found->second);
        return;
    }
    auto product = std::make_shared<TradeProduct>();
    product->name = CStringToAnsi(name);
    product->source = SymbolSourceAnsi(record);
    product->displayName = SymbolDisplayName(record);
    // May be null: the product then gets no lots from a record and stays out of the symbol-name
    // map.
    product->symbol = CInterfaceSymbol::GetInstance()->FindSymbol(record.id);
    if (product->symbol) {
        const std::vector<double> figures = product->symbol->volumes.Get();
        // The first volume figure becomes the default lot size; an empty list leaves the product's
        // own default.
        if (!figures.empty())
            product->defaultLots = static_cast<float>(figures.front());
    }
    AddProduct(product);
}

TradeProductPtr ProductTable::DeleteProductBySymbolId(std::uint32_t symbolId)
{
    if (const auto source = FindFirstWithSymbolId(m_bySource, symbolId); source != m_bySource.end())
        m_bySource.erase(source);
    if (const auto named = FindFirstWithSymbolId(m_bySymbolName, symbolId); named != m_bySymbolName.end()) {
        // The index entry goes first, while the iterator and its key are still valid.
        m_symbolNamesByPair.Remove(named->first);
        m_bySymbolName.erase(named);
    }
    const auto found = FindFirstWithSymbolId(m_byDisplayName, symbolId);
    // The result depends on this map alone: null can be returned although the two maps above have
    // already lost their entry.
    if (found == m_byDisplayName.end()) {
        WriteRunLog(1, L"MapProduct delete");
        return nullptr;
    }
    TradeProductPtr removed = found->second;
    m_byDisplayName.erase(found);
    return removed;
}

void ProductTable::Clear()
{
    m_bySource.clear();
    m_byDisplayName.clear();
    m_bySymbolName.clear();
    m_symbolNamesByPair.Clear();
    WriteRunLog(1, L"MapProduct clear.");
}

void ProductTable::AddAlias(const std::string& name, const std::string& displayName)
{
    m_aliases.try_emplace(name, displayName);
    // The first entry stays in each direction separately: if A and B both map to X, both translate
    // to X, but X translates back to A.
    m_reverseAliases.try_emplace(displayName, name);
}

std::string ProductTable::TranslateName(const std::string& name) const
{
    return Translate(m_aliases, name);
}

std::string ProductTable::TranslateNameBack(const std::string& displayName) const
{
    return Translate(m_reverseAliases, displayName);
}

void ProductTable::ClearAliases()
{
    m_aliases.clear();
    m_reverseAliases.clear();
}

TradeProductPtr ProductTable::GetProduct(const std::string& key) const
{
    const auto found = m_bySource.find(key);
    return found == m_bySource.end() ? nullptr : found->second;
}

TradeProductPtr ProductTable::GetProductByTradeName(const CString& text) const
{
    const int slash = text.ReverseFind(L'/');
    // Without a slash ReverseFind gives -1 and the whole text is the name; "A/B/C" looks up "C".
    const CString name = slash < 0 ? text : text.Mid(slash + 1);
    const auto found = m_byDisplayName.find(name);
    return found == m_byDisplayName.end() ? nullptr : found->second;
}

TradeProductPtr ProductTable::GetProductBySymbolName(const CString& name) const
{
    const auto found = m_bySymbolName.find(name);
    return found == m_bySymbolName.end() ? nullptr : found->second;
}

TradeProductPtr ProductTable::GetProductByCurrencyPair(const CString& pair) const
{
    const std::optional<CString> name = m_symbolNamesByPair.FirstWithPair(pair);
    return name ? m_bySymbolName.at(*name) : nullptr;
}

TradeProductPtr ProductTable::GetFirstEnabledProduct() const
{
    for (const auto& [source, product] : m_bySource)
        if (product->symbol && product->symbol->enable == 1)
            return product;
    return nullptr;
}

bool ProductTable::FindUsdCross(const CString& currency, int& codeId, bool* inverted) const
{
    // With only a USDJPY pair listed, JPY finds no direct name but a reversed one, so inverted
    // becomes true. When neither pair is listed, both outputs keep the caller's values.
    const std::optional<CString> direct = m_symbolNamesByPair.FirstWithPair(currency + L"USD");
    const std::optional<CString> reversed = m_symbolNamesByPair.FirstWithPair(CString(L"USD") + currency);
    if (!direct && !reversed)
        return false;
    // Both pairs listed: the first in symbol-name order converts.
    const bool useReversed = reversed && (!direct || *reversed < *direct);
    // The names compared are the symbols' own, not the pairs, so the same order decides here as in
    // the index.
    codeId = m_bySymbolName.at(useReversed ? *reversed : *direct)->codeId;
    if (inverted != nullptr)
        *inverted = useReversed;
    return true;
}

} // namespace pxr9::trading
