/*
 * Keeps one unowned pointer for the whole process, null until a window is set.
 */
#include "tasks/task_window.h"

namespace {
TTaskWindow* theWindow = nullptr;
}

void SetTaskWindow(TTaskWindow* window) {
    theWindow = window;
}

TTaskWindow* TaskWindow() {
    return theWindow;
}
