// When a task lets events run between its files: once an interval has passed since they
// last ran or since the task started.
#include "tasks/event_rhythm.h"

#include <gtest/gtest.h>

TEST(EventRhythm, IsDueOnceAnIntervalHasPassedSinceTheLastRestart) {
    std::int64_t now = 1000;
    TEventRhythm rhythm([&] { return now; });
    const struct {
        std::int64_t advance;
        bool restart; // before looking
        bool due;
    } steps[] = {
        {0, false, false},                             // the task just started
        {TEventRhythm::kIntervalMs - 1, false, false}, // not yet
        {1, false, true},                              // a whole interval
        {500, false, true},                            // and stays due
        {0, true, false},                              // events ran
        {TEventRhythm::kIntervalMs - 1, false, false},
        {10, true, false}, // events ran again before the interval was over
        {TEventRhythm::kIntervalMs, false, true},
    };
    for (const auto& step : steps) {
        now += step.advance;
        if (step.restart)
            rhythm.Restart();
        EXPECT_EQ(rhythm.Due(), step.due) << "at " << now;
    }
}

TEST(EventRhythm, ANewClockStartsAFreshInterval) {
    TEventRhythm rhythm([] { return std::int64_t{0}; });
    std::int64_t now = 77;
    rhythm.SetClock([&] { return now; });
    EXPECT_FALSE(rhythm.Due());
    now += TEventRhythm::kIntervalMs;
    EXPECT_TRUE(rhythm.Due());
}
