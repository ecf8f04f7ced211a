// Esc while a task runs: the task ends at its next chunk or file, each tab keeps what it
// made so far and says that it stopped, and the busy state is left. Small files let
// events run at the display's rhythm, so Esc reaches a list of them too. A run without
// Esc, and Esc while no task runs, change nothing.
#include "known_sums.h"
#include "program_fixture.h"

#include "gui/shell/app_cursor.h"
#include "tasks/event_rhythm.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <atomic>
#include <ctime>
#include <pthread.h>
#include <thread>
#include <utility>

namespace {

// Measured in the processor time of the program's thread: the work it does after the
// key, which a busy machine does not stretch as it stretches wall-clock time.
constexpr qint64 kStopWithinMs = 200;
// Zeros that take no disk space; hashed to its end, such a file takes seconds.
constexpr qint64 kLargeFileBytes = qint64{1} << 29;
constexpr int kManyFiles = 100000;
const QString kAbcLine = QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *abc.txt");

qint64 WorkMs(clockid_t threadClock) {
    timespec now{};
    clock_gettime(threadClock, &now);
    return qint64{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// What the test saw of a run during which it pressed Esc.
struct TRunSeen {
    bool escPressed = false;
    bool barShown = false; // the running task's bar, when Esc was pressed
    QString barToolTip;
    qint64 stopMs = -1; // work from the key to the end of the run
};

class StopWithEsc : public TProgramFixture {
protected:
    void SetUp() override {
        TProgramFixture::SetUp();
        ShowMainWindow();
    }

    QString MakeLargeFile(const QString& name) {
        const QString path = MakeFile(name, "");
        EXPECT_TRUE(QFile::resize(path, kLargeFileBytes));
        return path;
    }

    // Runs start(); once pressWhen() holds at a moment when the run lets events run,
    // Esc is pressed from another thread, as a key comes while the program works: it
    // waits in the window's queue until the task next lets events run.
    TRunSeen RunPressingEsc(QProgressBar* bar, const std::function<bool()>& pressWhen,
                            const std::function<void()>& start) {
        TRunSeen seen;
        clockid_t work{};
        EXPECT_EQ(pthread_getcpuclockid(pthread_self(), &work), 0);
        std::atomic<qint64> keyAtMs{-1};
        std::thread presser;
        QWindow* window = frmMainForm->windowHandle();
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (seen.escPressed || !pressWhen())
                return;
            seen.escPressed = true;
            seen.barShown = bar->isVisible();
            seen.barToolTip = bar->toolTip();
            auto* press = new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            auto* release = new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            presser = std::thread([&, window, press, release] {
                keyAtMs = WorkMs(work);
                QCoreApplication::postEvent(window, press);
                QCoreApplication::postEvent(window, release);
            });
        });
        watcher.start(0);
        start();
        const qint64 endMs = WorkMs(work);
        watcher.stop();
        if (presser.joinable())
            presser.join();
        if (seen.escPressed)
            seen.stopMs = endMs - keyAtMs;
        return seen;
    }

    void ExpectStoppedInTime(const TRunSeen& seen, const QProgressBar* bar) {
        ASSERT_TRUE(seen.escPressed) << "the run let no events run";
        EXPECT_TRUE(seen.barShown);
        EXPECT_EQ(seen.barToolTip, QStringLiteral("Press Esc to stop"));
        EXPECT_GE(seen.stopMs, 0);
        EXPECT_LT(seen.stopMs, kStopWithinMs);
        EXPECT_TRUE(bar->isHidden());
        EXPECT_TRUE(frmMainForm->PageControl1->isEnabled());
        EXPECT_EQ(AppCursor(), TAppCursor::Default);
        EXPECT_TRUE(errors_.empty());
    }

    // A status line after a stop is shown whole, not cut off at the label's edge.
    void ExpectWhollyShown(const QLabel* label) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                  label->contentsRect().width())
            << label->objectName().toStdString();
    }

    // The verification list's rows as captions, and how many have no tick.
    QStringList RowCaptions(int* failed) const {
        const QAbstractItemModel* model = frmMainForm->lvMD5Contents->model();
        QStringList captions;
        *failed = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            captions << model->data(index, Qt::DisplayRole).toString();
            if (model->data(index, Qt::AccessibleDescriptionRole).toString() !=
                QStringLiteral("OK"))
                ++*failed;
        }
        return captions;
    }
    QStringList MemoLines() const {
        const QString memo = frmMainForm->mmoMD5List->toPlainText();
        return memo.isEmpty() ? QStringList() : memo.split(QLatin1Char('\n'));
    }
    void Create(const QStringList& files) {
        AnswerNextFileDialog(files);
        frmMainForm->cmdBrowseMulti->click();
    }
    void PickFirstFile(const QString& path) {
        AnswerNextFileDialog({path});
        frmMainForm->cmdBrowseSingle->click();
    }
};

} // namespace

