#include "tasks/UpdateProgress.h"

#include "app/main.h"
#include "tasks/progress_percent.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTabWidget>

namespace {

QProgressBar* ActiveTabBar() {
    switch (frmMainForm->PageControl1->currentIndex()) {
    case 0:
        return frmMainForm->pbCmpSgle;
    case 1:
        return frmMainForm->pbCmpMD5;
    case 2:
        return frmMainForm->pbCreateMD5;
    default:
        return nullptr;
    }
}

void LetEventsRun() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    TaskEventRhythm().Restart();
}

} // namespace

void UpdateProgress(std::int32_t chunk, std::int64_t size, std::int64_t position) {
    if (chunk % 3 != 0)
        return;
    // A file of unknown size leaves the bar where it stands.
    const std::optional<int> percent = ProgressPercent(size, position);
    if (QProgressBar* bar = ActiveTabBar(); bar != nullptr && percent)
        bar->setValue(*percent);
    LetEventsRun();
}

void LetEventsRunIfDue() {
    if (TaskEventRhythm().Due())
        LetEventsRun();
}

TEventRhythm& TaskEventRhythm() {
    static TEventRhythm rhythm(SteadyClockMs);
    return rhythm;
}

void RepaintMainWindowNow() { frmMainForm->repaint(); }
