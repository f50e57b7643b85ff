#pragma once
// The names trade windows show a trade symbol under: the dictionary's name of the quote code in the
// user's language (0 simplified Chinese, 1 traditional Chinese, 2 English, 3 English names), with
// a readable month-year name for oil contract codes. UI thread.

#include "trading/TradeProduct.h"

#include <string>

class CTradeData;

// "B<month letter><year>" -> "UKOil1<year><month>", "CL<month letter><year>" -> "USOil1<year><month>"
// (true); otherwise true when the code contains an index code, out = code.
bool FormatContractName(const CString& code, CString& out);
// The part after the last "/" of an ANSI name (the whole name without one); empty for empty.
[[nodiscard]] CString GetNameAfterSlash(const std::string& name);

namespace pxr9::trading {

class TradeShowNames final
{
public:
    explicit TradeShowNames(const CTradeData& store) : m_store(store) {}

    [[nodiscard]] CString GetProductShowName(const TradeProduct* product, int language, bool* found) const;
    [[nodiscard]] CString GetShowNameByLang(int language, const int* codeId, const std::string& name) const;
    [[nodiscard]] CString GetShowName(const int* codeId, const std::string& name) const;
    // The name in the user's product-name mode (the lists' product header switches it), whatever
    // the interface language.
    [[nodiscard]] CString GetShowNameInNameMode(const int* codeId, const std::string& name) const;
    [[nodiscard]] CString GetShowNameW(const CString& name, const int* codeId) const;
    void GetShowNames(CString& simplified, CString& traditional, CString& english, const std::string& name) const;

private:
    const CTradeData& m_store;
};

} // namespace pxr9::trading
