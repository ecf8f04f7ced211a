/*
 * Times the interval between event runs against a clock that can be replaced.
 */
#include "tasks/event_rhythm.h"

#include "platform/coarse_clock.h"

#include <utility>

TEventRhythm::TEventRhythm(TClock clock) : clock_(std::move(clock)), startMs_(clock_()) {}

void TEventRhythm::Restart() {
    startMs_ = clock_();
}

bool TEventRhythm::Due() const {
    // From a start of 1000, false at 1032 and true from 1033 until Restart().
    return clock_() - startMs_ >= kIntervalMs;
}

std::int64_t SteadyClockMs() {
    return CoarseMonotonicMs();
}

namespace {

TEventRhythm::TClock& TaskClock() {
    static TEventRhythm::TClock clock = SteadyClockMs;
    return clock;
}

} // namespace

std::int64_t TaskClockMs() {
    return TaskClock()();
}

void SetTaskClock(TEventRhythm::TClock clock) {
    // Calling an empty std::function would throw.
    TaskClock() = clock ? std::move(clock) : SteadyClockMs;
}
