/*
 * The first call goes through RepaintMainWindowNow; later ones repaint changing_ in its given
 * order.
 */
#include "gui/main_window/run_repaint.h"

#include "tasks/UpdateProgress.h"

void TRunRepaint::Now() {
    if (first_) {
        RepaintMainWindowNow();
        first_ = false;
        return;
    }
    for (QWidget* widget : changing_)
        widget->repaint();
}
