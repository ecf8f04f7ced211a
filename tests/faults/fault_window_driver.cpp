// The real main window on the offscreen platform, driven as a user drives it, for runs
// under the fault injector: files are dropped on the tabs, the error box and the save
// dialog are answered through the program's seams, and what the window shows is printed.
//
//   fault_window_driver verify LIST         drops the list on the second tab
//   fault_window_driver create FOLDER SAVE  drops the folder on the third tab's list and,
//                                           when the run made a list, saves it as SAVE
//   fault_window_driver compare FILE SUM    picks the file on the first tab, types the sum
//                                           into the second box and compares
//   fault_window_driver --stay ...          the same, then keeps the window up until ended
//                                           (for a screen reader's listener)
//
// Output, one item a line, each field after a tab:
//   error TEXT          an error box, its line breaks as "\n"
//   row WORDS NAME      a row of the verification, with the words a screen reader gives
//   status TEXT         the tab's status line once it is idle (the verdict of a comparison)
//   line TEXT           a line of the list made
//   saving              the save is about to start
//   saved | not-saved   whether a save was asked for
//   idle                the tab went idle within the time limit
// Exits 0 once idle, 3 when it did not go idle in time.
#include "app/application.h"
#include "app/program.h"
#include "gui/main_window/main.h"
#include "gui/shell/app_cursor.h"
#include "gui/shell/interactions.h"
#include "version_blocks.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTreeView>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kIdleLimitMs = 20000;

// Line breaks in a text show as "\n", so that each item keeps to one line.
void Print(const char* kind, const QString& text) {
    const QByteArray bytes =
        QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toUtf8();
    std::printf("%s\t%s\n", kind, bytes.constData());
}

void DropPath(QWidget* target, const std::string& path) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"),
                 "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n");
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Lets events run until no task runs: the tabs usable, the bar hidden, the normal pointer.
bool WaitIdle(QProgressBar* bar) {
    const QDeadlineTimer deadline(kIdleLimitMs);
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (frmMainForm->PageControl1->isEnabled() && !bar->isVisible() &&
            AppCursor() == TAppCursor::Default)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
}

int Verify(const std::string& list) {
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    DropPath(frmMainForm->tsCmpMD5, list);
    if (!WaitIdle(frmMainForm->pbCmpMD5))
        return 3;
    const QAbstractItemModel* rows = frmMainForm->lvMD5Contents->model();
    for (int row = 0; rows != nullptr && row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        Print("row", rows->data(index, Qt::AccessibleDescriptionRole).toString() +
                         QLatin1Char('\t') + rows->data(index, Qt::DisplayRole).toString());
    }
    Print("status", frmMainForm->lblCmpMD5->text());
    return 0;
}

int Create(const std::string& folder, const std::string& target) {
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);
    DropPath(frmMainForm->mmoMD5List->viewport(), folder);
    if (!WaitIdle(frmMainForm->pbCreateMD5))
        return 3;
    const QString list = frmMainForm->mmoMD5List->toPlainText();
    for (const QString& line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        Print("line", line);
    Print("status", frmMainForm->lblCreateMD5->text());
    if (!frmMainForm->cmdSaveMD5->isEnabled()) {
        std::printf("not-saved\n");
        return 0;
    }
    Interactions::fileDialog = [&](QWidget*, const TFileDialogRequest&) {
        return QStringList{QFile::decodeName(QByteArray::fromStdString(target))};
    };
    // Said before the save starts, for a test that stops the program during it.
    std::printf("saving\n");
    std::fflush(stdout);
    frmMainForm->cmdSaveMD5->click();
    std::printf("saved\n");
    return WaitIdle(frmMainForm->pbCreateMD5) ? 0 : 3;
}

int Compare(const std::string& file, const std::string& sum) {
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpSgle);
    frmMainForm->ShowPickedFile(frmMainForm->txtFileNm, file);
    frmMainForm->txtSource->setText(QString::fromStdString(sum));
    frmMainForm->cmdCompare->click();
    if (!WaitIdle(frmMainForm->pbCmpSgle))
        return 3;
    Print("status", frmMainForm->lblResult->text());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    char** const args = argv + (stay ? 1 : 0);
    const int count = argc - (stay ? 1 : 0);
    const bool verify = count == 3 && std::strcmp(args[1], "verify") == 0;
    const bool create = count == 4 && std::strcmp(args[1], "create") == 0;
    const bool compare = count == 4 && std::strcmp(args[1], "compare") == 0;
    if (!verify && !create && !compare) {
        std::fprintf(stderr,
                     "usage: %s [--stay] verify LIST | create FOLDER SAVE | compare FILE SUM\n",
                     argv[0]);
        return 2;
    }
    TApplication application(argc, argv);
    InitApplication(application);
    Interactions::errorBox = [](QWidget*, const QString&, const QString& text) {
        Print("error", text);
    };
    Interactions::fileDialog = [](QWidget*, const TFileDialogRequest&) { return QStringList(); };
    Interactions::showModal = [](QDialog*) {};
    Interactions::openUrl = [](const QString&) {};
    HandVersionBlock(VersionBlockOf(kTestVersionStrings));
    CreateWindows();
    frmMainForm->show();
    QApplication::processEvents();
    const int status = verify   ? Verify(args[2])
                       : create ? Create(args[2], args[3])
                                : Compare(args[2], args[3]);
    if (status == 0)
        std::printf("idle\n");
    std::fflush(stdout);
    if (stay)
        QApplication::exec();
    DestroyWindows();
    return status;
}
