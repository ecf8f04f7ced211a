#pragma once
// Brings a task's new results onto the screen at a human rate. Showing them after
// every small file would lay out and repaint the window thousands of times a second
// and cost more than the hashing; instead they are shown at most about 30 times a
// second, and while the task lets events run, never more than about 1/30 s late.

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class TPacedDisplay {
public:
    // show puts everything that waits onto the screen.
    explicit TPacedDisplay(std::function<void()> show);

    // Something new waits: it is shown now when the last showing is 1/30 s old, else
    // at the first chance to handle events once that time has passed.
    void Changed();
    // Shows whatever waits at once, as at the end of a task.
    void Flush();

private:
    static constexpr int kIntervalMs = 33;

    void Show();

    std::function<void()> show_;
    QElapsedTimer lastShown_;
    QTimer lateShow_;
    bool waiting_ = false;
};
