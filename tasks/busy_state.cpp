/*
 * Switches the main window into and out of the busy state; without a window these steps do
 * nothing, though entering still restarts the event rhythm.
 */
#include "tasks/busy_state.h"

#include "tasks/UpdateProgress.h"

void EnterBusyState(TTaskPage page) {
    if (TTaskWindow* window = TaskWindow()) {
        window->ShowWaitPointer(true);
        window->EnableTabs(false);
        window->ShowBar(page, true);
    }
    TaskEventRhythm().Restart();
}

TBusyGuard::~TBusyGuard() {
    if (!left_)
        Leave();
}

void TBusyGuard::HideBar() {
    // Set first, so that the destructor does not leave again when betweenSteps throws.
    left_ = true;
    if (TTaskWindow* window = TaskWindow())
        window->ShowBar(page_, false);
}

void TBusyGuard::EnableTabsAndPointer() {
    if (TTaskWindow* window = TaskWindow()) {
        window->EnableTabs(true);
        window->ShowWaitPointer(false);
    }
}
