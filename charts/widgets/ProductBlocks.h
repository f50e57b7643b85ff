#pragma once
// The products the title bar's product button offers, grouped by block: the watch-list block (key
// 255) and the categories (24-bit category keys) the client settings' [BLOCK] section names and
// that hold a code the brand shows. Two views of each block: the menu view ordered by sort key
// and the lookup view by code id, which names the shown product. The sort key is the code id, but
// in the watch-list block and in category 0x080302, which follow the quote board: there it is the
// row the board last listed the code in (the code id for a code it did not list), and the watch
// list runs from the highest of these down. Reads the stores on the UI thread.

#include "platform/core/CString.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace pxr9::widgets {

inline constexpr int kWatchListBlock = 255;
// The category whose products the menu lists in the quote board's order.
inline constexpr int kBoardOrderedCategory = 0x080302;

struct BlockProduct
{
    int key = 0;   // menu view: the sort key; lookup view: the code id
    int value = 0; // menu view: the code id; lookup view: the sort key
    CString name;
    // The lookup view's order: one product per code id.
    bool operator<(const BlockProduct& other) const { return key < other.key; }
};

// The menu view's order: by sort key, and products that share one (a board row that equals
// another code's id) by code id, so that none of them is lost.
struct BySortKeyThenCode
{
    bool operator()(const BlockProduct& a, const BlockProduct& b) const
    {
        return a.key != b.key ? a.key < b.key : a.value < b.value;
    }
};

using BlockSets = std::map<int, std::set<BlockProduct>>;
using MenuBlockSets = std::map<int, std::set<BlockProduct, BySortKeyThenCode>>;

class ProductBlocks
{
public:
    // Reads the block keys of the client settings again (keys present are kept, new ones empty).
    void LoadBlockKeys();
    // Refills every block from the dictionary, the trade side and the watch list.
    void Rebuild();
    // The product's name in the first block (by key) that holds the code; empty when none does.
    [[nodiscard]] std::optional<CString> FindName(int codeId) const;
    // The blocks with products, by ascending key, as the menu lists them.
    [[nodiscard]] std::vector<int> MenuBlocks() const;
    [[nodiscard]] const MenuBlockSets& MenuSets() const { return m_menu; }
    [[nodiscard]] const BlockSets& LookupSets() const { return m_lookup; }
    // For tests and the watch-list rebuild: files one product under a block in both views.
    void Add(int blockKey, int codeId, int sortKey, const CString& name);

private:
    void AddBlockKey(int blockKey);

    MenuBlockSets m_menu;
    BlockSets m_lookup;
};

// The display name, in the current language, of a code the trade side offers; empty when it
// offers none.
[[nodiscard]] std::optional<CString> TradeProductName(int codeId);
// The name the title bar shows for a code of no block: by the current language its traditional,
// English (the contract name of a futures symbol) or display name; empty when the dictionary does
// not know the code.
[[nodiscard]] std::optional<CString> DictionaryProductName(int codeId);

} // namespace pxr9::widgets
