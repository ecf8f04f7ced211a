#include "tasks/UpdateProgress.h"

#include "tasks/display_pacer.h"
#include "tasks/progress_percent.h"
#include "tasks/task_window.h"

namespace {

// The running task's display comes along: what waits for it shows once it is due.
void LetEventsRun() {
    if (TTaskWindow* window = TaskWindow())
        window->HandlePendingEvents();
    if (TDisplayPacer* display = TDisplayPacer::Running())
        display->ShowIfDue();
    TaskEventRhythm().Restart();
}

} // namespace

void UpdateProgress(std::int32_t chunk, std::int64_t size, std::int64_t position) {
    if (chunk % 3 != 0)
        return;
    // A file of unknown size leaves the bar where it stands.
    const std::optional<int> percent = ProgressPercent(size, position);
    if (TTaskWindow* window = TaskWindow(); window != nullptr && percent) {
        if (const std::optional<TTaskPage> page = window->ActivePage())
            window->SetBarPosition(*page, *percent);
    }
    LetEventsRun();
}

void LetEventsRunIfDue() {
    if (TaskEventRhythm().Due())
        LetEventsRun();
}

TEventRhythm& TaskEventRhythm() {
    static TEventRhythm rhythm(TaskClockMs);
    return rhythm;
}

void RepaintMainWindowNow() {
    if (TTaskWindow* window = TaskWindow())
        window->RepaintNow();
}
