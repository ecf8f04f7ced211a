#pragma once
// A fresh set of the program's three windows for each test, with every dialog, error
// box, modal window and browser call answered by the test instead of a person.

#include "app/main.h"
#include "platform/link_label.h"
#include "platform/seams.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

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

    QTemporaryDir folder_;
    std::vector<QString> errors_;                       // texts of the error boxes shown
    std::vector<TFileDialogRequest> fileDialogRequests_;
    std::vector<QString> openedUrls_;
    std::vector<QDialog*> modalWindows_;                // windows shown modally
    std::function<void(QDialog*)> whileModal_;          // runs while a modal window is up

private:
    std::deque<QStringList> fileDialogAnswers_;
    QString previousCurrentFolder_;
};
