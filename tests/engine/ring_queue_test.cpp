// The run's queues keep first-in first-out order while they grow and wrap round, and
// release what an entry held as it leaves.
#include "engine/ring_queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

TEST(RingQueue, KeepsOrderWhileGrowingAndWrappingRound) {
    TRingQueue<std::string> ring;
    std::deque<std::string> model;
    int next = 0;
    // Rounds of pushes and pops of changing lengths, so that the ring is full with its
    // first entry anywhere when it grows.
    for (int round = 0; round < 60; ++round) {
        for (int k = 0; k < (round * 7) % 23; ++k) {
            const std::string item = "a long enough entry number " + std::to_string(next++);
            ring.push_back(item);
            model.push_back(item);
        }
        for (int k = 0; k < (round * 5) % 19 && !model.empty(); ++k) {
            ASSERT_EQ(ring.front(), model.front());
            ring.pop_front();
            model.pop_front();
        }
        ASSERT_EQ(ring.size(), model.size());
        ASSERT_EQ(ring.empty(), model.empty());
    }
    while (!model.empty()) {
        ASSERT_EQ(ring.front(), model.front());
        ring.pop_front();
        model.pop_front();
    }
    EXPECT_TRUE(ring.empty());
}

TEST(RingQueue, ReleasesWhatAnEntryHeldAsItLeaves) {
    TRingQueue<std::pair<std::shared_ptr<int>, bool>> ring;
    const auto held = std::make_shared<int>(7);
    ring.emplace_back(held, true);
    ring.emplace_back(nullptr, false);
    EXPECT_EQ(held.use_count(), 2);
    ring.pop_front();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(ring.front().second);
}
