#pragma once
// A fresh set of the program's three windows for each test, with every dialog, error
// box, modal window and browser call answered by the test instead of a person.

#include "fake_clock.h"
#include "gui/main_window/main.h"
#include "gui/shell/interactions.h"
#include "gui/widgets/link_label.h"
#include "scratch_folder.h"
#include "version_blocks.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The bytes by which the system knows a path.
inline std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

class TProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next file dialog returns these paths (empty: the user cancels).
    void AnswerNextFileDialog(QStringList paths) { fileDialogAnswers_.push_back(std::move(paths)); }
    // Writes bytes to a file in the test's folder and returns its full path.
    QString MakeFile(const QString& name, const std::string& bytes);
    // Shows the main window and lets it become active.
    void ShowMainWindow();
    // No task runs: the tabs can be used, the task's bar is hidden, the pointer is back.
    static void ExpectIdle(const QProgressBar* taskBar);

    // The version block every file has while the test runs; a test may change it before
    // SetUp. Test data, like the program's own.
    std::vector<char> versionBlock_ = VersionBlockOf(kTestVersionStrings);
    TScratchFolder scratch_;
    // The test's own folder, removed afterwards with all it holds, whatever the names' bytes.
    const QDir folder_{QFile::decodeName(scratch_.Path().c_str())};
    std::vector<QString> errors_; // texts of the error boxes shown
    std::vector<TFileDialogRequest> fileDialogRequests_;
    std::vector<QString> openedUrls_;
    std::vector<QDialog*> modalWindows_;       // windows shown modally
    std::function<void(QDialog*)> whileModal_; // runs while a modal window is up

private:
    std::deque<QStringList> fileDialogAnswers_;
    QString previousCurrentFolder_;
};
