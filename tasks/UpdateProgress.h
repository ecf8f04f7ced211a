#pragma once
// The progress callback of every task: on every third chunk it moves the progress bar
// of the active tab (unless the size is unknown, 0) and lets all pending window events run.

#include <cstdint>

void UpdateProgress(std::int32_t chunk, std::int64_t size, std::int64_t position);

// Repaints the whole main window at once, without handling input, so that a status
// text set just before a file is hashed shows although no events run until then.
void RepaintMainWindowNow();
