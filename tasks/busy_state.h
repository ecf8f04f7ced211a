#pragma once
// The busy state of the main window while a task runs: the wait pointer for the whole
// application, the tab control disabled and the task's progress bar shown.

#include "tasks/task_window.h"

// Entering, in this order: wait pointer, tab control disabled, the page's bar shown.
// Tasks that prepare something between these steps call the steps themselves.
void EnterBusyState(TTaskPage page);

// Leaves the busy state when it goes out of scope unless Leave() ran already, so a
// task that fails leaves it before its error reaches the error report.
class TBusyGuard {
public:
    explicit TBusyGuard(TTaskPage page) : page_(page) {}
    ~TBusyGuard();
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

    // Leaving, in this order: bar hidden, tab control enabled, default pointer.
    // betweenSteps runs after the bar is hidden and before the tab control is enabled;
    // should it fail, the state is still left before its error goes on.
    template <class TStep> void Leave(TStep betweenSteps) {
        HideBar();
        try {
            betweenSteps();
        } catch (...) {
            EnableTabsAndPointer();
            throw;
        }
        EnableTabsAndPointer();
    }
    void Leave() {
        Leave([] {});
    }

private:
    void HideBar();
    void EnableTabsAndPointer();

    TTaskPage page_;
    bool left_ = false;
};
