#pragma once
// The trade products of the current login, found by quote code text (source), by display name and
// by symbol name, and the name aliases (symbol name <-> display name). Products are shared
// (TradeProductPtr): removing one from the table never frees it under a reader. An existing key
// keeps its entry when a product is added again. UI thread only.

#include "trading/CurrencyPairIndex.h"
#include "trading/TradeProduct.h"

#include <map>
#include <string>

namespace pxr9::trading {

class ProductTable final
{
public:
    using BySource = std::map<std::string, TradeProductPtr>;
    using ByName = std::map<CString, TradeProductPtr>;

    void AddProduct(const TradeProductPtr& product);
    // Renames the product of the record's name (and indexes it under its symbol's currencies again:
    // the symbol record is updated in place), or makes and adds a product for a new name.
    void UpdateProductFromSymbol(const PXR9_DATA_SYMBOL& record);
    // Removes the product whose symbol record has the id from the three maps; the removed product
    // (null when there was none in the display-name map).
    TradeProductPtr DeleteProductBySymbolId(std::uint32_t symbolId);
    void Clear();

    void AddAlias(const std::string& name, const std::string& displayName);
    [[nodiscard]] std::string TranslateName(const std::string& name) const;
    [[nodiscard]] std::string TranslateNameBack(const std::string& displayName) const;
    void ClearAliases();

    [[nodiscard]] TradeProductPtr GetProduct(const std::string& key) const;
    // The text after its last "/" in the display-name map.
    [[nodiscard]] TradeProductPtr GetProductByTradeName(const CString& text) const;
    [[nodiscard]] TradeProductPtr GetProductBySymbolName(const CString& name) const;
    // First product (symbol-name order) whose base + profit currency equals the text.
    [[nodiscard]] TradeProductPtr GetProductByCurrencyPair(const CString& pair) const;
    // First product (source order) whose symbol is enabled (enable byte 1).
    [[nodiscard]] TradeProductPtr GetFirstEnabledProduct() const;
    // The product converting the currency into USD: <currency>USD (inverted false) or
    // USD<currency> (inverted true), first in symbol-name order.
    bool FindUsdCross(const CString& currency, int& codeId, bool* inverted) const;

    [[nodiscard]] const BySource& GetBySource() const { return m_bySource; }
    [[nodiscard]] const ByName& GetByDisplayName() const { return m_byDisplayName; }
    [[nodiscard]] const ByName& GetBySymbolName() const { return m_bySymbolName; }

private:
    void IndexCurrencies(const CString& symbolName, const TradeProduct& product);

    BySource m_bySource;                                 // source (quote code text) -> product
    ByName m_byDisplayName;                              // display name -> product
    ByName m_bySymbolName;                               // symbol record's name -> product
    CurrencyPairIndex<CString> m_symbolNamesByPair;      // the keys of m_bySymbolName by currency pair
    std::map<std::string, std::string> m_aliases;        // name -> display name
    std::map<std::string, std::string> m_reverseAliases; // display name -> name
};

} // namespace pxr9::trading
