#pragma once
// When a running task lets pending events run between its files: once about 1/30 s of
// work has passed since they last ran, the rhythm at which the display is refreshed.
// Small files make no progress step of their own, so without this a long list of them
// would take no click, no repaint and no Esc until its end.

#include <cstdint>
#include <functional>

class TEventRhythm {
public:
    // Milliseconds since any fixed moment; never goes back.
    using TClock = std::function<std::int64_t()>;
    static constexpr std::int64_t kIntervalMs = 33;

    explicit TEventRhythm(TClock clock);

    // Events have just run, or a task has just started: the next interval starts now.
    void Restart();
    // Whether an interval has passed since the last restart.
    bool Due() const;

private:
    TClock clock_;
    std::int64_t startMs_ = 0;
};

// The system's monotonic clock in milliseconds, read cheaply: it moves at the system's
// tick, a few milliseconds, since it is read once per file of lists of millions.
std::int64_t SteadyClockMs();

// The clock of the running tasks, by which they let events run and pace their display:
// the system's monotonic clock, unless a test has put one of its own in its place.
std::int64_t TaskClockMs();
// An empty clock puts the system's back.
void SetTaskClock(TEventRhythm::TClock clock);
