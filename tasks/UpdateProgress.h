#pragma once
// The progress callback of every task: on every third chunk it moves the progress bar
// of the active tab (unless the size is unknown, 0) and lets all pending window events run.

#include "tasks/event_rhythm.h"

#include <cstdint>

void UpdateProgress(std::int32_t chunk, std::int64_t size, std::int64_t position);

// Called by a task between its files: lets all pending window events run when about
// 1/30 s has passed since they last ran, at a progress step or here.
void LetEventsRunIfDue();
// The rhythm of LetEventsRunIfDue; entering the busy state restarts it.
TEventRhythm& TaskEventRhythm();

// Repaints the whole main window at once, without handling input, so that a status
// text set just before a file is hashed shows although no events run until then.
void RepaintMainWindowNow();
