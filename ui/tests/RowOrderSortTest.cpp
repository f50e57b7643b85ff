/*
 * Checks SortRowOrder, which arranges row numbers through a comparer, on key lists of many shapes.
 * Orders() builds the lists, gtest runs both tests once for each, and the fixture's Sort() sorts
 * the row numbers while counting comparisons. One test checks the resulting order in both
 * directions, the other limits the count.
 */
#include "ui/RowOrderSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Keys of the owner's rows in one of the orders a quote column takes.
struct KeyOrder
{
    // Becomes part of the gtest test name, so it must be unique and use only letters and digits.
    std::string name;
    std::vector<double> keys;
};

// gtest finds this function by its name and prints the order's name instead of its raw bytes when
// a test fails.
void PrintTo(const KeyOrder& order, std::ostream* os)
{
    *os << order.name;
}

// The shape is a plain function pointer, so the lambdas passed in must not capture anything.
std::vector<double> Shaped(int count, double (*shape)(int index, int count))
{
    std::vector<double> keys(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        keys[static_cast<std::size_t>(index)] = shape(index, count);
    }
    return keys;
}

std::vector<KeyOrder> Orders()
{
    // The fixed seed gives the same keys on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> price(1.0, 40000.0);
    std::vector<double> prices(5000);
    for (double& key : prices) {
        key = price(random);
    }
    // Both limits are included: 3000 rows share the four values 0 to 3, so equal keys are very
    // common.
    std::uniform_int_distribution<int> fewValues(0, 3);
    std::vector<double> fewDistinct(3000);
    for (double& key : fewDistinct) {
        key = fewValues(random);
    }
    return {
        {"Empty", {}},
        {"OneRow", {4.0}},
        {"TwoRowsReversed", {2.0, 1.0}},
        {"JustAboveInsertionSize", Shaped(25, [](int i, int n) { return double(n - i); })},
        {"RandomPrices", prices},
        {"AlreadySorted", Shaped(4000, [](int i, int) { return double(i); })},
        {"Reversed", Shaped(4000, [](int i, int n) { return double(n - i); })},
        {"AllEqual", Shaped(5000, [](int, int) { return 0.0; })},
        {"FewDistinctValues", fewDistinct},
        {"OrganPipe", Shaped(4000, [](int i, int n) { return double(std::min(i, n - i)); })},
        {"Sawtooth", Shaped(4000, [](int i, int) { return double(i % 37); })},
    };
}

// gtest builds a new fixture for each test, so comparisons starts at 0 every time.
class RowOrderSortTest : public ::testing::TestWithParam<KeyOrder>
{
protected:
    // Sorts the identity row order by the keys (descending: by the keys with the arguments
    // exchanged, as the grid does) and counts the comparer's calls.
    std::vector<int> Sort(bool ascending)
    {
        const std::vector<double>& keys = GetParam().keys;
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        // Descending order exchanges the arguments rather than negating the result. Negation would
        // call two equal keys each less than the other, which breaks the ordering a sort relies
        // on.
        const auto less = [&](int a, int b) {
            ++comparisons;
            return ascending ? keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]
                             : keys[static_cast<std::size_t>(b)] < keys[static_cast<std::size_t>(a)];
        };
        pxr9::ui::SortRowOrder(order.data(), order.data() + order.size(), less);
        return order;
    }

    long comparisons = 0;
};

TEST_P(RowOrderSortTest, OrdersEveryRowOnceByItsKey)
{
    const std::vector<double>& keys = GetParam().keys;
    for (const bool ascending : {true, false}) {
        const std::vector<int> order = Sort(ascending);
        // Sorting a copy of the result must give 0, 1, 2 and so on, which fails if a row is lost
        // or appears twice.
        std::vector<int> rows = order;
        std::sort(rows.begin(), rows.end());
        std::vector<int> identity(keys.size());
        std::iota(identity.begin(), identity.end(), 0);
        ASSERT_EQ(rows, identity) << "every row exactly once";
        // Starts at 1 to compare each row with the one before it, so empty and single-row lists
        // have no pair to check. Equal keys may stand in any order.
        for (std::size_t index = 1; index < order.size(); ++index) {
            const double before = keys[static_cast<std::size_t>(order[index - 1])];
            const double after = keys[static_cast<std::size_t>(order[index])];
            ASSERT_TRUE(ascending ? before <= after : before >= after) << "at position " << index;
        }
    }
}

TEST_P(RowOrderSortTest, NoOrderOfKeysMakesTheSortQuadratic)
{
    const auto rows = static_cast<double>(GetParam().keys.size());
    Sort(true);
    // For 5000 rows the limit is about 184,000 comparisons, while comparing all pairs would take
    // about 12.5 million. The + 2 keeps the logarithm defined for an empty list, and the 64 leaves
    // room for very short ones.
    EXPECT_LE(comparisons, static_cast<long>(3 * rows * std::log2(rows + 2) + 64));
}

INSTANTIATE_TEST_SUITE_P(KeyOrders, RowOrderSortTest, ::testing::ValuesIn(Orders()),
                         [](const ::testing::TestParamInfo<KeyOrder>& info) { return info.param.name; });

} // namespace
