#pragma once
// Brings a running task's changing display (status text, new rows or lines, repaint) to
// the screen at a human rate. Showing every change of a run over thousands of small
// files would lay out and repaint the window more often than the hashing costs; instead
// changes show at most about 30 times a second, and whenever the task lets events run
// the newest state is never more than about 1/30 s late. A showing that takes long (a
// slow X server, a big window) is followed by a pause nine times as long, so the display
// never takes more than about a tenth of the task's time.

#include "tasks/event_rhythm.h"

#include <cstdint>
#include <functional>

class TDisplayPacer {
public:
    using TClock = TEventRhythm::TClock;

    // show puts the newest state on the screen; clock tells the time (tests give their
    // own). While the pacer lives it is the running task's display: whenever the task
    // lets events run, what waits shows once it is due.
    explicit TDisplayPacer(std::function<void()> show, TClock clock = SteadyClockMs);
    ~TDisplayPacer();
    TDisplayPacer(const TDisplayPacer&) = delete;
    TDisplayPacer& operator=(const TDisplayPacer&) = delete;

    // The state changed: it shows now when the last showing is long enough ago.
    void Changed();
    // Shows what waits at once, as at the end of a task.
    void Flush();
    // Shows what waits when the pause since the last showing is over.
    void ShowIfDue();
    bool Waiting() const { return waiting_; }

    // The display of the running task, nullptr when no task runs one.
    static TDisplayPacer* Running();

private:
    void Show();

    std::function<void()> show_;
    TClock clock_;
    bool shownOnce_ = false;
    bool waiting_ = false;
    std::int64_t lastShownMs_ = 0;
    std::int64_t pauseMs_ = TEventRhythm::kIntervalMs; // from one showing's start to the next
    TDisplayPacer* outer_; // the display that was running before this one
};
