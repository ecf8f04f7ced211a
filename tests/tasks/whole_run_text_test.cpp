// The whole run in words on the status line: nothing for a short run or an unknown total,
// the time left by the pace so far, in seconds, minutes or hours; the words apart for the
// progress bar.
#include "fake_clock.h"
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
        {40000, 40001, 1500, ", 40000 of 40001, about 1 s left"}, // a moment, not 0 s
        {100, 100, 5000, ", 100 of 100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeRunText(WholeRunWords({c.done, c.total}, c.elapsedMs)), c.text)
            << c.done << " of " << c.total << " after " << c.elapsedMs << " ms";
}

// Once the sizes are known, the time left goes by bytes, each entry counting as a few KiB
// more: a large file still to come is not a moment's work, and a large file under way
// already tells its pace. The run's age is read from the tasks' clock.
TEST(WholeRunText, TellsTheTimeLeftByBytesOnceTheSizesAreKnown) {
    constexpr std::int64_t kMiB = 1 << 20;
    const struct {
        TRunAmounts run;
        std::int64_t elapsedMs;
        const char* text;
    } cases[] = {
        // 100 small files done, one of 100 MiB to come: by bytes, then by entries alone.
        {{100, 101, 100 * 4096, 100 * 4096 + 100 * kMiB}, 2000, ", 100 of 101, about 4 min left"},
        {{100, 101, 100 * 4096, -1}, 2000, ", 100 of 101, about 1 s left"},
        // Half of the one file hashed: no entry is done, and the bytes tell.
        {{0, 1, 512 * kMiB, 1024 * kMiB}, 30000, ", 0 of 1, about 30 s left"},
        {{0, 1, 512 * kMiB, -1}, 30000, ", 0 of 1"},
        // Empty files: the entries alone.
        {{50, 100, 0, 0}, 10000, ", 50 of 100, about 10 s left"},
        // More bytes than a product with the milliseconds would hold.
        {{500000, 1000000, 500000000000000, 1000000000000000},
         1000000000,
         ", 500000 of 1000000, about 278 h left"},
        {{101, 101, 0, 100 * kMiB}, 2000, ", 101 of 101"},
        {{10, 0, 0, 100}, 5000, ""},  // the number of entries is not known yet
        {{10, 100, 0, 100}, 999, ""}, // too young to say
    };
    for (const auto& c : cases) {
        TFakeClock clock(0, 123456);
        const std::int64_t startMs = TaskClockMs();
        clock.Advance(c.elapsedMs);
        EXPECT_EQ(WholeRunText(WholeRunWords(c.run, TaskClockMs() - startMs)), c.text)
            << c.run.entriesDone << " of " << c.run.entries << ", " << c.run.bytesDone << " of "
            << c.run.bytes << " bytes after " << c.elapsedMs << " ms";
    }
}

TEST(WholeRunText, GivesItsWordsApartForWhereTheyMustBeFitted) {
    const TWholeRunWords words = WholeRunWords({1234, 20000}, 8000);
    EXPECT_EQ(words.done, "1234 of 20000");
    EXPECT_EQ(words.timeLeft, "about 2 min left");
    EXPECT_EQ(WholeRunWords({0, 100}, 5000).timeLeft, "");
}
