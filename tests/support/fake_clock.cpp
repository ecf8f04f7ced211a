#include "fake_clock.h"

#include "tasks/UpdateProgress.h"

TFakeClock::TFakeClock(std::int64_t stepPerReading, std::int64_t startMs)
    : now_(startMs), step_(stepPerReading) {
    SetTaskClock(Reader());
    // The rhythm's interval started by the system's clock.
    TaskEventRhythm().Restart();
}

TFakeClock::~TFakeClock() {
    SetTaskClock(nullptr);
    TaskEventRhythm().Restart();
}
