#include "tasks/progress_percent.h"

#include <gtest/gtest.h>

TEST(ProgressPercent, RoundsHalvesToEvenAndStaysWithinTheBar) {
    const struct {
        std::int64_t size, position;
        std::optional<int> percent;
    } cases[] = {
        {1000000, 196605, 20}, // third chunk of a 1,000,000-byte file: 19.66
        {1000, 25, 2},         // 2.5 goes to the even neighbour
        {1000, 35, 4},         // 3.5 likewise
        {1000, 1000, 100},
        {1000, 0, 0},
        {1000, 5000, 100},        // a file that shrank behind the position
        {0, 65535, std::nullopt}, // no percentage from a size of 0
        {0, 0, std::nullopt},
        {-5, 10, std::nullopt},
        {1000, -10, 0},
        {6000000000LL, 3000000000LL, 50}, // beyond 4 GiB
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPercent(c.size, c.position), c.percent) << c.size << " " << c.position;
}
