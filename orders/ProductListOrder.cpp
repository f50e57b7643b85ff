/*
 * Picks an insert index that keeps class 2 products behind the rest, or -1 where no order applies.
 */
#include "orders/ProductListOrder.h"

#include <algorithm>

namespace pxr9::orders {

int ProductInsertPos(bool sequenceOn, bool storeHasProducts, std::optional<std::uint8_t> ownClass,
                     const std::vector<std::optional<std::uint8_t>>& itemClasses)
{
    if (!sequenceOn || !storeHasProducts || !ownClass)
        return -1;
    const int count = static_cast<int>(itemClasses.size());
    if (*ownClass == kListedLastClass)
        return count;
    // Items of unknown class never match: classes {1, none, 2, 2} give 2, and a list without class
    // 2 gives its size.
    const auto first = std::find(itemClasses.begin(), itemClasses.end(), std::optional(kListedLastClass));
    return static_cast<int>(first - itemClasses.begin());
}

} // namespace pxr9::orders
