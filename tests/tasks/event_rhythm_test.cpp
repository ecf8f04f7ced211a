// When a task lets events run between its files: once an interval has passed since they
// last ran or since the task started.
#include "fake_clock.h"
#include "tasks/UpdateProgress.h"
#include "tasks/event_rhythm.h"

#include <gtest/gtest.h>

TEST(EventRhythm, IsDueOnceAnIntervalHasPassedSinceTheLastRestart) {
    TFakeClock clock(0, 1000);
    TEventRhythm rhythm(clock.Reader());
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
        clock.Advance(step.advance);
        if (step.restart)
            rhythm.Restart();
        EXPECT_EQ(rhythm.Due(), step.due) << "at " << clock.Now();
    }
}

// The tasks' rhythm goes by the tasks' clock, which a test may put in place: the
// interval starts afresh by that clock, and the system's clock is back when it goes.
TEST(EventRhythm, TheTasksRhythmGoesByTheTasksClock) {
    const std::int64_t before = SteadyClockMs();
    {
        TFakeClock clock(0, 77);
        EXPECT_EQ(TaskClockMs(), 77);
        EXPECT_FALSE(TaskEventRhythm().Due());
        clock.Advance(TEventRhythm::kIntervalMs);
        EXPECT_TRUE(TaskEventRhythm().Due());
    }
    const std::int64_t after = TaskClockMs();
    EXPECT_GE(after, before);
    EXPECT_LE(after, SteadyClockMs());
}
