#include "gui/main_window/engine_task_feed.h"

#include "tasks/UpdateProgress.h"
#include "tasks/display_pacer.h"
#include "tasks/progress_percent.h"

#include <QTimer>

#include <exception>

namespace {

// How long this thread waits for a result before it looks at events again.
constexpr std::chrono::milliseconds kLongestWait{15};
// How often, and how many results at most, the timer takes while another window is up.
constexpr int kTimerMs = 10;
constexpr int kResultsPerTimer = 256;
constexpr std::chrono::milliseconds kLoopHeldAfter{100};

} // namespace

void RunEngineTask(const TEngineTask& task, TTaskPage page, const TStopRequest& stop) {
    bool done = false;
    bool inStep = false;
    std::exception_ptr failure;
    const auto take = [&](std::chrono::milliseconds wait) {
        if (done || inStep || failure || stop.StopRequested())
            return false;
        inStep = true;
        try {
            done = !task.step(wait);
        } catch (...) {
            failure = std::current_exception();
        }
        inStep = false;
        return !done && !failure;
    };
    const auto showBar = [&] {
        const auto [size, position] = task.waitedFile();
        if (TTaskWindow* window = TaskWindow())
            if (const std::optional<int> percent = ProgressPercent(size, position))
                window->SetBarPosition(page, *percent);
    };
    // The loop below is held when it has not come round for a while: a window opened
    // while it let events run has a loop of its own.
    using TSteady = std::chrono::steady_clock;
    TSteady::time_point loopCameRound = TSteady::now();
    QTimer behindOtherWindows;
    QObject::connect(&behindOtherWindows, &QTimer::timeout, [&] {
        if (TSteady::now() - loopCameRound < kLoopHeldAfter)
            return;
        for (int k = 0; k < kResultsPerTimer && take(std::chrono::milliseconds(0)); ++k) {
        }
        showBar();
        if (TDisplayPacer* display = TDisplayPacer::Running())
            display->ShowIfDue();
    });
    behindOtherWindows.start(kTimerMs);
    for (;;) {
        stop.ThrowIfRequested();
        if (failure)
            std::rethrow_exception(failure);
        if (done)
            return;
        if (task.beforeStep)
            task.beforeStep();
        take(kLongestWait);
        showBar();
        loopCameRound = TSteady::now();
        LetEventsRunIfDue();
    }
}
