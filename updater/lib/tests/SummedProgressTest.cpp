/*
 * Checks how the progress of single packages becomes progress over the whole update. Report adds
 * the sizes of completed packages to the bytes done and gives -1 as total when a size is unknown.
 */
#include "updater/lib/SummedProgress.h"

#include <gtest/gtest.h>

namespace pxr9::updater {
namespace {

TEST(SummedProgress, ASinglePackagePassesThrough)
{
    const SummedProgress progress;
    EXPECT_EQ(progress.Report(0, 1000, 250), std::make_pair(std::int64_t{1000}, std::int64_t{250}));
    EXPECT_EQ(progress.Report(0, -1, 250), std::make_pair(std::int64_t{-1}, std::int64_t{250})) << "no length";
}

TEST(SummedProgress, SeveralPackagesCountOverTheWholeUpdate)
{
    struct Case
    {
        const char* name;
        std::vector<std::int64_t> measured;
        std::int64_t firstActual; // the bytes the first package really had
        std::size_t index;
        std::int64_t packageTotal;
        std::int64_t packageDone;
        std::int64_t total;
        std::int64_t done;
    };
    // When the first package really had 1200 bytes instead of the measured 1000, the second starts
    // at 1200: 1200 + 500 gives 1700 of 1700. In the last case, 100 + 50 gives 150 of 100 + 200 +
    // 300 = 600.
    const Case cases[] = {
        {"first package", {1000, 500}, 1000, 0, 1000, 400, 1500, 400},
        {"first package without a length: its measured size", {1000, 500}, 1000, 0, -1, 400, 1500, 400},
        {"second package starts after the first", {1000, 500}, 1000, 1, 500, 100, 1500, 1100},
        {"second package ends at 100 %", {1000, 500}, 1000, 1, 500, 500, 1500, 1500},
        {"first from another address, bigger", {1000, 500}, 1200, 1, 500, 500, 1700, 1700},
        {"its own length beats the measured one", {1000, 500}, 1000, 1, 800, 800, 1800, 1800},
        {"a later package of unknown size", {1000, -1}, 1000, 0, 1000, 10, -1, 10},
        {"three packages", {100, 200, 300}, 100, 1, 200, 50, 600, 150},
    };
    for (const Case& c : cases) {
        SummedProgress progress(c.measured);
        // Completing package 0 is enough, since no case goes beyond index 1.
        if (c.index > 0)
            progress.Complete(0, c.firstActual);
        EXPECT_EQ(progress.Report(c.index, c.packageTotal, c.packageDone), std::make_pair(c.total, c.done)) << c.name;
    }
}

} // namespace
} // namespace pxr9::updater
