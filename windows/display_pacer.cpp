/*
 * Limits how often refresh_ runs: Changed and the timer refresh only when the pause is over, Flush
 * whenever a change waits.
 */
#include "windows/display_pacer.h"

#include <algorithm>

TDisplayPacer::TDisplayPacer(std::function<void()> refresh) : refresh_(std::move(refresh)) {
    // Checked three times per interval, so a due refresh is at most a third late.
    timer_.setInterval(kIntervalMs / 3);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { RefreshIfDue(); });
    timer_.start();
}

TDisplayPacer::~TDisplayPacer() {
    timer_.stop();
}

void TDisplayPacer::Changed() {
    changed_ = true;
    RefreshIfDue();
}

void TDisplayPacer::Flush() {
    if (changed_)
        Refresh();
}

void TDisplayPacer::RefreshIfDue() {
    if (changed_ && (!sinceRefresh_.isValid() || sinceRefresh_.hasExpired(pauseMs_)))
        Refresh();
}

void TDisplayPacer::Refresh() {
    // Cleared first, so that a change made during refresh_ stays marked.
    changed_ = false;
    sinceRefresh_.start();
    refresh_();
    // A refresh of 10 ms gives a pause of 100 ms from its start; one of 2 ms gives 33.
    pauseMs_ = std::max<qint64>(kIntervalMs, 10 * sinceRefresh_.elapsed());
}
