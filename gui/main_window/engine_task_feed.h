#pragma once
// Runs a tab's task whose files are hashed on worker threads: this thread takes the
// results in list order, one at a time, and lets events run between them at the task
// rhythm, so the window stays responsive while hashing never waits for the window. A
// window opened meanwhile (About, Updates) holds this loop; a timer then goes on taking
// results, so the hashing goes on behind it.

#include "tasks/stop_request.h"
#include "tasks/task_window.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

struct TEngineTask {
    // Takes at most one result, waiting at most the given time for it; false once the task
    // has given all. May throw: the error ends the run.
    std::function<bool(std::chrono::milliseconds wait)> step;
    // The file the task waits on: its size and the bytes hashed of it.
    std::function<std::pair<std::int64_t, std::int64_t>()> waitedFile;
    // Optional: runs before each step of the loop, never behind another window; it may let
    // events run (progress steps), and a window opened then lets the timer go on taking.
    std::function<void()> beforeStep = nullptr;
};

// Returns when the task has given all. Throws EStopped once a stop is requested: the
// results not yet taken are never taken.
void RunEngineTask(const TEngineTask& task, TTaskPage page, const TStopRequest& stop);
