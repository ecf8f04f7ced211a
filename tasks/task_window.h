#pragma once
// What a running task needs of the main window, declared here so that the tasks know no
// window: the pieces of the busy state, the progress bars and handling pending events.
// The main window fills it in when it is created and takes it back when it goes.

#include <optional>

// The tabs that run a task, in the order of the tab control's pages.
enum class TTaskPage { CompareSingle, CompareFromMD5, CreateMD5 };

class TTaskWindow {
public:
    // The application-wide pointer: the wait pointer or the default one.
    virtual void ShowWaitPointer(bool wait) = 0;
    // The tab control; disabled, no control on any tab takes input.
    virtual void EnableTabs(bool enabled) = 0;
    virtual void ShowBar(TTaskPage page, bool shown) = 0;
    virtual void SetBarPosition(TTaskPage page, int percent) = 0;
    // The page whose tab is active, nothing when no page is.
    virtual std::optional<TTaskPage> ActivePage() const = 0;
    // Runs every pending event of the application: input, painting, timers.
    virtual void HandlePendingEvents() = 0;
    // Repaints the whole window at once, without handling input.
    virtual void RepaintNow() = 0;

protected:
    ~TTaskWindow() = default;
};

// The window the tasks work on; nullptr takes it back. Without a window a task's
// window steps do nothing.
void SetTaskWindow(TTaskWindow* window);
TTaskWindow* TaskWindow();