TEST_F(StopWithEsc, ComparisonSaysStoppedAndKeepsBothBoxes) {
    const QString large = MakeLargeFile(QStringLiteral("large.bin"));
    const QString other = MakeLargeFile(QStringLiteral("other.bin"));
    const QString small = MakeFile(QStringLiteral("abc.txt"), "abc");
    const struct {
        const char* name;
        QString second;
    } cases[] = {
        {"with a typed sum", QString::fromStdString(kAbcSum)},
        {"with a second file, hashed first", other},
        {"with a small second file: Esc while the first is hashed", small},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PickFirstFile(large);
        frmMainForm->txtSource->setText(c.second);
        frmMainForm->pbCmpSgle->setValue(0);
        const TRunSeen seen = RunPressingEsc(
            frmMainForm->pbCmpSgle, [] { return frmMainForm->pbCmpSgle->value() > 0; },
            [] { frmMainForm->cmdCompare->click(); });
        ExpectStoppedInTime(seen, frmMainForm->pbCmpSgle);
        EXPECT_EQ(frmMainForm->lblResult->text(), QStringLiteral("Stopped."));
        ExpectWhollyShown(frmMainForm->lblResult);
        EXPECT_EQ(frmMainForm->lblResult->palette().color(QPalette::WindowText),
                  QApplication::palette().color(QPalette::WindowText));
        EXPECT_EQ(frmMainForm->txtFileNm->text(), large);
        EXPECT_EQ(frmMainForm->txtSource->text(), c.second);
        EXPECT_TRUE(frmMainForm->cmdCompare->isEnabled());
    }
}

TEST_F(StopWithEsc, VerificationKeepsTheRowsMadeSoFarAndCountsThem) {
    MakeFile(QStringLiteral("abc.txt"), "abc");
    MakeLargeFile(QStringLiteral("large.bin"));
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    const QAbstractItemModel* rows = frmMainForm->lvMD5Contents->model();
    const struct {
        const char* name;
        std::string list;
        bool manyFiles; // Esc once rows show; otherwise once the bar moves
    } cases[] = {
        {"many small files", AlternatingList(kManyFiles), true},
        {"one large file after a small one",
         kAbcSum + " *abc.txt\r\n" + kAbcSum + " *large.bin\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString list = MakeFile(QStringLiteral("list.md5"), c.list);
        frmMainForm->pbCmpMD5->setValue(0);
        const TRunSeen seen = RunPressingEsc(
            frmMainForm->pbCmpMD5,
            [&] { return c.manyFiles ? rows->rowCount() > 0 : frmMainForm->pbCmpMD5->value() > 0; },
            [&] { frmMainForm->CompareFromMD5File(PathBytes(list)); });
        ExpectStoppedInTime(seen, frmMainForm->pbCmpMD5);

        int failed = 0;
        const QStringList captions = RowCaptions(&failed);
        if (c.manyFiles) {
            EXPECT_GT(captions.size(), 0);
            EXPECT_LT(captions.size(), kManyFiles);
            for (qsizetype k = 0; k < captions.size(); ++k)
                ASSERT_EQ(captions[k],
                          k % 2 == 0 ? QStringLiteral("abc.txt") : QStringLiteral("missing.txt"))
                    << k;
            EXPECT_EQ(failed, captions.size() / 2);
        } else {
            // The large file, being hashed, gets no row.
            EXPECT_EQ(captions, QStringList{QStringLiteral("abc.txt")});
        }
        EXPECT_EQ(frmMainForm->lblCmpMD5->text(),
                  QStringLiteral("Stopped: ") + frmMainForm->GetFileTxt(int(captions.size())) +
                      QStringLiteral(" compared: ") + QString::number(failed) +
                      QStringLiteral(" failed"));
        ExpectWhollyShown(frmMainForm->lblCmpMD5);
    }
}

TEST_F(StopWithEsc, CreationKeepsTheLinesMadeSoFarAndTheSaveButtonAsItWas) {
    const QString small = MakeFile(QStringLiteral("abc.txt"), "abc");
    QDir(folder_.path()).mkdir(QStringLiteral("sub"));
    const QString large = MakeLargeFile(QStringLiteral("sub/large.bin"));
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);
    const struct {
        const char* name;
        QStringList files;
        bool saveEnabledBefore; // by a run over the small file before
        bool manyFiles;         // Esc once lines show; otherwise once the bar moves
    } cases[] = {
        {"many small files, Save still disabled", QStringList(kManyFiles, small), false, true},
        {"many small files, Save enabled", QStringList(kManyFiles, small), true, true},
        {"one large file after a small one, Save enabled", {small, large}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.saveEnabledBefore)
            Create({small});
        ASSERT_EQ(frmMainForm->cmdSaveMD5->isEnabled(), c.saveEnabledBefore);
        const QString saveFolder = frmMainForm->SaveDialog1->InitialDir;
        frmMainForm->pbCreateMD5->setValue(0);
        AnswerNextFileDialog(c.files);
        const TRunSeen seen = RunPressingEsc(
            frmMainForm->pbCreateMD5,
            [&] {
                return c.manyFiles ? !MemoLines().isEmpty() : frmMainForm->pbCreateMD5->value() > 0;
            },
            [] { frmMainForm->cmdBrowseMulti->click(); });
        ExpectStoppedInTime(seen, frmMainForm->pbCreateMD5);

        const QStringList lines = MemoLines();
        if (c.manyFiles) {
            EXPECT_GT(lines.size(), 0);
            EXPECT_LT(lines.size(), kManyFiles);
        } else {
            EXPECT_EQ(lines.size(), 1); // the large file, being hashed, gets no line
        }
        EXPECT_EQ(lines.count(kAbcLine), lines.size());
        EXPECT_EQ(frmMainForm->lblCreateMD5->text(),
                  QStringLiteral("Stopped: ") + frmMainForm->GetFileTxt(int(lines.size())) +
                      QStringLiteral(" added"));
        ExpectWhollyShown(frmMainForm->lblCreateMD5);
        EXPECT_EQ(frmMainForm->cmdSaveMD5->isEnabled(), c.saveEnabledBefore);
        EXPECT_EQ(frmMainForm->SaveDialog1->InitialDir, saveFolder);
        if (c.saveEnabledBefore) { // what a save writes is what the list shows
            const QString saved = folder_.filePath(QStringLiteral("saved.md5"));
            AnswerNextFileDialog({saved});
            frmMainForm->cmdSaveMD5->click();
            QFile file(saved);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.size(), lines.size() * (kAbcLine.size() + 2));
        }
    }
}

