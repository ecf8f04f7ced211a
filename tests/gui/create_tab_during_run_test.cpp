// What a user sees and may do in the window while a list is made: the status line tells
// the whole run after the count of lines; open About or Updates, and the hashing goes on
// behind it; click Close, and the run stops at once, the window goes and the program
// ends, with nothing more shown, not even the report of the files that could not be read.
#include "fake_clock.h"
#include "program_fixture.h"
#include "sizes_asked_at_once.h"
#include "windows_opened_during_run.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace {

class CreateTabDuringRun : public TProgramFixture {
protected:
    void SetUp() override {
        TProgramFixture::SetUp();
        small_ = PathBytes(MakeFile(QStringLiteral("abc.txt"), "abc"));
        ShowMainWindow();
        frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);
    }
    static QString Status() { return frmMainForm->lblCreateMD5->text(); }
    static int ShownLines() { return frmMainForm->mmoMD5List->document()->blockCount(); }

    std::string small_;
};

} // namespace

TEST_F(CreateTabDuringRun, TheStatusLineTellsTheWholeRunAndEndsAsAlways) {
    constexpr int kFiles = 600;
    const QRegularExpression wholeRun(
        QStringLiteral("^(\\d+) files? added, \\1 of 600, about \\d+ (s|min|h) left$"));
    // Every look at the clock finds events due and a quarter of a second gone.
    TFakeClock clock(250);
    // The bar, wider on this tab, has room for all the words.
    const QRegularExpression barWords(QStringLiteral("^(\\d+) of 600, about \\d+ (s|min|h) left$"));
    int wholeRunShown = 0;
    int barWordsShown = 0;
    QString example;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (wholeRun.match(Status()).hasMatch()) {
            ++wholeRunShown;
            example = Status();
        }
        const QProgressBar* bar = frmMainForm->pbCreateMD5;
        if (bar->isVisible() && bar->isTextVisible() && barWords.match(bar->text()).hasMatch())
            ++barWordsShown;
    });
    watcher.start(0);
    frmMainForm->CreateFromFiles(std::vector<std::string>(kFiles, small_));
    EXPECT_GT(wholeRunShown, 0);
    EXPECT_GT(barWordsShown, 0);
    EXPECT_EQ(Status(), QStringLiteral("600 files added"))
        << "during the run: " << example.toStdString();
    EXPECT_EQ(ShownLines(), kFiles);
}

// With one small file done and a large one under way, the time left goes by the bytes
// once their sizes are known: it falls while the large file is hashed.
TEST_F(CreateTabDuringRun, TheTimeLeftFallsWhileOneLargeFileIsHashed) {
    TFakeClock clock(250);
    const TSizesAskedAtOnce sizesAskedAtOnce;
    // Sparse: it costs the test no disk, and hashing its zeros takes long enough.
    const QString large = MakeFile(QStringLiteral("large.bin"), "");
    std::filesystem::resize_file(large.toStdString(), std::uintmax_t{256} * 1024 * 1024);
    const QRegularExpression largeFileWaited(
        QStringLiteral("^1 file added, 1 of 2, about (\\d+) (s|min|h) left$"));
    std::vector<std::int64_t> secondsLeft;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        const QRegularExpressionMatch match = largeFileWaited.match(Status());
        if (!match.hasMatch())
            return;
        const std::int64_t unit = match.captured(2) == QStringLiteral("s")     ? 1
                                  : match.captured(2) == QStringLiteral("min") ? 60
                                                                               : 3600;
        const std::int64_t left = match.captured(1).toLongLong() * unit;
        if (secondsLeft.empty() || secondsLeft.back() != left)
            secondsLeft.push_back(left);
    });
    watcher.start(0);
    frmMainForm->CreateFromFiles({small_, PathBytes(large)});
    // By the files alone it could only grow; by the bytes it falls as the file is read.
    EXPECT_TRUE(std::adjacent_find(secondsLeft.begin(), secondsLeft.end(), std::greater<>()) !=
                secondsLeft.end())
        << ::testing::PrintToString(secondsLeft);
    EXPECT_EQ(Status(), QStringLiteral("2 files added"));
}

