/*
 * Finds the name to display for a trade product. A quote code id or a trade name is resolved to a
 * product in the store, and the first four characters of the product's source lead to the
 * dictionary entry with its language names. GetShowName and GetShowNameInNameMode differ only in
 * where the language number comes from; both end in GetShowNameByLang, which falls back to the
 * symbol's own name and then to the text after the slash.
 */
#include "trading/TradeShowNames.h"

#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/SymbolNameMode.h"
#include "outside/glossa/TextRes.h"
#include "trading/SymbolFields.h"
#include "trading/TradeData.h"

#include <array>

namespace {

// The position gives the month, so the order must stay: F is 01 and Z is 12.
constexpr std::array<wchar_t, 12> kMonthLetters = {L'F', L'G', L'H', L'J', L'K', L'M',
                                                   L'N', L'Q', L'U', L'V', L'X', L'Z'};
// Searched for anywhere inside a code, not compared with the whole of it. The order is free, since
// each match gives the same result.
constexpr std::array<const wchar_t*, 12> kIndexCodes = {L"HK50",     L"JPN225", L"SP500", L"DJ30", L"Tech100", L"CIF",
                                                        L"CHINA300", L"HSI",    L"HS50",  L"SSI",  L"ES",      L"YM"};

CString MonthOf(wchar_t letter)
{
    for (std::size_t month = 0; month < kMonthLetters.size(); ++month) {
        if (kMonthLetters[month] == letter) {
            CString text;
            text.Format(L"%02d", static_cast<int>(month + 1));
            return text;
        }
    }
    // A letter outside the table gives no month, and the contract name then ends with the year
    // digit.
    return {};
}

// The year digit goes before the month although the code has them the other way round: "BZ5"
// becomes "UKOil1" + "5" + "12", so "UKOil1512".
CString ContractName(const wchar_t* prefix, wchar_t monthLetter, wchar_t yearDigit)
{
    return CString(prefix) + yearDigit + MonthOf(monthLetter);
}

} // namespace

bool FormatContractName(const CString& code, CString& out)
{
    // Set first, so out holds the unchanged code both for an index code (true) and for no match
    // (false).
    out = code;
    if (code.GetLength() == 3 && code[0] == L'B') {
        out = ContractName(L"UKOil1", code[1], code[2]);
        return true;
    }
    if (code.GetLength() == 4 && code.Left(2) == L"CL") {
        out = ContractName(L"USOil1", code[2], code[3]);
        return true;
    }
    for (const wchar_t* index : kIndexCodes)
        if (code.Find(index) >= 0)
            return true;
    return false;
}

CString GetNameAfterSlash(const std::string& name)
{
    if (name.empty())
        return {};
    return GetUrlFileName(AnsiToCString(name));
}

namespace pxr9::trading {

CString TradeShowNames::GetProductShowName(const TradeProduct* product, int language, bool* found) const
{
    // The early returns leave *found untouched, so the caller must set it to false beforehand.
    if (product == nullptr || !product->symbol)
        return {};
    CodeInfo info;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(KeyToId(product->source.substr(0, 4)), info))
        return {};
    CString name;
    if (language == 0) {
        name = info.strSimplifiedName;
    } else if (language == 1) {
        // Any language number other than 0 and 1 takes the English branch below.
        name = info.strTraditionalName;
    } else {
        name = info.strEnglishName;
        // For type 2 symbols the English dictionary name gives way to one made from the product's
        // own name: "CLF6" shows as "USOil1601". A name that FormatContractName does not recognise
        // is cut to its last part.
        if (product->symbol->type == 2) {
            const CString productName = AnsiToCString(product->name);
            CString contract;
            name = FormatContractName(productName, contract) ? contract : GetUrlFileName(productName);
        }
    }
    // Reports that a dictionary entry exists, even if the name taken from it is empty.
    if (found)
        *found = true;
    return name;
}

CString TradeShowNames::GetShowNameByLang(int language, const int* codeId, const std::string& name) const
{
    // A code id takes precedence; the name then serves only the fallbacks below.
    const TradeProductPtr product =
        codeId ? m_store.GetProduct(IdToKey(*codeId)) : m_store.GetProductByName(m_store.TranslateName(name));
    bool found = false;
    const CString shown = GetProductShowName(product.get(), language, &found);
    // An empty dictionary name is replaced by the given name only in a lookup by name; with a code
    // id it is returned empty.
    if (found)
        return codeId == nullptr && shown.IsEmpty() ? AnsiToCString(name) : shown;
    // Reached when the product, its symbol record or its dictionary entry is missing. The
    // translated name gets another try, this time needing only the symbol record.
    const std::string translated = m_store.TranslateName(name);
    if (!translated.empty()) {
        const TradeProductPtr named = m_store.GetProductByName(translated);
        if (named && named->symbol)
            return GetUrlFileName(SymbolName(*named->symbol));
    }
    return GetNameAfterSlash(name);
}

CString TradeShowNames::GetShowName(const int* codeId, const std::string& name) const
{
    return GetShowNameByLang(CTextRes::GetInstance()->GetLangType(), codeId, name);
}

CString TradeShowNames::GetShowNameInNameMode(const int* codeId, const std::string& name) const
{
    return GetShowNameByLang(marketdata::CurrentNameMode(), codeId, name);
}

CString TradeShowNames::GetShowNameW(const CString& name, const int* codeId) const
{
    return GetShowName(codeId, CStringToAnsi(name));
}

void TradeShowNames::GetShowNames(CString& simplified, CString& traditional, CString& english,
                                  const std::string& name) const
{
    // Cleared before the lookups, so an early return leaves three empty names and nothing from an
    // earlier call.
    simplified.Empty();
    traditional.Empty();
    english.Empty();
    const TradeProductPtr product = m_store.GetProductByName(m_store.TranslateName(name));
    if (!product || !product->symbol)
        return;
    CodeInfo info;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(KeyToId(product->source.substr(0, 4)), info))
        return;
    const CString productName = AnsiToCString(product->name);
    // Each language falls back to the product name by itself, so one missing translation does not
    // affect the other two.
    simplified = info.strSimplifiedName.IsEmpty() ? productName : info.strSimplifiedName;
    traditional = info.strTraditionalName.IsEmpty() ? productName : info.strTraditionalName;
    english = info.strEnglishName.IsEmpty() ? productName : info.strEnglishName;
}

} // namespace pxr9::trading
