#pragma once
// One run of a tab's task, from start to end. Made, it enters the page's busy state
// and starts a run of the stop request; Run does the task's work and handles a stop in
// one place: the tab shows that it stopped and the busy state is left. A failure leaves
// the busy state before it goes on, with what the task's display held shown.
//
//     TTabTask task(page, stopRequest);
//     ... prepare the tab; TDisplayPacer& display = task.PaceDisplay(show);
//     if (!task.Run(work, showStopped)) return;
//     ... show the results; task.Leave();

#include "tasks/busy_state.h"
#include "tasks/display_pacer.h"
#include "tasks/stop_request.h"

#include <functional>
#include <optional>

class TTabTask {
public:
    TTabTask(TTaskPage page, TStopRequest& stop);
    TTabTask(const TTabTask&) = delete;
    TTabTask& operator=(const TTabTask&) = delete;

    // The task's changing display, shown at a human rate while it runs; once only.
    TDisplayPacer& PaceDisplay(std::function<void()> show);

    // Runs work. True when it ran to its end: the task shows its results and calls Leave.
    // False when it was stopped: stopped has shown what the tab shows then, and the busy
    // state is left. Any other failure goes on once the busy state is left.
    [[nodiscard]] bool Run(const std::function<void()>& work, const std::function<void()>& stopped);

    // Leaves the busy state; betweenSteps as TBusyGuard::Leave takes it.
    template <class TStep> void Leave(TStep betweenSteps) { busy_.Leave(betweenSteps); }
    void Leave() { busy_.Leave(); }

private:
    TBusyGuard busy_;
    TStopRequest::TRun run_;
    std::optional<TDisplayPacer> display_;
};
