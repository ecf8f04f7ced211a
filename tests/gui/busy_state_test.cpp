// Entering and leaving the busy state around a task: the wait pointer, the tabs off and
// the task's bar shown, and all of it undone in order, also when the task fails.
#include "program_fixture.h"

#include "gui/shell/app_cursor.h"
#include "tasks/busy_state.h"

#include <QProgressBar>
#include <QTabWidget>

#include <stdexcept>

namespace {

using BusyState = TProgramFixture;

} // namespace

TEST_F(BusyState, IsEnteredAndLeftInOrderAlsoWhenATaskFails) {
    QProgressBar* bar = frmMainForm->pbCmpMD5;
    EnterBusyState(TTaskPage::CompareFromMD5);
    EXPECT_EQ(AppCursor(), TAppCursor::Wait);
    EXPECT_FALSE(frmMainForm->PageControl1->isEnabled());
    EXPECT_FALSE(bar->isHidden());
    {
        TBusyGuard busy(TTaskPage::CompareFromMD5);
        busy.Leave([&] {
            // The task's own closing step runs with the bar hidden and the tabs still off.
            EXPECT_TRUE(bar->isHidden());
            EXPECT_FALSE(frmMainForm->PageControl1->isEnabled());
            EXPECT_EQ(AppCursor(), TAppCursor::Wait);
        });
        EXPECT_TRUE(frmMainForm->PageControl1->isEnabled());
        EXPECT_EQ(AppCursor(), TAppCursor::Default);
    }

    // A task that fails leaves the busy state before its error goes any further.
    const auto expectLeftBefore = [&](const std::runtime_error& error) {
        EXPECT_TRUE(bar->isHidden()) << error.what();
        EXPECT_TRUE(frmMainForm->PageControl1->isEnabled()) << error.what();
        EXPECT_EQ(AppCursor(), TAppCursor::Default) << error.what();
    };
    EnterBusyState(TTaskPage::CompareFromMD5);
    try {
        TBusyGuard busy(TTaskPage::CompareFromMD5);
        throw std::runtime_error("Stream read error");
    } catch (const std::runtime_error& error) {
        expectLeftBefore(error);
    }

    // So does a task whose own closing step fails, and its error goes on.
    EnterBusyState(TTaskPage::CompareFromMD5);
    bool errorWentOn = false;
    try {
        TBusyGuard busy(TTaskPage::CompareFromMD5);
        busy.Leave([] { throw std::runtime_error("Stream write error"); });
    } catch (const std::runtime_error& error) {
        errorWentOn = true;
        expectLeftBefore(error);
    }
    EXPECT_TRUE(errorWentOn);
}