TEST_F(CreateTabDuringRun, CloseStopsTheRunAndEndsTheProgramAtOnce) {
    constexpr int kFiles = 100000;
    // Dropped, with one name that cannot be read at the end: a run that went on to its end
    // would report it.
    std::vector<std::string> items(kFiles, small_);
    items.push_back(small_ + ".missing");
    // The Close button, then the close box.
    for (const bool button : {true, false}) {
        SCOPED_TRACE(button ? "Close button" : "close box");
        ShowMainWindow();
        int linesAtClose = -1;
        bool runReturned = false;
        // Once lines show during the run (the tabs are disabled while it goes), Close.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!frmMainForm->PageControl1->isEnabled() &&
                !frmMainForm->mmoMD5List->toPlainText().isEmpty()) {
                closer.stop();
                linesAtClose = ShownLines();
                if (button) {
                    frmMainForm->cmdClose->click();
                } else {
                    QCloseEvent close;
                    QApplication::sendEvent(frmMainForm->windowHandle(), &close);
                }
            }
        });
        closer.start(0);
        // The run goes inside the program's event loop, as it does for a user; should the
        // request be lost, the loop ends after 30 s with 1.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        watchdog.callOnTimeout([] { QCoreApplication::exit(1); });
        watchdog.start(30000);
        QTimer::singleShot(0, frmMainForm, [&] {
            frmMainForm->CreateFromFiles(items, true);
            runReturned = true;
        });
        ASSERT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(runReturned);
        EXPECT_FALSE(frmMainForm->isVisible());
        // The run ended there: the lines shown stay, no "Stopped", no report.
        EXPECT_GT(linesAtClose, 0);
        EXPECT_LT(ShownLines(), kFiles);
        EXPECT_TRUE(Status().contains(QStringLiteral(" added"))) << Status().toStdString();
        EXPECT_FALSE(Status().startsWith(QStringLiteral("Stopped")));
        EXPECT_TRUE(modalWindows_.empty());
        EXPECT_TRUE(errors_.empty());
    }
}

TEST_F(CreateTabDuringRun, AboutOrUpdatesOpenedMeanwhileLetTheHashingGoOn) {
    constexpr int kSmallFiles = 2000;
    // A large file first: the run lets events run at its progress steps, and the window
    // opens from there. Sparse, it costs the test no disk.
    const std::string large = PathBytes(MakeFile(QStringLiteral("large.bin"), ""));
    std::filesystem::resize_file(large, std::uintmax_t{64} * 1024 * 1024);
    std::vector<std::string> items(kSmallFiles, small_);
    items.insert(items.begin(), large);
    const int lines = kSmallFiles + 1;
    for (const TWindowOpenedDuringRun& c : WindowsOpenedDuringRun()) {
        SCOPED_TRACE(c.name);
        modalWindows_.clear();
        int linesAtOpen = -1;
        bool allWhileOpen = false;
        // The window stays up until every line is made behind it.
        whileModal_ = [&](QDialog*) {
            linesAtOpen = frmMainForm->mmoMD5List->toPlainText().isEmpty() ? 0 : ShownLines();
            allWhileOpen = QTest::qWaitFor([&] { return ShownLines() == lines; }, 20000);
        };
        // At the first moment the run lets events run (the tabs are disabled meanwhile).
        QTimer opener;
        QObject::connect(&opener, &QTimer::timeout, [&] {
            if (frmMainForm->PageControl1->isEnabled())
                return;
            opener.stop();
            (frmMainForm->*c.click)();
        });
        opener.start(0);
        frmMainForm->CreateFromFiles(items, false);
        ASSERT_EQ(modalWindows_.size(), 1u);
        EXPECT_EQ(modalWindows_[0], c.window);
        EXPECT_LT(linesAtOpen, lines);
        EXPECT_TRUE(allWhileOpen) << ShownLines() << " lines of " << lines;
        EXPECT_EQ(Status(), QStringLiteral("2001 files added"));
        EXPECT_TRUE(errors_.empty());
    }
}
