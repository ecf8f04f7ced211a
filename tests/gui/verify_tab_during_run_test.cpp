// What a user sees and may do in the window while a list is verified: the status line
// tells the whole run; open About or Updates, and the hashing goes on behind it, the rows
// still in list order; click Close, and the run stops at once, the window goes and the
// program ends, with nothing more shown.
#include "fake_clock.h"
#include "known_sums.h"
#include "verify_tab_fixture.h"
#include "windows_opened_during_run.h"

#include "tasks/event_rhythm.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace {

int ShownRows() {
    return frmMainForm->lvMD5Contents->model()->rowCount();
}

class VerifyTabDuringRun : public TVerifyTabFixture {
protected:
    void SetUp() override {
        TVerifyTabFixture::SetUp();
        MakeFile(QStringLiteral("abc.txt"), "abc");
        ShowMainWindow();
        frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    }

    // Notes in seen each status the run shows whenever it lets events run, a change once.
    void NoteEveryStatus(QTimer& watcher, QStringList& seen) {
        QObject::connect(&watcher, &QTimer::timeout, [this, &seen] {
            if (seen.isEmpty() || seen.back() != Status())
                seen.push_back(Status());
        });
        watcher.start(0);
    }

    // Runs action once, at the first moment the run lets events run with rows shown (the
    // rows of an earlier run stay until the next one starts; the tabs are disabled during a
    // run).
    void OnceRowsShow(QTimer& watcher, std::function<void()> action) {
        QObject::connect(&watcher, &QTimer::timeout, [&watcher, action] {
            if (frmMainForm->PageControl1->isEnabled() || ShownRows() == 0)
                return;
            watcher.stop();
            action();
        });
        watcher.start(0);
    }
};

} // namespace

TEST_F(VerifyTabDuringRun, TheStatusLineTellsTheWholeRunAndEndsAsAlways) {
    constexpr int kFiles = 4000;
    // Every look at the clock finds events due and a quarter of a second gone.
    TFakeClock clock(250);
    QStringList seen;
    QTimer watcher;
    NoteEveryStatus(watcher, seen);
    // The bar lies over the end of the status line: it carries the words that fit in it.
    QStringList barSeen;
    QTimer barWatcher;
    QProgressBar* bar = frmMainForm->pbCmpMD5;
    QObject::connect(&barWatcher, &QTimer::timeout, [&] {
        if (bar->isVisible() && bar->isTextVisible())
            barSeen.push_back(bar->text());
    });
    barWatcher.start(0);
    Verify(AlternatingList(kFiles));
    const QRegularExpression wholeRun(QStringLiteral(
        "^Comparing\\.\\.\\. (\\d+) files? completed, \\1 of 4000, about \\d+ (s|min|h) left$"));
    EXPECT_GT(seen.filter(wholeRun).size(), 0) << seen.join("|").toStdString();
    EXPECT_EQ(Status(), QStringLiteral("4000 files compared: 2000 failed"));
    const QRegularExpression barWords(
        QStringLiteral("^(\\d+ of 4000, )?about \\d+ (s|min|h) left$|^\\d+ of 4000$"));
    EXPECT_GT(barSeen.filter(barWords).size(), 0) << barSeen.join("|").toStdString();
    EXPECT_EQ(barSeen.filter(barWords).size(), barSeen.size()) << barSeen.join("|").toStdString();
    for (const QString& text : barSeen)
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(text), bar->width()) << text.toStdString();
    // The next run shows its bar without the words of this one.
    barWatcher.stop();
    std::optional<QString> textAtShow;
    QObject::connect(&barWatcher, &QTimer::timeout, [&] {
        if (bar->isVisible() && !textAtShow)
            textAtShow = bar->isTextVisible() ? bar->text() : QString();
    });
    barWatcher.start(0);
    Verify(kAbcSum + " *abc.txt\n");
    ASSERT_TRUE(textAtShow.has_value());
    EXPECT_EQ(*textAtShow, QString());
}

