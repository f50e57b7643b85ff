/*
 * Answers questions about a trade symbol from the symbol record of its trade product first, then
 * from the quote dictionary, and last from stored order digits or rules on the name. A code or
 * name is looked up as a product, and a product without a symbol record counts as unusable. The
 * open and close checks share one time check and differ in the trade states they accept. The class
 * keeps no results of its own, so a call reflects the store as it is at that moment.
 */
#include "trading/SymbolQueries.h"

#include "foundation/ClientConfig.h"
#include "foundation/ConfigLogin.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/ServerClock.h"
#include "trading/SymbolCodes.h"
#include "trading/SymbolFields.h"
#include "trading/TradeData.h"
#include "trading/TradeNameTranslation.h"
#include "trading/ProfitView.h"
#include "trading/TradeTimeChecks.h"

#include <cmath>

namespace pxr9::trading {

namespace {

constexpr int kDemoHiddenCodeId = 0x313231;
constexpr std::uint8_t kTypeValidityWindow = 2;
constexpr std::uint8_t kTradeStateFull = 1;
constexpr std::uint8_t kTradeStateCloseOnly = 3;

bool LookUpCode(int codeId, CodeInfo& info)
{
    return CData::GetInstance()->GetDict().GetCodeInfo(codeId, info);
}

CString AfterLastSlash(const CString& text)
{
    const int slash = text.ReverseFind(L'/');
    return slash < 0 ? text : text.Mid(slash + 1);
}

// Type 2 needs enable to be exactly 1, while for other types a non-zero value is enough: enable 2
// passes for type 1 and fails for type 2.
bool IsEnabledForTrading(const PXR9_DATA_SYMBOL& symbol)
{
    return symbol.type == kTypeValidityWindow ? symbol.enable == 1 : symbol.enable != 0;
}

// Steps shared by the open and close checks: product, trade time and validity window.
bool PassesTimeChecks(const TradeProduct* product, int* reason)
{
    // A missing product or symbol record leaves reason untouched; CanOpenProduct relies on that
    // and presets its own code.
    if (product == nullptr || !product->symbol)
        return false;
    if (!IsInTradeTime(product)) {
        if (reason)
            *reason = kRefuseOutsideTradeTime;
        return false;
    }
    const PXR9_DATA_SYMBOL& symbol = *product->symbol;
    // Both bounds are inclusive: with starttime 100 and endtime 200, the times 100 and 200 pass
    // and 201 is refused with 405. Other types skip the window.
    if (symbol.type == kTypeValidityWindow) {
        const auto now = static_cast<std::uint64_t>(GetTradeServerTime());
        if (now < symbol.starttime || now > symbol.endtime) {
            if (reason)
                *reason = kRefuseOutsideValidity;
            return false;
        }
    }
    return true;
}

bool CanOpenProduct(const TradeProduct* product, int* reason)
{
    // Set before the checks because PassesTimeChecks reports nothing for a missing product; 405 or
    // 406 overwrites it when a time check fails.
    if (reason)
        *reason = kRefuseNoProduct;
    if (!PassesTimeChecks(product, reason))
        return false;
    const PXR9_DATA_SYMBOL& symbol = *product->symbol;
    const bool allowed = IsEnabledForTrading(symbol) && symbol.tradestate == kTradeStateFull;
    // Past the time checks, reason holds the trade state whether or not opening is allowed. A
    // disabled symbol in state 1 gives false with reason 1, so the verdict is the return value,
    // not the reason.
    if (reason)
        *reason = symbol.tradestate;
    return allowed;
}

} // namespace

TradeProductPtr SymbolQueries::TranslatedProduct(const std::string& name) const
{
    return m_store.GetProductByName(m_store.TranslateName(name));
}

int SymbolQueries::GetDigitsByName(const std::string& name) const
{
    if (const TradeProductPtr product = TranslatedProduct(name); product && product->symbol)
        return product->symbol->digits;
    // The second lookup can fall back to the dictionary, the stored order digits and the name
    // rules. It returns 0 just for a product without a symbol record, so 5 is the answer for that
    // case alone.
    TradeSymbolInfo info;
    if (GetSymbolInfoByName(info, nullptr, m_store.TranslateName(name)) != 0)
        return info.digits;
    return 5;
}

int SymbolQueries::GetDigits(int codeId) const
{
    if (const TradeProductPtr product = m_store.GetProduct(IdToKey(codeId)); product && product->symbol)
        return product->symbol->digits;
    CodeInfo info;
    if (LookUpCode(codeId, info))
        return info.nDigits;
    // A code known to neither source gets 2 here, not the 5 of GetDigitsByName.
    return 2;
}

bool SymbolQueries::GetSymbolInfo(int codeId, TradeSymbolInfo& info) const
{
    // These defaults matter for a code without a trade name; otherwise GetSymbolInfoByName sets
    // the three fields anew.
    info.digits = 3;
    info.enabled = 1;
    info.tradeMode = kRefuseNoProduct;
    std::string tradeName;
    GetTradeNameByCode(codeId, tradeName);
    CodeInfo dictRecord;
    const bool known = LookUpCode(codeId, dictRecord);
    bool filled = false;
    if (!tradeName.empty())
        filled = GetSymbolInfoByName(info, known ? &dictRecord : nullptr, tradeName) != 0;
    // Must follow the name lookup, which resets enabled to 1. It also covers a code without a
    // trade name, for which that lookup was skipped.
    if (known && !IsCodeVisibleForCompany(dictRecord))
        info.enabled = 0;
    if (codeId == kDemoHiddenCodeId && pxr9::foundation::CurrentLogin().IsDemo())
        info.enabled = 0;
    // Reached without a trade name or when the product has no symbol record.
    if (!filled) {
        info.digits = known ? dictRecord.nDigits : 2;
        info.pipsRatio = known ? dictRecord.nPipsRatio : 10;
    }
    return filled;
}

void SymbolQueries::FillByNameRules(TradeSymbolInfo& info, const CString& name) const
{
    CString gold;
    CString silver;
    GetGoldSymbolCode(gold);
    GetSilverSymbolCode(silver);
    // The first match wins. JPY may stand anywhere in the name, so USDJPY gets 3 digits. The gold
    // and silver codes are compared only when they are set, so an empty name cannot match an empty
    // code.
    if (name == L"XAGUSD" || name.Find(L"JPY") >= 0)
        info.digits = 3;
    else if (name == L"XAUUSD" || name == L"CLWTI" || name == L"USDX")
        info.digits = 2;
    else if (name == L"LLG" || (!gold.IsEmpty() && name == gold))
        info.digits = 2;
    else if (name == L"LLS" || (!silver.IsEmpty() && name == silver))
        info.digits = 3;
    else
        info.digits = CClientConfig::GetInstance()->GetClientIniInt(L"CONFIGVALUE", L"symbolparam-ndigits", 5);
}

int SymbolQueries::GetSymbolInfoByName(TradeSymbolInfo& info, const CodeInfo* dictRecord,
                                       const std::string& askedName) const
{
    // A path such as "Metals/XAUUSD" is cut to "XAUUSD"; a name without a slash stays whole.
    const CString name = AfterLastSlash(AnsiToCString(askedName));
    info.enabled = 1;
    info.displayName = info.symbolName = info.askedName = name;
    info.digits = 2;
    info.tradeMode = kRefuseNoProduct;

    // Has to live until the function returns, because dictRecord may point at it from here on.
    CodeInfo found;
    if (dictRecord == nullptr && CData::GetInstance()->GetDict().GetCodeInfoByName(name, found))
        dictRecord = &found;
    if (dictRecord != nullptr && !IsCodeVisibleForCompany(*dictRecord))
        info.enabled = 0;

    const TradeProductPtr product = m_store.GetProduct(IdToKey(dictRecord ? dictRecord->nCodeId : 0));
    // A product ends the search. Without a symbol record the answer is 0, even if the dictionary
    // could supply digits.
    if (product) {
        if (!product->symbol)
            return 0;
        const PXR9_DATA_SYMBOL& symbol = *product->symbol;
        info.digits = symbol.digits;
        info.pipsRatio = static_cast<int>(EffectivePipsRatio(symbol));
        info.tradeMode = symbol.tradestate;
        info.symbolName = SymbolName(symbol);
        info.displayName = SymbolDisplayName(symbol);
        info.askedName = name;
        return 1;
    }

    // Without a product the symbol is not enabled, whatever the company check said. Stored order
    // digits supply just the pips ratio when there is a dictionary record, and both figures when
    // there is none.
    info.enabled = 0;
    int fileDigits = 0;
    int filePips = -1;
    const bool inFile = m_store.GetOrderDigits(name, fileDigits, filePips);
    if (dictRecord != nullptr) {
        info.digits = dictRecord->nDigits;
        info.pipsRatio = inFile ? filePips : dictRecord->nPipsRatio;
        return 1;
    }
    // Sets the digits alone: with no stored entry, pipsRatio keeps the value the caller's struct
    // came with.
    FillByNameRules(info, name);
    if (inFile) {
        info.pipsRatio = filePips;
        info.digits = fileDigits;
    }
    return 1;
}

int SymbolQueries::GetTradeStatusByName(const std::string& name) const
{
    const TradeProductPtr product = TranslatedProduct(name);
    // 1 means enabled, 2 disabled or unknown; trade state and trading hours play no part.
    return product && product->symbol && product->symbol->enable != 0 ? 1 : 2;
}

int SymbolQueries::GetTradeModeByName(const std::string& name, int& enable, int& tradeMode) const
{
    // -1 in both tells the caller that no symbol record was found, since the return value is 0
    // either way.
    enable = -1;
    tradeMode = -1;
    if (const TradeProductPtr product = TranslatedProduct(name); product && product->symbol) {
        enable = product->symbol->enable;
        tradeMode = product->symbol->tradestate;
    }
    return 0;
}

double SymbolQueries::GetContractSizeByName(const std::string& name) const
{
    const TradeProductPtr product = m_store.GetProductByName(name);
    return product && product->symbol ? static_cast<double>(product->symbol->contractsize) : 1.0;
}

double SymbolQueries::GetPipSize(const TradeProduct* product)
{
    if (product == nullptr || !product->symbol)
        return 1.0;
    // With 5 digits and a pips ratio of 10 this is 0.00001 * 10 = 0.0001.
    return std::pow(10.0, -static_cast<int>(product->symbol->digits)) * EffectivePipsRatio(*product->symbol);
}

double SymbolQueries::GetPipSizeByName(const std::string& name) const
{
    return GetPipSize(m_store.GetProductByName(name).get());
}

double SymbolQueries::GetPipFactorByName(const std::string& name) const
{
    TradeSymbolInfo info;
    // The zero test guards the division below. 5 digits and ratio 10 give 100000 / 10 = 10000, the
    // reciprocal of the pip size.
    if (GetSymbolInfoByName(info, nullptr, name) == 0 || info.pipsRatio == 0)
        return 1.0;
    return std::pow(10.0, info.digits) / info.pipsRatio;
}

bool SymbolQueries::CanOpenByName(int* reason, const std::string& name) const
{
    return CanOpenProduct(TranslatedProduct(name).get(), reason);
}

bool SymbolQueries::CanOpen(int codeId, int* reason) const
{
    return CanOpenProduct(m_store.GetProduct(IdToKey(codeId)).get(), reason);
}

bool SymbolQueries::CanCloseByName(const std::string& name) const
{
    const TradeProductPtr product = TranslatedProduct(name);
    // A pass also proves that the product and its symbol exist, which the dereference below needs.
    if (!PassesTimeChecks(product.get(), nullptr))
        return false;
    const PXR9_DATA_SYMBOL& symbol = *product->symbol;
    return IsEnabledForTrading(symbol) &&
           (symbol.tradestate == kTradeStateFull || symbol.tradestate == kTradeStateCloseOnly);
}

int SymbolQueries::CountTradableProducts() const
{
    const ProductTable::BySource products = m_store.Products().GetBySource();
    int count = 0;
    for (const auto& [source, product] : products) {
        CodeInfo info;
        // The enable flag and the validity window are not part of this test, so the count can
        // differ from what CanOpen allows.
        if (product->symbol && LookUpCode(product->codeId, info) && IsCodeVisibleForCompany(info) &&
            product->symbol->tradestate == kTradeStateFull && IsInTradeTime(product.get()))
            ++count;
    }
    return count;
}

void SymbolQueries::GetVolumeLimits(int codeId, double& minimum, double& maximum, std::vector<double>& figures) const
{
    minimum = 0;
    maximum = 1.0;
    // Without a symbol record figures is not touched and keeps whatever the caller had in it.
    if (const TradeProductPtr product = m_store.GetProduct(IdToKey(codeId)); product && product->symbol) {
        minimum = product->symbol->minvolume;
        maximum = product->symbol->maxvolume;
        figures = product->symbol->volumes.Get();
    }
}

void SymbolQueries::CalcProfitByName(double& amount, int side, const std::string& name, double priceSide2,
                                     double priceSide1) const
{
    const TradeProductPtr product = m_store.GetProductByName(name);
    const auto priceSide = side != 0 ? pxr9::marketdata::PriceSide::kSell : pxr9::marketdata::PriceSide::kBuy;
    const double converted =
        GetProfitExchangeRate(priceSide, ProfitView(m_store, product.get()).Get(), amount, priceSide2, priceSide1);
    // amount is input and output: the converted figure replaces it, rounded to two decimals, so
    // 12.3467 becomes 12.35.
    amount = std::round(converted * 100) / 100;
}

} // namespace pxr9::trading

