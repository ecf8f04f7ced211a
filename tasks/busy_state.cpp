#include "tasks/busy_state.h"

#include "app/main.h"
#include "platform/app_cursor.h"
#include "tasks/UpdateProgress.h"

#include <QProgressBar>
#include <QTabWidget>

void EnterBusyState(QProgressBar* bar) {
    SetAppCursor(TAppCursor::Wait);
    frmMainForm->PageControl1->setEnabled(false);
    bar->show();
    TaskEventRhythm().Restart();
}

TBusyGuard::~TBusyGuard() {
    if (!left_)
        Leave();
}

void TBusyGuard::HideBar() {
    left_ = true;
    bar_->hide();
}

void TBusyGuard::EnableTabsAndPointer() {
    frmMainForm->PageControl1->setEnabled(true);
    SetAppCursor(TAppCursor::Default);
}