TEST_F(VerifyTabDuringRun, TheTimeLeftMovesWhileOneLargeFileIsHashed) {
    // Every look at the clock finds a quarter of a second gone, and the display then pauses
    // for ten looks; the large file takes many more, and the time left must not stay at
    // what it was when the small file was done.
    TFakeClock clock(250);
    // Sparse: it costs the test no disk, and hashing its zeros takes long enough.
    std::filesystem::resize_file(MakeFile(QStringLiteral("large.bin"), "").toStdString(),
                                 std::uintmax_t{256} * 1024 * 1024);
    QStringList seen;
    QTimer watcher;
    NoteEveryStatus(watcher, seen);
    Verify(kAbcSum + " *abc.txt\n" + kAbcSum + " *large.bin\n");
    const QRegularExpression largeFileWaited(
        QStringLiteral("^Comparing\\.\\.\\. 1 file completed, 1 of 2, about \\d+ (s|min|h) left$"));
    EXPECT_GT(seen.filter(largeFileWaited).size(), 1) << seen.join("|").toStdString();
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 1 failed"));
}

TEST_F(VerifyTabDuringRun, AboutOrUpdatesOpenedMeanwhileLetTheHashingGoOn) {
    constexpr int kFiles = 4000;
    const std::string list = AlternatingList(kFiles);
    for (const TWindowOpenedDuringRun& c : WindowsOpenedDuringRun()) {
        SCOPED_TRACE(c.name);
        modalWindows_.clear();
        // Every look at the clock finds an interval passed: events run between files, and
        // rows show often.
        TFakeClock clock(TEventRhythm::kIntervalMs);
        int rowsAtOpen = -1;
        bool allWhileOpen = false;
        QString statusWhileOpen;
        // The window stays up until the whole list is verified behind it.
        whileModal_ = [&](QDialog*) {
            rowsAtOpen = ShownRows();
            allWhileOpen = QTest::qWaitFor([] { return ShownRows() == kFiles; }, 60000);
            statusWhileOpen = Status();
        };
        QTimer watcher;
        OnceRowsShow(watcher, [&] { (frmMainForm->*c.click)(); });
        Verify(list);
        ASSERT_EQ(modalWindows_.size(), 1u);
        EXPECT_EQ(modalWindows_[0], c.window);
        EXPECT_GT(rowsAtOpen, 0);
        EXPECT_LT(rowsAtOpen, kFiles);
        EXPECT_TRUE(allWhileOpen);
        EXPECT_EQ(statusWhileOpen.left(13), QStringLiteral("Comparing... "));
        const std::vector<TRowSeen> rows = Rows();
        ASSERT_EQ(rows.size(), std::size_t{kFiles});
        for (std::size_t k = 0; k < rows.size(); ++k)
            ASSERT_EQ(rows[k].caption, k % 2 == 0 ? "abc.txt" : "missing.txt") << k;
        EXPECT_EQ(Status(), QStringLiteral("4000 files compared: 2000 failed"));
        ExpectIdle(frmMainForm->pbCmpMD5);
        EXPECT_TRUE(errors_.empty());
    }
}

TEST_F(VerifyTabDuringRun, CloseStopsTheRunAndEndsTheProgramAtOnce) {
    constexpr int kFiles = 200000;
    const std::string list = AlternatingList(kFiles);
    MakeFile(QStringLiteral("list.md5"), list);
    const struct {
        const char* name;
        std::function<void()> request;
    } requests[] = {
        {"Close button", [] { frmMainForm->cmdClose->click(); }},
        {"close box",
         [] {
             QCloseEvent close;
             QApplication::sendEvent(frmMainForm->windowHandle(), &close);
         }},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        ShowMainWindow();
        frmMainForm->lblCmpMD5->clear();
        int rowsAtClose = -1;
        QString statusAtClose;
        bool runReturned = false;
        QTimer watchdog; // ends the loop should the close request be lost
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(30000);
        QTimer watcher;
        OnceRowsShow(watcher, [&] {
            r.request();
            rowsAtClose = ShownRows();
            statusAtClose = Status();
        });
        // The run goes inside the program's event loop, as it does for a user.
        QMetaObject::invokeMethod(
            frmMainForm,
            [&] {
                VerifyFile(QStringLiteral("list.md5"));
                runReturned = true;
            },
            Qt::QueuedConnection);
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(runReturned);
        EXPECT_FALSE(frmMainForm->isVisible());
        // The run ended there: no "Stopped" or final count, the rest of the list unread.
        EXPECT_GT(rowsAtClose, 0);
        EXPECT_LT(ShownRows(), kFiles);
        EXPECT_TRUE(statusAtClose.startsWith(QStringLiteral("Comparing... ")));
        EXPECT_TRUE(Status().startsWith(QStringLiteral("Comparing... ")));
        EXPECT_TRUE(modalWindows_.empty());
        EXPECT_TRUE(errors_.empty());
    }
}
