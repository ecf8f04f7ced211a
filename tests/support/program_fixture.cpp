/*
 * SetUp points the program's hooks for dialogs, error boxes and browser calls at lambdas that
 * record each call in the fixture, then creates the windows; TearDown undoes this. The hooks
 * outlive a single test and capture this, so they must be reset before the fixture goes.
 */
#include "program_fixture.h"

#include "app/program.h"
#include "gui/shell/app_cursor.h"
#include "gui/shell/interactions.h"
#include "tasks/UpdateProgress.h"

#include <QFile>
#include <QTest>

void TProgramFixture::SetUp() {
    ASSERT_FALSE(scratch_.Path().empty());
    previousCurrentFolder_ = QDir::currentPath();
    Interactions::errorBox = [this](QWidget*, const QString& title, const QString& text) {
        EXPECT_EQ(title, QStringLiteral("Marbleck Sumwick"));
        errors_.push_back(text);
    };
    Interactions::fileDialog = [this](QWidget*, const TFileDialogRequest& request) {
        fileDialogRequests_.push_back(request);
        // With no answer queued, the dialog counts as cancelled: the test fails but does not hang.
        if (fileDialogAnswers_.empty()) {
            ADD_FAILURE() << "a file dialog opened that the test did not expect";
            return QStringList();
        }
        QStringList answer = fileDialogAnswers_.front();
        fileDialogAnswers_.pop_front();
        return answer;
    };
    Interactions::showModal = [this](QDialog* dialog) {
        // Nothing is shown here and no event loop runs; whileModal_ stands for the time the dialog
        // would be up.
        modalWindows_.push_back(dialog);
        if (whileModal_)
            whileModal_(dialog);
    };
    Interactions::openUrl = [this](const QString& url) { openedUrls_.push_back(url); };
    // Hooks and version block come before the windows, so that they already serve whatever the
    // windows do while being created.
    HandVersionBlock(versionBlock_);
    CreateWindows();
}

void TProgramFixture::TearDown() {
    // The windows go first, while the hooks still catch anything their closing brings up.
    DestroyWindows();
    Interactions::Reset();
    SetAppCursor(TAppCursor::Default);
    QDir::setCurrent(previousCurrentFolder_);
    VersionData::Reset();
}

QString TProgramFixture::MakeFile(const QString& name, const std::string& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

void TProgramFixture::ShowMainWindow() {
    frmMainForm->show();
    frmMainForm->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frmMainForm));
}

void TProgramFixture::ExpectIdle(const QProgressBar* taskBar) {
    EXPECT_TRUE(frmMainForm->PageControl1->isEnabled());
    EXPECT_TRUE(taskBar->isHidden());
    EXPECT_EQ(AppCursor(), TAppCursor::Default);
}
