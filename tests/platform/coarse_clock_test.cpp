// The coarse clock counts milliseconds of the monotonic clock, a tick behind it at most,
// and never goes back.
#include "platform/coarse_clock.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(CoarseClock, KeepsToTheMonotonicClockInMilliseconds) {
    const auto steadyMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    std::int64_t last = CoarseMonotonicMs();
    for (int k = 0; k < 1000; ++k) {
        const std::int64_t coarse = CoarseMonotonicMs();
        const std::int64_t fine = steadyMs();
        EXPECT_GE(coarse, last);
        EXPECT_LE(coarse, fine);
        EXPECT_GT(coarse, fine - 100); // a tick is a few milliseconds
        last = coarse;
    }
}
