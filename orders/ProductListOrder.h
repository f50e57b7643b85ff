#pragma once
// Where the order dialog's product list takes a product. Products whose trade-symbol record is of
// class 2 are listed after all others; a product whose symbol the trade-symbol table does not hold
// is appended where the list ends, as is every product when the broker's client settings ask for
// the store's order ([FUNCCTL] orderlist-sequence=0).

#include <cstdint>
#include <optional>
#include <vector>

namespace pxr9::orders {

// The class byte of a trade-symbol record that lists its product last.
inline constexpr std::uint8_t kListedLastClass = 2;
// The trade state of a record whose product may be traded in full.
inline constexpr std::uint8_t kFullTradingState = 1;

// The index the product goes to, or -1 to append it. `ownClass` is the class byte of the product's
// record (none: not in the table), `itemClasses` those of the items listed so far, in order.
[[nodiscard]] int ProductInsertPos(bool sequenceOn, bool storeHasProducts, std::optional<std::uint8_t> ownClass,
                                   const std::vector<std::optional<std::uint8_t>>& itemClasses);

} // namespace pxr9::orders
