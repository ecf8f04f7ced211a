// The whole run in words on the status line: nothing for a short run or an unknown total,
// the time left by the pace so far, in seconds, minutes or hours.
#include "tasks/whole_run_text.h"

#include <gtest/gtest.h>

TEST(WholeRunText, SaysHowMuchIsDoneAndAboutHowLongTheRestTakes) {
    const struct {
        std::int64_t done, total, elapsedMs;
        const char* text;
    } cases[] = {
        {10, 100, 999, ""}, // too young to say
        {10, 0, 5000, ""},  // the total is not known yet
        {0, 100, 5000, ", 0 of 100"},
        {50, 100, 10000, ", 50 of 100, about 10 s left"},
        {1234, 20000, 8000, ", 1234 of 20000, about 2 min left"},
        {1, 10000, 60000, ", 1 of 10000, about 167 h left"},
        {100, 100, 5000, ", 100 of 100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeRunText(c.done, c.total, c.elapsedMs), c.text)
            << c.done << " of " << c.total << " after " << c.elapsedMs << " ms";
}
