#pragma once
// The one clock the tests drive time with: it stands in for the clock of the running tasks
// (TaskClockMs: when they let events run between files, when their changing display is
// shown) while it lives, and can be handed to a single timed piece (Reader()). Each
// reading advances it by the step given; Advance moves it on between readings.

#include "tasks/event_rhythm.h"

#include <cstdint>

class TFakeClock {
public:
    explicit TFakeClock(std::int64_t stepPerReading = 0, std::int64_t startMs = 0);
    ~TFakeClock();
    TFakeClock(const TFakeClock&) = delete;
    TFakeClock& operator=(const TFakeClock&) = delete;

    void Advance(std::int64_t ms) { now_ += ms; }
    void Set(std::int64_t ms) { now_ = ms; }
    std::int64_t Now() const { return now_; }
    std::int64_t Read() { return now_ += step_; }
    // A clock that reads this one, for a piece given its clock.
    TEventRhythm::TClock Reader() {
        return [this] { return Read(); };
    }

private:
    std::int64_t now_;
    std::int64_t step_;
};
