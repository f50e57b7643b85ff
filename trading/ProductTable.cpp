#include "trading/ProductTable.h"

#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "trading/InterfaceSymbol.h"
#include "trading/SymbolFields.h"

#include <algorithm>

namespace pxr9::trading {

namespace {

template <class Map>
void EraseFirstWithSymbolId(Map& map, std::uint32_t symbolId)
{
    const auto found = std::find_if(map.begin(), map.end(), [symbolId](const auto& entry) {
        return entry.second->symbol && entry.second->symbol->id == symbolId;
    });
    if (found != map.end())
        map.erase(found);
}

std::string Translate(const std::map<std::string, std::string>& aliases, const std::string& name)
{
    if (name.empty())
        return {};
    const auto found = aliases.find(name);
    return found == aliases.end() ? name : found->second;
}

} // namespace

void ProductTable::AddProduct(const TradeProductPtr& product)
{
    WriteRunLog(3, L"AddProduct source=%s", AnsiToCString(product->source).GetString());
    m_bySource.try_emplace(product->source, product);
    m_byDisplayName.try_emplace(product->displayName, product);
    if (product->symbol)
        m_bySymbolName.try_emplace(SymbolName(*product->symbol), product);
}

void ProductTable::UpdateProductFromSymbol(const PXR9_DATA_SYMBOL& record)
{
    const CString name = SymbolName(record);
    if (const auto found = m_bySymbolName.find(name); found != m_bySymbolName.end()) {
        found->second->name = CStringToAnsi(name);
        return;
    }
    auto product = std::make_shared<TradeProduct>();
    product->name = CStringToAnsi(name);
    product->source = SymbolSourceAnsi(record);
    product->displayName = SymbolDisplayName(record);
    product->symbol = CInterfaceSymbol::GetInstance()->FindSymbol(record.id);
    if (product->symbol) {
        const std::vector<double> figures = product->symbol->volumes.Get();
        if (!figures.empty())
            product->defaultLots = static_cast<float>(figures.front());
    }
    AddProduct(product);
}

TradeProductPtr ProductTable::DeleteProductBySymbolId(std::uint32_t symbolId)
{
    EraseFirstWithSymbolId(m_bySource, symbolId);
    EraseFirstWithSymbolId(m_bySymbolName, symbolId);
    const auto found = std::find_if(m_byDisplayName.begin(), m_byDisplayName.end(), [symbolId](const auto& entry) {
        return entry.second->symbol && entry.second->symbol->id == symbolId;
    });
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
    WriteRunLog(1, L"MapProduct clear.");
}

void ProductTable::AddAlias(const std::string& name, const std::string& displayName)
{
    m_aliases.try_emplace(name, displayName);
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
    for (const auto& [name, product] : m_bySymbolName)
        if (product->symbol && SymbolCurrencyPair(*product->symbol) == pair)
            return product;
    return nullptr;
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
    const CString direct = currency + L"USD";
    const CString reversed = CString(L"USD") + currency;
    for (const auto& [name, product] : m_bySymbolName) {
        if (!product->symbol)
            continue;
        const CString pair = SymbolCurrencyPair(*product->symbol);
        if (pair == direct || pair == reversed) {
            codeId = product->codeId;
            if (inverted != nullptr)
                *inverted = pair == reversed;
            return true;
        }
    }
    return false;
}

} // namespace pxr9::trading