// With a clock on which every look finds an interval passed, a run lets events run
// between every two files; with a clock that stands still, never (small files make no
// progress step). Either way the results are those of a run as it always was.
TEST_F(StopWithEsc, SmallFilesLetEventsRunAtTheRhythmWithoutChangingTheResults) {
    constexpr int kFiles = 200;
    const QString small = MakeFile(QStringLiteral("abc.txt"), "abc");
    const QString list = MakeFile(QStringLiteral("list.md5"), AlternatingList(kFiles));
    for (const std::int64_t msPerLook : {std::int64_t{0}, TEventRhythm::kIntervalMs}) {
        SCOPED_TRACE(testing::Message() << msPerLook << " ms per look at the clock");
        TFakeClock clock(msPerLook);
        int eventTurns = 0;
        QTimer counter;
        QObject::connect(&counter, &QTimer::timeout, [&] { ++eventTurns; });
        counter.start(0);

        frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
        frmMainForm->CompareFromMD5File(PathBytes(list));
        const int verifyTurns = std::exchange(eventTurns, 0);
        int failed = 0;
        EXPECT_EQ(RowCaptions(&failed).size(), kFiles);
        EXPECT_EQ(frmMainForm->lblCmpMD5->text(), QStringLiteral("200 files compared: 100 failed"));

        frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);
        Create(QStringList(kFiles, small));
        const int createTurns = std::exchange(eventTurns, 0);
        EXPECT_EQ(MemoLines(), QStringList(kFiles, kAbcLine));
        EXPECT_EQ(frmMainForm->lblCreateMD5->text(), QStringLiteral("200 files added"));
        EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());

        if (msPerLook == 0) {
            EXPECT_EQ(verifyTurns, 0);
            EXPECT_EQ(createTurns, 0);
        } else {
            EXPECT_GE(verifyTurns, kFiles - 1);
            EXPECT_GE(createTurns, kFiles - 1);
        }
    }
}

TEST_F(StopWithEsc, EscWhileIdleChangesNothingAndTheNextRunEndsNormally) {
    const QString small = MakeFile(QStringLiteral("abc.txt"), "abc");
    const QString list = MakeFile(QStringLiteral("list.md5"), AlternatingList(4));
    PickFirstFile(small);
    frmMainForm->txtSource->setText(QString::fromStdString(kAbcSum));
    const struct {
        const char* name;
        QWidget* page;
        std::function<void()> run;
        std::function<QString()> shown;
        QString afterRun;
    } cases[] = {
        {"Compare Single File", frmMainForm->tsCmpSgle, [] { frmMainForm->cmdCompare->click(); },
         [] { return frmMainForm->lblResult->text(); },
         QStringLiteral("The MD5 sums are the same!")},
        {"Compare from MD5 File", frmMainForm->tsCmpMD5,
         [&] { frmMainForm->CompareFromMD5File(PathBytes(list)); },
         [] { return frmMainForm->lblCmpMD5->text(); },
         QStringLiteral("4 files compared: 2 failed")},
        {"Create MD5", frmMainForm->tsCreateMD5, [&] { Create({small}); },
         [this] { return frmMainForm->lblCreateMD5->text() + "|" + MemoLines().join("|"); },
         QStringLiteral("1 file added|") + kAbcLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmMainForm->PageControl1->setCurrentWidget(c.page);
        for (int round = 0; round < 2; ++round) { // before any run and after one
            const QString before = c.shown();
            QTest::keyClick(frmMainForm->windowHandle(), Qt::Key_Escape);
            EXPECT_EQ(c.shown(), before);
            EXPECT_TRUE(frmMainForm->isVisible());
            EXPECT_EQ(frmMainForm->PageControl1->currentWidget(), c.page);
            c.run();
            EXPECT_EQ(c.shown(), c.afterRun);
        }
    }
    EXPECT_TRUE(errors_.empty());
}
