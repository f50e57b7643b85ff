/*
 * Exercises CSyncQueue from one thread and from several: values leave in push order, a Pop on an
 * empty queue returns false and leaves its output alone, and move-only values can pass through.
 */
#include "foundation/SyncQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(SyncQueue, PopsInPushOrderThenReportsEmptyWithOutputUntouched)
{
    CSyncQueue<int> queue;
    for (int value : {10, 20, 30})
        queue.Push(value);
    std::vector<int> popped;
    int out = 0;
    while (queue.Pop(out))
        popped.push_back(out);
    EXPECT_EQ(popped, (std::vector<int>{10, 20, 30}));
    out = 77;
    EXPECT_FALSE(queue.Pop(out));
    EXPECT_EQ(out, 77);
}

TEST(SyncQueue, OwnsMoveOnlyValues)
{
    CSyncQueue<std::unique_ptr<int>> queue;
    queue.Push(std::make_unique<int>(5));
    std::unique_ptr<int> out;
    ASSERT_TRUE(queue.Pop(out));
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, 5);
}

TEST(SyncQueue, ConcurrentProducersLoseNothing)
{
    CSyncQueue<int> queue;
    constexpr int kProducers = 4;
    constexpr int kEach = 1000;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < kEach; ++i)
                queue.Push(p * kEach + i);
        });
    // One counter per distinct value: producer p pushes p * 1000 to p * 1000 + 999, so four
    // producers cover 0 to 3999 without overlap. A value delivered twice in place of another
    // leaves counts of 2 and 0.
    std::vector<int> seen(kProducers * kEach, 0);
    int received = 0;
    while (received < kProducers * kEach) {
        int value = -1;
        if (queue.Pop(value)) {
            ++seen.at(static_cast<std::size_t>(value));
            ++received;
        } else {
            std::this_thread::yield();
        }
    }
    for (std::thread& producer : producers)
        producer.join();
    int out = -1;
    EXPECT_FALSE(queue.Pop(out));
    for (int count : seen)
        ASSERT_EQ(count, 1);
}

} // namespace
