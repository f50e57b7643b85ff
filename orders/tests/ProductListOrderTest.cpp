/*
 * Checks where a product is inserted into an ordered list so that class 2 stays last: a class 2
 * product goes to the end, one of another known class before the first class 2 entry, or to the
 * end when there is none.
 */
#include "orders/ProductListOrder.h"

#include <gtest/gtest.h>

namespace pxr9::orders {
namespace {

using Classes = std::vector<std::optional<std::uint8_t>>;

struct InsertCase
{
    const char* what;
    bool sequenceOn;
    bool storeHasProducts;
    std::optional<std::uint8_t> own;
    Classes listed;
    // -1 when no place is computed, otherwise an index; the 0 for an empty list is therefore a
    // real place.
    int position;
};

TEST(ProductListOrder, ClassTwoProductsGoLastAndOthersBeforeThem)
{
    const InsertCase cases[] = {
        {"an ordinary product before the first of class 2", true, true, 0, {0, 2, 0, 2}, 1},
        {"a product of class 2 at the end", true, true, 2, {0, 2, 0}, 3},
        {"an ordinary product at the end when none is of class 2", true, true, 1, {0, 1}, 2},
        {"into an empty list", true, true, 0, {}, 0},
        {"a listed product not in the table does not count as class 2", true, true, 0, {std::nullopt, 2}, 1},
        {"a product not in the trade-symbol table is appended", true, true, std::nullopt, {0, 2}, -1},
        {"the store's order kept by the broker's settings", false, true, 0, {0, 2}, -1},
        {"a store without products", true, false, 0, {2}, -1},
    };
    for (const InsertCase& c : cases)
        EXPECT_EQ(c.position, ProductInsertPos(c.sequenceOn, c.storeHasProducts, c.own, c.listed)) << c.what;
}

} // namespace
} // namespace pxr9::orders
