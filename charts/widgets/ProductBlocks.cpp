/*
 * Collects the products for the title bar's product menu and finds the names to show for them.
 * LoadBlockKeys decides which blocks exist, and Rebuild then fills only those, so the keys must be
 * loaded first. Both steps keep the menu and lookup views on the same keys, with Add filing each
 * product in both. The two free functions find a name straight from the trade side or the
 * dictionary and don't depend on the blocks.
 */
#include "charts/widgets/ProductBlocks.h"

#include "foundation/ClientConfig.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/FenLei.h"
#include "marketdata/ListPositionIndex.h"
#include "marketdata/TradeSide.h"
#include "marketdata/ZiXuan.h"
#include "ui/LangPublic.h"

namespace pxr9::widgets {

namespace {

constexpr int kMaxBlockNumber = 64;
constexpr UINT kWatchListNameText = 11985;
constexpr int kTraditionalChinese = 1;
constexpr int kEnglish = 2;

bool VisibleForBrand(const CodeInfo& info)
{
    // The mode is tested as a bit mask: one shared bit is enough to show the code, and a zero mask
    // hides it.
    const auto mode = static_cast<std::int64_t>(marketdata::ClientSettings::CompanyMode());
    return (info.VisibleMask() & mode) != 0;
}

// The row the quote board last listed the code in for the list; the code id when it did not list it.
int BoardRowOrCode(int listKey, int codeId)
{
    return CData::GetInstance()->GetListPositions().GetPosition(listKey, codeId).value_or(codeId);
}

int CategorySortKey(int blockKey, int codeId)
{
    return blockKey == kBoardOrderedCategory ? BoardRowOrCode(blockKey, codeId) : codeId;
}

} // namespace

std::optional<CString> TradeProductName(int codeId)
{
    const marketdata::ITradeSide& tradeSide = marketdata::GetTradeSide();
    // Without a symbol there is no name at all; Rebuild relies on this to leave such codes out of
    // the watch list.
    const auto symbol = tradeSide.GetSymbolInfo(codeId);
    if (!symbol) {
        return std::nullopt;
    }
    // The dictionary's name in the interface language; the symbol's own name when it has none.
    return tradeSide.GetShowName(codeId).value_or(symbol->displayName);
}

void ProductBlocks::AddBlockKey(int blockKey)
{
    // try_emplace leaves a block that is already there untouched, products included.
    m_menu.try_emplace(blockKey);
    m_lookup.try_emplace(blockKey);
}

void ProductBlocks::LoadBlockKeys()
{
    const CClientConfig& settings = *CClientConfig::GetInstance();
    const CFenLei& categories = CData::GetInstance()->GetFenLei();
    for (int number = 1; number <= kMaxBlockNumber; ++number) {
        CString key;
        key.Format(L"%s%d", L"blockid", number);
        const int blockId = settings.GetClientIniInt(L"BLOCK", key, 0);
        // The first missing or zero id ends the list, so a gap in the numbering cuts off all later
        // blocks.
        if (blockId == 0) {
            break;
        }
        key.Format(L"%s%d", L"blockshow", number);
        // A block without a show setting counts as shown. A hidden one is only skipped, and the
        // numbers after it are still read.
        if (settings.GetClientIniInt(L"BLOCK", key, 1) == 0) {
            continue;
        }
        // The watch list gets its key even while it is empty; a category needs at least one
        // visible code.
        if (blockId == kWatchListBlock || categories.GetVisibleCodeCount(blockId) > 0) {
            AddBlockKey(blockId);
        }
    }
}

void ProductBlocks::Add(int blockKey, int codeId, int sortKey, const CString& name)
{
    // The two views swap key and value. A block without a key takes nothing, and inserting a code
    // the lookup set already holds keeps the first entry.
    if (const auto lookup = m_lookup.find(blockKey); lookup != m_lookup.end()) {
        lookup->second.insert({codeId, sortKey, name});
    }
    if (const auto menu = m_menu.find(blockKey); menu != m_menu.end()) {
        menu->second.insert({sortKey, codeId, name});
    }
}

void ProductBlocks::Rebuild()
{
    // Only the products are cleared; the keys stay, because the loop below runs over them.
    for (auto& [key, products] : m_menu) {
        products.clear();
    }
    for (auto& [key, products] : m_lookup) {
        products.clear();
    }
    const CDict& dictionary = CData::GetInstance()->GetDict();
    const CFenLei& categories = CData::GetInstance()->GetFenLei();
    // Add changes the sets inside the maps but never adds a key, so this iteration stays valid.
    for (const auto& [blockKey, products] : m_lookup) {
        std::vector<int> codes;
        if (blockKey == kWatchListBlock || !categories.GetCodeList(blockKey, codes)) {
            continue;
        }
        for (const int codeId : codes) {
            CodeInfo info;
            if (!dictionary.GetCodeInfo(codeId, info) || !VisibleForBrand(info)) {
                continue;
            }
            // A category product must be known to the dictionary, visible for the brand and
            // enabled on the trade side.
            const auto symbol = marketdata::GetTradeSide().GetSymbolInfo(codeId);
            if (symbol && symbol->enabled) {
                Add(blockKey, codeId, CategorySortKey(blockKey, codeId),
                    TradeProductName(codeId).value_or(symbol->displayName));
            }
        }
    }
    if (m_lookup.contains(kWatchListBlock)) {
        // The watch list runs from the board's last row up: the sort key is the inverted row.
        std::vector<int> codes;
        CData::GetInstance()->GetZiXuan().GetCodes(LoadLangText(kWatchListNameText), codes);
        for (const int codeId : codes) {
            // Watch-list codes skip the brand and enabled checks; being offered by the trade side
            // is enough.
            if (const auto name = TradeProductName(codeId)) {
                // ~row equals -row - 1, so row 5 gives -6 and sorts ahead of row 0 with -1. Unlike
                // a plain minus, it can't overflow.
                Add(kWatchListBlock, codeId, ~BoardRowOrCode(kWatchListBlock, codeId), *name);
            }
        }
    }
}

std::optional<CString> ProductBlocks::FindName(int codeId) const
{
    for (const auto& [blockKey, products] : m_lookup) {
        // The set compares keys alone, so a probe with just the code id finds the product.
        if (const auto it = products.find({codeId, 0, {}}); it != products.end()) {
            return it->name;
        }
    }
    return std::nullopt;
}

std::vector<int> ProductBlocks::MenuBlocks() const
{
    std::vector<int> blocks;
    for (const auto& [blockKey, products] : m_menu) {
        if (!products.empty()) {
            blocks.push_back(blockKey);
        }
    }
    return blocks;
}

std::optional<CString> DictionaryProductName(int codeId)
{
    CodeInfo info;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(codeId, info)) {
        return std::nullopt;
    }
    switch (CLangPublic::CurrentLanguage()) {
    case kTraditionalChinese:
        return info.strTraditionalName;
    case kEnglish:
        // Only codes the trade side offers are shortened to a contract name; others keep the full
        // English name.
        if (marketdata::GetTradeSide().GetSymbolInfo(codeId)) {
            CString contract = marketdata::GetTradeSide().FormatContractName(info.strEnglishName);
            if (contract.IsEmpty()) {
                // With no contract name, the part after the last slash is used: "A/B" gives "B",
                // and a name without a slash stays whole.
                const int slash = info.strEnglishName.ReverseFind(L'/');
                contract = slash < 0 ? info.strEnglishName : info.strEnglishName.Mid(slash + 1);
            }
            return contract;
        }
        return info.strEnglishName;
    default:
        return info.strDisplayName;
    }
}

} // namespace pxr9::widgets
