#pragma once
// What the product chooser lists and writes: the categories offered as tabs (the client settings'
// [SELECTBLOCK] section), the products of a category the user may still choose, the products
// chosen in the default watch-list block, and the write of a choice back into that block (only
// the codes the user took out leave it; codes already in it keep their place).

#include "platform/core/CString.h"

#include <optional>
#include <vector>

namespace pxr9::quotes {

inline constexpr std::size_t kMaxSelectBlocks = 11;
inline constexpr int kMaxChosenProducts = 20;
inline constexpr int kOfferedPositions = 100;

struct SelectBlock
{
    int key = 0; // 24-bit category key
    CString name;
};

struct ProductRow
{
    int codeId = 0;
    CString code;     // the contract or English name
    CString name;     // the display name
    CString initials; // pinyin initials of the simplified Chinese name (lookup rows)
};

// The offered categories, in the settings' order, at most kMaxSelectBlocks: a "blockid" of 0 ends
// the list, a "blockshow" of 0 hides a block, and a category without a visible code is offered
// only when it is the metals or the forex category.
[[nodiscard]] std::vector<SelectBlock> ReadSelectBlocks();
// A chosen product's row (English name, the name the trade windows show), or none when the trade
// side does not know the code.
[[nodiscard]] std::optional<ProductRow> ChosenProductRow(int code);
// The chosen products: the block's codes whose trade symbol is enabled, at most the first 100 of
// the block as the quote store lists them: the codes with a quote first, then those without one,
// each part from the last place in the block to the first.
[[nodiscard]] std::vector<ProductRow> ListChosenProducts(const CString& blockName);
// The category's products at positions 0..99 that the brand shows, that are not chosen, and whose
// trade symbol trades fully or close-only.
[[nodiscard]] std::vector<ProductRow> ListOfferedProducts(int categoryKey, const std::vector<int>& chosen);
// The product lookup's rows of a category: positions 0..99 that the brand shows and the trade side
// lets the user open; columns contract or code, display name, pinyin initials.
[[nodiscard]] std::vector<ProductRow> ListLookupProducts(int categoryKey);
// The dictionary's matches of a query (codes and pinyin initials) that the brand shows and the
// trade side knows, ordered by the numeric value of their code.
[[nodiscard]] std::vector<ProductRow> SearchLookupProducts(const CString& query);
// True when the query holds a character the lookup does not search by (code 160 or more).
[[nodiscard]] bool HasWideCharacter(const CString& query);

// Writes the choice into the block and saves the watch list: the codes that were listed as chosen
// and are chosen no more leave the block, the chosen ones are added in order. Codes of the block
// that were never listed (no enabled trade product now) stay: the user did not remove them.
void ApplyProductChoice(const CString& blockName, const std::vector<int>& listed, const std::vector<int>& chosen);

} // namespace pxr9::quotes
