#include "tasks/tab_task.h"

#include "tasks/event_rhythm.h"

TTabTask::TTabTask(TTaskPage page, TStopRequest& stop) : busy_(page), run_(stop) {
    EnterBusyState(page);
}

TDisplayPacer& TTabTask::PaceDisplay(std::function<void()> show) {
    return display_.emplace(std::move(show), TaskClockMs);
}

bool TTabTask::Run(const std::function<void()>& work, const std::function<void()>& stopped) {
    try {
        work();
    } catch (const EStopped&) {
        stopped();
        busy_.Leave();
        return false;
    } catch (...) {
        // What the task made so far and its last status stay on screen.
        if (display_)
            display_->Flush();
        throw;
    }
    return true;
}
