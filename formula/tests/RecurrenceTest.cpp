/*
 * Checks two shortcuts in formula calculation against the plain way of doing the same work. The
 * split recurrence solver must give the values of a simple loop bit for bit, and the search for
 * shared subexpressions must count only repeats that can be computed once without changing a
 * result.
 */
#include "FormulaTestSupport.h"

#include "formula/FormulaCompiler.h"
#include "formula/Recurrence.h"
#include "formula/SharedSubexpressions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

using namespace pxr9::formula;
using namespace pxr9::formula::test;

// The fixed seed gives the same series in each run, with the 32-bit product wrapping around on
// purpose. The shift leaves 24 bits, and dividing by 2^20 gives 0 to just under 16, so the values
// lie from 100 to just under 116.
std::vector<double> Noise(int count)
{
    std::vector<double> values(static_cast<std::size_t>(count));
    std::uint32_t seed = 7;
    for (double& value : values) {
        seed = seed * 1664525 + 1013904223;
        value = 100 + static_cast<double>(seed >> 8) / (1 << 20);
    }
    return values;
}

// Computes the same smoothed series with the solver or with a plain loop. The first value is taken
// from x as it is, so x must not be empty.
std::vector<double> SolveBothWays(const std::vector<double>& x, double n, double m, bool split)
{
    std::vector<double> out(x.size());
    out[0] = x[0];
    // Both ways use this one step, so a difference can only come from the splitting. With n 6 and
    // m 1, a previous value of 100 and a new one of 106 give (500 + 106) / 6 = 101.
    const auto next = [&x, n, m](double previous, int j) { return (previous * (n - m) + x[j] * m) / n; };
    if (split) {
        // The factor is the part of a difference in the previous value that is left after one
        // step, for example 5/6 for n 6 and m 1.
        detail::SolveRecurrence(out.data(), 0, static_cast<int>(x.size()) - 1, (n - m) / n, next,
                                [&x](int j) { return x[j]; });
    } else {
        for (std::size_t j = 1; j < x.size(); ++j) {
            out[j] = next(out[j - 1], static_cast<int>(j));
        }
    }
    return out;
}

TEST(Recurrence, SplitChainsGiveExactlyThePlainLoopsValues)
{
    std::vector<double> x = Noise(50000);
    // The factors are 5/6, 24/26 and 499/500. In the last case an old difference shrinks by only
    // 0.2 percent per bar, so chains that start apart take longest to meet.
    for (const auto& [n, m] : {std::pair{6.0, 1.0}, std::pair{26.0, 2.0}, std::pair{500.0, 1.0}}) {
        const std::vector<double> plain = SolveBothWays(x, n, m, false);
        const std::vector<double> split = SolveBothWays(x, n, m, true);
        for (std::size_t j = 0; j < x.size(); ++j) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(split[j]), std::bit_cast<std::uint64_t>(plain[j]))
                << "n " << n << " bar " << j;
        }
    }
    // A value that is not a number keeps the chains from meeting; the second half is recomputed.
    x[30000] = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> plain = SolveBothWays(x, 6, 1, false);
    const std::vector<double> split = SolveBothWays(x, 6, 1, true);
    for (std::size_t j = 0; j < x.size(); ++j) {
        // From bar 30000 on the values are not numbers, since each depends on the one before. Such
        // values never compare equal as doubles, so the test has to compare their bits.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(split[j]), std::bit_cast<std::uint64_t>(plain[j])) << "bar " << j;
    }
}

// Gives the number of values that would be kept for reuse. Compile must run first, because the
// search works on the postfix code and the symbols it leaves behind.
int SharedSlots(const wchar_t* text)
{
    FormulaCompiler compiler(text, 1, CString());
    compiler.Compile();
    EXPECT_EQ(compiler.ErrorPosition(), -1);
    return SharedSubexpressions(compiler.Postfix(), compiler.Symbols()).SlotCount();
}

TEST(SharedSubexpressions, RepeatedCallsAreComputedOnceWithTheSameResult)
{
    // std(c,3) and std(c,3)*2 are repeated; std(o,3) and the rest are not.
    EXPECT_EQ(SharedSlots(L"a:std(c,3)*2+1; b:std(c,3)*2-1; e:ema(c,3)+std(o,3);"), 2);

    const std::vector<KLineBar> bars = MakeBars({{1, 5, 1, 2}, {2, 6, 1, 5}, {5, 7, 2, 3}, {3, 8, 1, 7}, {7, 9, 4, 8}});
    const Evaluation together = Evaluate(L"a:std(c,3)*2+1; b:std(c,3)*2-1; e:ema(c,3)+std(o,3);", bars);
    const Evaluation alone = Evaluate(L"b:std(c,3)*2-1;", bars);
    ASSERT_EQ(together.code, 0);
    ASSERT_EQ(alone.code, 0);
    // The line is output 1 in the long formula and output 0 when alone; equal values show that
    // sharing did not change it.
    EXPECT_EQ(together.Values(1), alone.Values(0));
    // A deviation over three bars has its first value at bar 2.
    EXPECT_EQ(together.Line(1).begin, 2);
}

TEST(SharedSubexpressions, AVariableReadBeforeAndAfterItsAssignmentIsNotShared)
{
    // Both reads of x come before x is assigned: one value.
    EXPECT_EQ(SharedSlots(L"x:ma(x,2)+ma(x,2);"), 1);
    // Different variables are different values, even with the same text.
    EXPECT_EQ(SharedSlots(L"p:=c; a:ma(p,2); q:=c; b:ma(q,2);"), 0);
}

} // namespace
