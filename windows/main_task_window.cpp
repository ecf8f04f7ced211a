/*
 * Carries out a task's requests on the main form: pointer, tabs, progress bars, events and
 * repainting. An object registers itself as the task window when created and withdraws when
 * destroyed, so the form must outlive it.
 */
#include "windows/main_task_window.h"

#include "windows/app_cursor.h"
#include "windows/main.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTabWidget>

TMainTaskWindow::TMainTaskWindow(TfrmMainForm& form) : form_(form) {
    SetTaskWindow(this);
}

TMainTaskWindow::~TMainTaskWindow() {
    // A task window registered later stays in place.
    if (TaskWindow() == this)
        SetTaskWindow(nullptr);
}

void TMainTaskWindow::ShowWaitPointer(bool wait) {
    SetAppCursor(wait ? TAppCursor::Wait : TAppCursor::Default);
}

void TMainTaskWindow::EnableTabs(bool enabled) {
    form_.PageControl1->setEnabled(enabled);
}

void TMainTaskWindow::ShowBar(TTaskPage page, bool shown) {
    BarOf(page)->setVisible(shown);
}

void TMainTaskWindow::SetBarPosition(TTaskPage page, int percent) {
    BarOf(page)->setValue(percent);
}

std::optional<TTaskPage> TMainTaskWindow::ActivePage() const {
    // The cases follow the order of the tabs; with no current tab the index is -1 and the result
    // is empty.
    switch (form_.PageControl1->currentIndex()) {
    case 0:
        return TTaskPage::CompareSingle;
    case 1:
        return TTaskPage::CompareFromMD5;
    case 2:
        return TTaskPage::CreateMD5;
    default:
        return std::nullopt;
    }
}

void TMainTaskWindow::HandlePendingEvents() {
    // Handlers run inside the task's own call here, before it goes on.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TMainTaskWindow::RepaintNow() {
    form_.repaint();
}

QProgressBar* TMainTaskWindow::BarOf(TTaskPage page) const {
    switch (page) {
    case TTaskPage::CompareSingle:
        return form_.pbCmpSgle;
    case TTaskPage::CompareFromMD5:
        return form_.pbCmpMD5;
    case TTaskPage::CreateMD5:
        break;
    }
    // Reached for CreateMD5, and gives the function a result after the switch.
    return form_.pbCreateMD5;
}
