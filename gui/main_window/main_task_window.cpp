#include "gui/main_window/main_task_window.h"

#include "gui/shell/app_cursor.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>

TMainTaskWindow::TMainTaskWindow(const TTaskControls& controls) : controls_(controls) {
    SetTaskWindow(this);
}

TMainTaskWindow::~TMainTaskWindow() {
    if (TaskWindow() == this)
        SetTaskWindow(nullptr);
}

void TMainTaskWindow::ShowWaitPointer(bool wait) {
    SetAppCursor(wait ? TAppCursor::Wait : TAppCursor::Default);
}

// Disabled, the tabs would pass the focus on to Close, where Space ends the program: it
// waits on the window itself, where Esc still stops the task, and comes back after it to
// the control that started the task, or to the tab strip when that control is disabled now.
void TMainTaskWindow::EnableTabs(bool enabled) {
    QTabWidget* tabs = controls_.tabs;
    if (!enabled) {
        QWidget* focus = controls_.window->focusWidget();
        if (focus != nullptr && tabs->isAncestorOf(focus)) {
            focusBeforeTask_ = focus;
            controls_.window->setFocus(Qt::OtherFocusReason);
        }
        tabs->setEnabled(false);
        return;
    }
    tabs->setEnabled(true);
    QWidget* back = focusBeforeTask_;
    focusBeforeTask_ = nullptr;
    if (back == nullptr)
        return;
    if (!back->isEnabled() || !back->isVisible())
        back = tabs->tabBar();
    back->setFocus(Qt::OtherFocusReason);
}

void TMainTaskWindow::ShowBar(TTaskPage page, bool shown) {
    BarOf(page)->setVisible(shown);
}

void TMainTaskWindow::SetBarPosition(TTaskPage page, int percent) {
    BarOf(page)->setValue(percent);
}

std::optional<TTaskPage> TMainTaskWindow::ActivePage() const {
    switch (controls_.tabs->currentIndex()) {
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
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TMainTaskWindow::RepaintNow() {
    controls_.window->repaint();
}

QProgressBar* TMainTaskWindow::BarOf(TTaskPage page) const {
    switch (page) {
    case TTaskPage::CompareSingle:
        return controls_.compareSingleBar;
    case TTaskPage::CompareFromMD5:
        return controls_.compareFromMD5Bar;
    case TTaskPage::CreateMD5:
        break;
    }
    return controls_.createMD5Bar;
}
