#pragma once
// The main window as the tasks see it: its tab control, its three progress bars and
// the application's pointer and event handling. Registered for the tasks while it lives.

#include "tasks/task_window.h"

#include <QPointer>
#include <QWidget>

class QProgressBar;
class QTabWidget;

// The controls of the main window that the tasks change.
struct TTaskControls {
    QWidget* window;
    QTabWidget* tabs;
    QProgressBar* compareSingleBar;
    QProgressBar* compareFromMD5Bar;
    QProgressBar* createMD5Bar;
};

class TMainTaskWindow final : public TTaskWindow {
public:
    explicit TMainTaskWindow(const TTaskControls& controls);
    ~TMainTaskWindow();
    TMainTaskWindow(const TMainTaskWindow&) = delete;
    TMainTaskWindow& operator=(const TMainTaskWindow&) = delete;

    void ShowWaitPointer(bool wait) override;
    void EnableTabs(bool enabled) override;
    void ShowBar(TTaskPage page, bool shown) override;
    void SetBarPosition(TTaskPage page, int percent) override;
    std::optional<TTaskPage> ActivePage() const override;
    void HandlePendingEvents() override;
    void RepaintNow() override;

private:
    QProgressBar* BarOf(TTaskPage page) const;

    TTaskControls controls_;
    // The control on the tabs that had the focus when the task started: it gets it back.
    QPointer<QWidget> focusBeforeTask_;
};
