/*
 * Builds the chooser's and the lookup's lists from several sources: the client settings name the
 * category blocks, the category table gives codes by position, the dictionary describes a code,
 * and the trade side tells whether and how it trades. The product listings walk their source, drop
 * the codes that fail a test and copy the rest into ProductRow values. A choice goes the other
 * way: ApplyProductChoice takes the codes listed before and the codes chosen now, and changes the
 * watch-list block that ListChosenProducts reads.
 */
#include "quotes/logic/ProductChoice.h"

#include "quotes/logic/ReportFields.h"

#include "foundation/ClientConfig.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/Data.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/Dict.h"
#include "marketdata/FenLei.h"
#include "marketdata/MarketData.h"
#include "marketdata/MarketItem.h"
#include "marketdata/SearchDict.h"
#include "marketdata/TradeSide.h"
#include "marketdata/ZiXuan.h"

#include <algorithm>
#include <map>
#include <memory>

namespace pxr9::quotes {

namespace {

constexpr int kFullTrading = 1;
constexpr int kCloseOnly = 3;
// Bounds the numbers tried, not the blocks returned: hidden blocks use up numbers without filling
// the list, so the scan may run well past kMaxSelectBlocks.
constexpr int kMaxBlockNumber = 64;
constexpr int kChosenRowsRead = 100;
constexpr std::uint8_t kTradeCodeKind = 3; // the market kind of the broker's own trade symbols

bool IsChosen(const std::vector<int>& chosen, int codeId)
{
    return std::find(chosen.begin(), chosen.end(), codeId) != chosen.end();
}

// The part after the last "/" (the whole text without one).
CString AfterLastSlash(const CString& text)
{
    const int slash = text.ReverseFind(L'/');
    return slash < 0 ? text : text.Mid(slash + 1);
}

// One common bit is enough: mask 6 with mode 2 gives 2, so the product shows; with mode 1 it gives
// 0 and the product is hidden. A mask of 0 hides it in every mode.
bool VisibleForBrand(const CodeInfo& info)
{
    const auto mode = static_cast<std::int64_t>(marketdata::ClientSettings::CompanyMode());
    return (info.VisibleMask() & mode) != 0;
}

// A lookup row: the contract name for a traded product, else the code.
ProductRow LookupRow(const CodeInfo& info, const marketdata::TradeSymbolSummary* symbol)
{
    CString code = info.strCode;
    if (symbol != nullptr) {
        code = marketdata::GetTradeSide().FormatContractName(info.strEnglishName);
        // Without a contract name the symbol's display name is used, or the dictionary code when
        // that is empty too, cut after the last slash: "A/B" becomes "B". A product without a
        // symbol keeps its code uncut.
        if (code.IsEmpty())
            code = AfterLastSlash(symbol->displayName.IsEmpty() ? info.strCode : symbol->displayName);
    }
    return {info.nCodeId, code, info.strDisplayName, CSearchDict::GetJianpinFromHanzi(info.strSimplifiedName)};
}

// A block's code the lookup lists: a trade symbol's product with its symbol record; any other
// code's product only while a position may be opened in it (hours, validity, trade state).
bool LookupLists(const CodeInfo& info)
{
    const marketdata::ITradeSide& trade = marketdata::GetTradeSide();
    return info.nCategoryHigh == kTradeCodeKind ? trade.GetProductPricing(info.nCodeId).has_value()
                                                : trade.CanOpen(info.nCodeId);
}

} // namespace

std::vector<ProductRow> ListLookupProducts(int categoryKey)
{
    const CFenLei& categories = CData::GetInstance()->GetFenLei();
    const CDict& dictionary = CData::GetInstance()->GetDict();
    std::vector<ProductRow> rows;
    for (int position = 0; position < kOfferedPositions; ++position) {
        const int code = categories.GetCodeAt(categoryKey, position);
        CodeInfo info;
        // The order matters: GetCodeInfo fills the info that the two tests after it read. An empty
        // position is skipped rather than ending the loop, so a gap in the category does not cut
        // the list short.
        if (code == 0 || !dictionary.GetCodeInfo(code, info) || !VisibleForBrand(info) || !LookupLists(info))
            continue;
        const auto symbol = marketdata::GetTradeSide().GetSymbolInfo(code);
        rows.push_back(LookupRow(info, symbol ? &*symbol : nullptr));
    }
    return rows;
}

std::vector<ProductRow> SearchLookupProducts(const CString& query)
{
    std::multimap<int, CodeInfo> found;
    CData::GetInstance()->GetDict().SearchCode(query, found);
    std::vector<ProductRow> rows;
    for (const auto& [number, info] : found) {
        const auto symbol = marketdata::GetTradeSide().GetSymbolInfo(info.nCodeId);
        // LookupLists is not asked here, so a search can also find a product in which no position
        // may be opened at the moment.
        if (symbol && VisibleForBrand(info))
            rows.push_back(LookupRow(info, &*symbol));
    }
    return rows;
}

bool HasWideCharacter(const CString& query)
{
    for (int index = 0; index < query.GetLength(); ++index) {
        // 160 itself already counts as wide, 159 does not; an empty query holds no such character
        // and gives false.
        if (static_cast<unsigned>(query[index]) >= 160)
            return true;
    }
    return false;
}

std::vector<SelectBlock> ReadSelectBlocks()
{
    const CClientConfig& settings = *CClientConfig::GetInstance();
    const CFenLei& categories = CData::GetInstance()->GetFenLei();
    std::vector<SelectBlock> blocks;
    for (int number = 1; number <= kMaxBlockNumber && blocks.size() < kMaxSelectBlocks; ++number) {
        CString key;
        key.Format(L"%s%d", L"blockid", number);
        // The default of 0 makes a missing key end the list, so the block numbers must run from 1
        // without a gap. For "blockshow" below the default is 1: a block without that key is
        // shown.
        const int blockId = settings.GetClientIniInt(L"SELECTBLOCK", key, 0);
        if (blockId == 0)
            break;
        key.Format(L"%s%d", L"blockshow", number);
        if (settings.GetClientIniInt(L"SELECTBLOCK", key, 1) == 0)
            continue;
        // The category is the low 24 bits: 0x01000005 gives 5. The end test above looks at the
        // whole number, before the upper byte is dropped.
        const int category = blockId & 0xFFFFFF;
        if (category != kKeyForex && category != kKeyMetals && categories.GetVisibleCodeCount(category) < 1)
            continue;
        blocks.push_back({category, settings.GetSelectBlockName(number)});
    }
    return blocks;
}

std::optional<ProductRow> ChosenProductRow(int code)
{
    const auto symbol = marketdata::GetTradeSide().GetSymbolInfo(code);
    if (code == 0 || !symbol)
        return std::nullopt;
    CodeInfo info;
    const bool known = CData::GetInstance()->GetDict().GetCodeInfo(code, info);
    // The product's name in the interface language, as the trade windows show it.
    CString name = marketdata::GetTradeSide().GetShowName(code).value_or(CString());
    // The name falls back in steps: the trade side's show name, the symbol's display name, then
    // the dictionary's display name if the code is known there. A code missing from the dictionary
    // still gets a row, built from its symbol alone.
    if (name.IsEmpty())
        name = symbol->displayName.IsEmpty() && known ? info.strDisplayName : symbol->displayName;
    return ProductRow{code, known ? info.strEnglishName : AfterLastSlash(symbol->displayName), name, CString()};
}

std::vector<ProductRow> ListChosenProducts(const CString& blockName)
{
    // The store's field-26 order is the block's own for direction 1 (the board's watch-list page
    // lists it top down); the chooser asks for the other one, the last place first.
    constexpr int kLastPlaceFirst = 2;
    const auto blockRows = std::make_unique<MarketItemList>();
    DataRequestInfo slot;
    CData::GetInstance()->GetMarketData().GetZiXuanMarkets(blockName, kWatchListKey, kFieldPosition, kLastPlaceFirst, 0,
                                                           kChosenRowsRead, *blockRows, slot, false);
    std::vector<ProductRow> rows;
    for (int index = 0; index < blockRows->nCount; ++index) {
        const int code = blockRows->rows[static_cast<std::size_t>(index)].nCodeId;
        const auto symbol = marketdata::GetTradeSide().GetSymbolInfo(code);
        // Dereferencing the result relies on these tests: ChosenProductRow gives none just for
        // code 0 or a code without a symbol, and both are excluded here.
        if (code != 0 && symbol && symbol->enabled)
            rows.push_back(*ChosenProductRow(code));
    }
    return rows;
}

std::vector<ProductRow> ListOfferedProducts(int categoryKey, const std::vector<int>& chosen)
{
    const CFenLei& categories = CData::GetInstance()->GetFenLei();
    const CDict& dictionary = CData::GetInstance()->GetDict();
    const marketdata::ITradeSide& trade = marketdata::GetTradeSide();
    std::vector<ProductRow> rows;
    for (int position = 0; position < kOfferedPositions; ++position) {
        const int code = categories.GetCodeAt(categoryKey, position);
        CodeInfo info;
        if (code == 0 || !dictionary.GetCodeInfo(code, info) || !VisibleForBrand(info) || IsChosen(chosen, code))
            continue;
        const auto symbol = trade.GetSymbolInfo(code);
        if (!symbol || (symbol->tradeMode != kFullTrading && symbol->tradeMode != kCloseOnly))
            continue;
        // The code text follows the same fallbacks as LookupRow; the initials stay empty because
        // this list is not a lookup.
        CString contract = trade.FormatContractName(info.strEnglishName);
        if (contract.IsEmpty())
            contract = AfterLastSlash(symbol->displayName.IsEmpty() ? info.strCode : symbol->displayName);
        rows.push_back({code, contract, info.strDisplayName, CString()});
    }
    return rows;
}

void ApplyProductChoice(const CString& blockName, const std::vector<int>& listed, const std::vector<int>& chosen)
{
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    // With listed {5, 7} and chosen {7, 9}, code 5 is removed, then 7 and 9 are handed to AddCode;
    // a code 8 of the block that is in neither list is not touched. An empty choice removes all
    // listed codes.
    for (const int code : listed) {
        if (!IsChosen(chosen, code))
            watchList.RemoveCode(blockName, code);
    }
    for (const int code : chosen)
        watchList.AddCode(blockName, code);
    // One save after both loops, so the store gets the finished block and not a state between
    // removal and adding.
    watchList.SaveToStore();
}

} // namespace pxr9::quotes
