#pragma once
// The orders of quote-list rows: the row comparator by a sort column and direction (rows with a
// priority mark first), and the category comparator of the futures and index categories.

#include "marketdata/MarketItem.h"

#include <cstddef>
#include <span>
#include <vector>

namespace pxr9::marketdata {

// Direction 1 sorts ascending, any other value descending.
class MarketRowCompare final
{
public:
    MarketRowCompare(int sortColumn, int direction) : m_column(sortColumn), m_ascending(direction == 1) {}

    // <0, 0, >0 as a three-way comparison of the rows in the chosen order.
    [[nodiscard]] int Compare(const MarketItem& a, const MarketItem& b) const;
    [[nodiscard]] bool operator()(const MarketItem& a, const MarketItem& b) const { return Compare(a, b) < 0; }

private:
    [[nodiscard]] int CompareColumn(const MarketItem& a, const MarketItem& b) const;

    int m_column;
    bool m_ascending;
};

// What orders a row of the categories 0x80304 (its contract name) and 0x80305 (its index class),
// read from the dictionary once per row.
struct CategorySortKey
{
    CString contractName;
    int indexClass = 0;
};

// Orders the rows of the categories 0x80304 (by contract name, five-character names first) and
// 0x80305 (by index class). English names come from the dictionary.
class CategoryRowCompare final
{
public:
    explicit CategoryRowCompare(int categoryKey) : m_categoryKey(categoryKey) {}

    [[nodiscard]] CategorySortKey KeyOf(int codeId) const;
    // Whether a row with key `a` comes before one with key `b`.
    [[nodiscard]] bool Less(const CategorySortKey& a, const CategorySortKey& b) const;
    // The class of an index's English name: HK 6, CHINA 5, JPN 4, DJ 3, SP 2, TECH 1, other 10,
    // plus 100 when the name has both "(" and ")".
    [[nodiscard]] static int IndexClass(const CString& englishName);

private:
    int m_categoryKey;
};

// The order of a category's rows, given by their code ids: the indices of `codes`, stably sorted in
// the category's order, each row's key read once (not per comparison).
[[nodiscard]] std::vector<std::size_t> CategoryRowOrder(int categoryKey, std::span<const int> codes);

} // namespace pxr9::marketdata
