#include "tasks/event_rhythm.h"

#include <chrono>

TEventRhythm::TEventRhythm(TClock clock) : clock_(std::move(clock)), startMs_(clock_()) {}

void TEventRhythm::Restart() {
    startMs_ = clock_();
}

bool TEventRhythm::Due() const {
    return clock_() - startMs_ >= kIntervalMs;
}

std::int64_t SteadyClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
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
    TaskClock() = clock ? std::move(clock) : SteadyClockMs;
}
