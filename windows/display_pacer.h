#pragma once
// Brings a running task's changing display (status text, new rows, repaint) to the
// screen at most about 30 times a second, and the newest state within about 1/30 s:
// between files the task asks whether a refresh is due; while one long file is hashed,
// a timer does it at the progress steps, where events run. A refresh that takes long
// (a slow X server, a big window) is followed by a pause nine times as long, so the
// display never takes more than about a tenth of the task's time.

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class TDisplayPacer {
public:
    // refresh puts the newest state on the screen.
    explicit TDisplayPacer(std::function<void()> refresh);
    ~TDisplayPacer();
    TDisplayPacer(const TDisplayPacer&) = delete;
    TDisplayPacer& operator=(const TDisplayPacer&) = delete;

    // The state changed; refreshes now when the last refresh is long enough ago.
    void Changed();
    // Refreshes now if anything changed since the last refresh.
    void Flush();

    static constexpr int kIntervalMs = 33;

private:
    void RefreshIfDue();
    void Refresh();

    std::function<void()> refresh_;
    QElapsedTimer sinceRefresh_;
    qint64 pauseMs_ = kIntervalMs; // from one refresh's start to the next
    QTimer timer_;
    bool changed_ = false;
};
