/*
 * Runs show_ at once when the last showing is old enough, otherwise once through a single-shot
 * timer.
 */
#include "windows/paced_display.h"

#include "windows/error_report.h"

TPacedDisplay::TPacedDisplay(std::function<void()> show) : show_(std::move(show)) {
    lateShow_.setSingleShot(true);
    QObject::connect(&lateShow_, &QTimer::timeout, [this] { RunHandler([this] { Flush(); }); });
}

void TPacedDisplay::Changed() {
    waiting_ = true;
    const qint64 sinceShown = lastShown_.isValid() ? lastShown_.elapsed() : kIntervalMs;
    if (sinceShown >= kIntervalMs)
        Show();
    else if (!lateShow_.isActive())
        lateShow_.start(static_cast<int>(kIntervalMs - sinceShown));
}

void TPacedDisplay::Flush() {
    if (waiting_)
        Show();
}

void TPacedDisplay::Show() {
    // Keeps a pending late showing from repeating this one.
    lateShow_.stop();
    waiting_ = false;
    lastShown_.start();
    show_();
}
