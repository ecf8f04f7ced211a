/*
 * Limits how often show_ runs; pacers nest through outer_, so they must be destroyed in reverse
 * order of creation.
 */
#include "tasks/display_pacer.h"

#include <algorithm>

namespace {
TDisplayPacer* running = nullptr;
}

TDisplayPacer::TDisplayPacer(std::function<void()> show, TClock clock)
    : show_(std::move(show)), clock_(std::move(clock)), outer_(running) {
    running = this;
}

TDisplayPacer::~TDisplayPacer() {
    running = outer_;
}

TDisplayPacer* TDisplayPacer::Running() {
    return running;
}

void TDisplayPacer::Changed() {
    waiting_ = true;
    ShowIfDue();
}

void TDisplayPacer::Flush() {
    if (waiting_)
        Show();
}

void TDisplayPacer::ShowIfDue() {
    if (waiting_ && (!shownOnce_ || clock_() - lastShownMs_ >= pauseMs_))
        Show();
}

void TDisplayPacer::Show() {
    // Cleared before show_ runs, so a change reported during the showing is not lost.
    waiting_ = false;
    shownOnce_ = true;
    lastShownMs_ = clock_();
    show_();
    // A showing of 20 ms sets 200 ms from its start, leaving 180 ms for the task.
    pauseMs_ = std::max(TEventRhythm::kIntervalMs, 10 * (clock_() - lastShownMs_));
}
