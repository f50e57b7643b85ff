// The paint threads run each part of a run once, part 0 on the caller and every other part on a
// thread of its own, the same thread for the same part run after run, and return only when every
// part has returned.

#include "platform/gui/PaintThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

using pxr9::gui::PaintThreads;

// The thread that ran each part of one run.
std::vector<std::thread::id> RunAndRecordThreads(std::size_t parts)
{
    std::vector<std::thread::id> threads(parts);
    std::vector<int> calls(parts, 0);
    PaintThreads::Get().Run(parts, [&threads, &calls](std::size_t part) {
        threads[part] = std::this_thread::get_id();
        ++calls[part];
    });
    for (std::size_t part = 0; part < parts; ++part)
        EXPECT_EQ(calls[part], 1) << "part " << part;
    return threads;
}

TEST(PaintThreads, RunEachPartOnceOnItsOwnThreadTheFirstOnTheCaller)
{
    const std::size_t count = PaintThreads::Get().Count();
    ASSERT_GE(count, 1u);
    const std::vector<std::thread::id> first = RunAndRecordThreads(count);
    EXPECT_EQ(first.front(), std::this_thread::get_id());
    EXPECT_EQ(std::set<std::thread::id>(first.begin(), first.end()).size(), count);
    for (const std::size_t parts : {count, count > 1 ? count - 1 : count}) {
        const std::vector<std::thread::id> again = RunAndRecordThreads(parts);
        EXPECT_EQ(again, std::vector<std::thread::id>(first.begin(), first.begin() + static_cast<long>(parts)))
            << "a part keeps its thread";
    }
}

TEST(PaintThreads, RunReturnsOnlyWhenEveryPartHasReturnedAndRunsNoPartBeyondItsThreads)
{
    const std::size_t count = PaintThreads::Get().Count();
    std::vector<std::atomic<int>> calls(count + 3);
    std::atomic<int> finished{0};
    std::atomic<bool> callerDone{false};
    PaintThreads::Get().Run(count + 3, [&calls, &finished, &callerDone](std::size_t part) {
        ++calls[part];
        // The caller's part ends first: the others end only after it.
        if (part == 0) {
            callerDone = true;
            callerDone.notify_all();
        } else {
            callerDone.wait(false);
        }
        ++finished;
    });
    EXPECT_EQ(finished.load(), static_cast<int>(count));
    for (std::size_t part = 0; part < calls.size(); ++part)
        EXPECT_EQ(calls[part].load(), part < count ? 1 : 0) << "part " << part;
    int none = 0;
    PaintThreads::Get().Run(0, [&none](std::size_t) { ++none; });
    EXPECT_EQ(none, 0);
}

} // namespace
