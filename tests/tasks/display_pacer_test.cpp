// The pacer that brings a running task's changing display to the screen at a human rate.
#include "fake_clock.h"
#include "tasks/UpdateProgress.h"
#include "tasks/display_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

enum class TStep { Changed, Flush, EventsRun };

struct TStepCase {
    std::int64_t atMs;
    TStep step;
    int showsAfter;
    bool waitingAfter;
};

} // namespace

TEST(DisplayPacer, ShowsAtMostOnceAnIntervalAndTheNewestStateWithinOne) {
    constexpr std::int64_t kInterval = TEventRhythm::kIntervalMs;
    const struct {
        const char* what;
        std::vector<TStepCase> steps;
    } cases[] = {
        {"the first change shows at once", {{0, TStep::Changed, 1, false}}},
        {"changes within the interval wait until events run once it is due",
         {{0, TStep::Changed, 1, false},
          {5, TStep::Changed, 1, true},
          {20, TStep::Changed, 1, true},
          {kInterval - 1, TStep::EventsRun, 1, true},
          {kInterval, TStep::EventsRun, 2, false},
          {3 * kInterval, TStep::EventsRun, 2, false}}},
        {"a change after the interval shows at once",
         {{0, TStep::Changed, 1, false},
          {kInterval, TStep::Changed, 2, false},
          {kInterval + 7, TStep::Changed, 2, true}}},
        {"the interval runs from the last showing, not from the change",
         {{0, TStep::Changed, 1, false},
          {30, TStep::Changed, 1, true},
          {kInterval, TStep::EventsRun, 2, false},
          {40, TStep::Changed, 2, true},
          {2 * kInterval - 1, TStep::EventsRun, 2, true},
          {2 * kInterval, TStep::EventsRun, 3, false}}},
        {"a flush shows what waits at once, and nothing when nothing waits",
         {{0, TStep::Flush, 0, false},
          {0, TStep::Changed, 1, false},
          {1, TStep::Flush, 1, false},
          {2, TStep::Changed, 1, true},
          {3, TStep::Flush, 2, false},
          {100, TStep::EventsRun, 2, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFakeClock clock;
        int shows = 0;
        TDisplayPacer pacer([&] { ++shows; }, clock.Reader());
        for (const TStepCase& s : c.steps) {
            clock.Set(1'000'000 + s.atMs); // far from the clock's start, as a real clock is
            switch (s.step) {
            case TStep::Changed:
                pacer.Changed();
                break;
            case TStep::Flush:
                pacer.Flush();
                break;
            case TStep::EventsRun:
                UpdateProgress(3, 1000, 500); // a progress step lets events run
                break;
            }
            EXPECT_EQ(shows, s.showsAfter) << "at " << s.atMs << " ms";
            EXPECT_EQ(pacer.Waiting(), s.waitingAfter) << "at " << s.atMs << " ms";
        }
    }
}

// A showing that takes long is followed by a pause nine times as long, so the display
// never takes more than about a tenth of the task's time.
TEST(DisplayPacer, ASlowShowingIsFollowedByALongerPause) {
    TFakeClock clock;
    std::int64_t showingMs = 0;
    int shows = 0;
    TDisplayPacer pacer(
        [&] {
            ++shows;
            clock.Advance(showingMs);
        },
        clock.Reader());
    const struct {
        std::int64_t showingMs, afterMs;
        int showsAfter;
    } cases[] = {
        {20, 0, 1},  // the first showing takes 20 ms: the next is due 200 ms after it began
        {0, 179, 1}, // 199 ms after
        {0, 1, 2},   // 200 ms after: due; this showing is quick,
        {0, 32, 2},  // so the pause is back to 1/30 s
        {0, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        showingMs = c.showingMs;
        clock.Advance(c.afterMs);
        pacer.Changed();
        EXPECT_EQ(shows, c.showsAfter);
    }
}

// Between files the task lets events run when they are due; the waiting state comes
// along. Only the innermost of two pacers is the running display.
TEST(DisplayPacer, TheRunningDisplayIsTheNewestPacerUntilItGoes) {
    EXPECT_EQ(TDisplayPacer::Running(), nullptr);
    TFakeClock clock;
    int outerShows = 0;
    TDisplayPacer outer([&] { ++outerShows; }, clock.Reader());
    EXPECT_EQ(TDisplayPacer::Running(), &outer);
    {
        int innerShows = 0;
        TDisplayPacer inner([&] { ++innerShows; }, clock.Reader());
        EXPECT_EQ(TDisplayPacer::Running(), &inner);
        inner.Changed();
        inner.Changed();
        outer.Changed();
        outer.Changed();
        clock.Advance(TEventRhythm::kIntervalMs);
        UpdateProgress(3, 1000, 500);
        EXPECT_EQ(innerShows, 2);
        EXPECT_EQ(outerShows, 1);
    }
    EXPECT_EQ(TDisplayPacer::Running(), &outer);
    UpdateProgress(3, 1000, 500);
    EXPECT_EQ(outerShows, 2);
}