int GetDisplayDigits(int codeId)
{
    CodeInfo info;
    if (pxr9::trading::LookUpCode(codeId, info) &&
        (info.strCode == L"XAUUSD" || info.strCode == L"CLWTI" || info.strCode == L"USDX" || info.strCode == L"LLG"))
        return 2;
    // Other codes show one digit fewer than the symbol has, 5 becoming 4; the zero case is caught
    // so that the result cannot go negative.
    const int digits = pxr9::trading::SymbolQueries(*CTradeData::GetInstance()).GetDigits(codeId);
    return digits == 0 ? 1 : digits - 1;
}

bool IsTradeCode(int codeId)
{
    CodeInfo info;
    return pxr9::trading::LookUpCode(codeId, info) && info.nCategoryHigh == 3;
}

void FormatPriceStep(CString& out, int digits, bool roundUp, double value)
{
    CString format;
    format.Format(L"%%.%df", digits);
    if (roundUp) {
        CString text;
        text.Format(format.GetString(), value);
        // Adding 9.01 steps carries a last digit from 1 to 9 into the next ten, and the extra 0.01
        // absorbs floating-point error. With 2 digits, 1.23 becomes 1.3201, prints as 1.32 and
        // ends as 1.30; 1.21 becomes 1.3001 and ends as 1.30 too.
        if (!text.IsEmpty() && text[text.GetLength() - 1] != L'0')
            value += std::pow(10.0, -digits) * 9.01;
    }
    out.Format(format.GetString(), value);
    // The last character is overwritten, not rounded: without roundUp 1.29 becomes 1.20, and with
    // 0 digits 17 becomes 10.
    if (!out.IsEmpty())
        out.SetAt(out.GetLength() - 1, L'0');
}

bool IsDataHubLoaded()
{
    return CData::GetInstance()->GetDict().GetApplyCount() > 0;
}
