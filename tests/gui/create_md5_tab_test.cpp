// The "Create MD5" tab: the creation run over picked files, its status texts and
// failures, and saving the list as an MD5 file.
#include "file_limits.h"
#include "modal_answers.h"
#include "nettle_md5.h"
#include "program_fixture.h"

#include "gui/shell/app_cursor.h"
#include "gui/shell/fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mount.h>
#include <sys/stat.h>

// Lets failed expectations print texts readably.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Three chunks, so that hashing such a file reaches one progress step.
const std::string kThreeChunks(3 * 65535, 'z');

// A file that can't be opened is recorded as a failure without stopping the test, and the caller
// then gets an empty string. Tests that expect no file at the path therefore don't go through
// here.
std::string ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// Drives the real main window with file dialogs answered in advance. A test calls Create to run
// the hashing and Save to write the list, then compares the memo, the status text and the saved
// bytes. The protected helpers are reachable because TEST_F derives each test from this class.
class CreateMD5Tab : public TProgramFixture {
protected:
    // The base set-up comes first because the window is used right after it. The tab is made
    // current since Qt reports widgets on a hidden page as not visible, and a test here checks
    // isVisible() on the progress bar.
    void SetUp() override {
        TProgramFixture::SetUp();
        ShowMainWindow();
        frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);
    }

    // The answer is queued before the click because click() runs its handlers at once and the
    // dialog is asked for inside it. The run is over when this returns, so tests check its results
    // straight away. An empty list stands for a cancelled dialog.
    void Create(const QStringList& files) {
        AnswerNextFileDialog(files);
        frmMainForm->cmdBrowseMulti->click();
    }
    // Saves the list through the Save button and returns the saved bytes.
    std::string Save(const QString& path) {
        // Meant for saves that succeed: the target is read back afterwards, so a save that is
        // cancelled or must fail queues its answer and clicks the button directly instead.
        AnswerNextFileDialog({path});
        frmMainForm->cmdSaveMD5->click();
        return ReadBytes(path);
    }
    // mkpath also succeeds when the folder is already there, so a name may be asked for again. The
    // path returned is absolute or relative just as folder_ is.
    QString Folder(const QString& name) {
        QDir(folder_.path()).mkpath(name);
        return folder_.filePath(name);
    }
    // toPlainText joins the lines with a bare line feed and adds none after the last one. Expected
    // memo texts therefore use "\n" between lines, while saved files end each line with "\r\n".
    QString Memo() const { return frmMainForm->mmoMD5List->toPlainText(); }
    QString Status() const { return frmMainForm->lblCreateMD5->text(); }
};

} // namespace

TEST_F(CreateMD5Tab, StartsEmptyWithTheMemoSetUpForLines) {
    QPlainTextEdit* memo = frmMainForm->mmoMD5List;
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_FALSE(frmMainForm->cmdSaveMD5->isEnabled());
    EXPECT_FALSE(frmMainForm->chkIncPath->isChecked());
    EXPECT_TRUE(memo->isReadOnly());
    // Tests one bit of the flags, so other interactions may be on as well. Read-only text must
    // still be selectable for copying.
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->font(), MemoFont());
    // pixelSize() is -1 for a font whose size was set in points, so this also holds the memo font
    // to a size given in pixels.
    EXPECT_EQ(memo->font().pixelSize(), 11);
}

// Both passes use the same window and the same target: the second run replaces the first list, and
// the second save replaces the first sums.md5. The digest is the well-known MD5 of "abc".
TEST_F(CreateMD5Tab, OneFileGivesItsBareNameOrItsFullPath) {
    const QString file = MakeFile(QStringLiteral("my file.txt"), "abc");
    for (const bool fullPath : {false, true}) {
        SCOPED_TRACE(fullPath ? "full path" : "bare name");
        frmMainForm->chkIncPath->setChecked(fullPath);
        Create({file});
        const QString name = fullPath ? file : QStringLiteral("my file.txt");
        EXPECT_EQ(Memo(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *") + name);
        EXPECT_EQ(Status(), QStringLiteral("1 file added"));
        EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
        // A line is 32 hex digits, a space, an asterisk, the name and CR LF. For the bare "my
        // file.txt" that makes 32 + 2 + 11 + 2 = 47 bytes.
        EXPECT_EQ(Save(folder_.filePath(QStringLiteral("sums.md5"))),
                  "900150983cd24fb0d6963f7d28e17f72 *" + PathBytes(name) + "\r\n");
        ExpectIdle(frmMainForm->pbCreateMD5);
    }
    // Picks and saves alternate in the recorded requests, so the front one is the first pick. The
    // fatal size check guards front(), which is undefined on an empty container.
    ASSERT_GE(fileDialogRequests_.size(), 1u);
    const TFileDialogRequest& pick = fileDialogRequests_.front();
    EXPECT_EQ(pick.kind, TFileDialogRequest::TKind::Open);
    EXPECT_EQ(pick.title, QStringLiteral("Select file to query"));
    EXPECT_EQ(pick.filter, QStringLiteral("All Files (*.*)|*.*"));
    EXPECT_TRUE(pick.multiple);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(CreateMD5Tab, BackslashAndColonStayInTheBareName) {
    // On Linux a backslash and a colon are ordinary characters in a file name, so this makes one
    // file directly in the test folder. The bare name must be cut at the last slash and nowhere
    // else. The content is empty, hence the MD5 of no bytes below.
    const QString file = MakeFile(QStringLiteral("C:\\data\\a:b.txt"), "");
    Create({file});
    EXPECT_EQ(Memo(), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e *C:\\data\\a:b.txt"));
}

TEST_F(CreateMD5Tab, ThreeFilesInTheDialogsOrderWithTheCountShownBeforeEachDigest) {
    // The names are deliberately out of alphabetical order, so a sorted list would not match. The
    // extra byte in the second and third contents gives each file its own digest, so swapped
    // digests would show too.
    const QStringList files = {MakeFile(QStringLiteral("c.bin"), kThreeChunks),
                               MakeFile(QStringLiteral("a.bin"), kThreeChunks + "a"),
                               MakeFile(QStringLiteral("b.bin"), kThreeChunks + "b")};
    // At every progress step: what the window shows, then 40 ms by the tasks' clock,
    // longer than the 1/30 s within which the newest status must appear.
    TFakeClock clock;
    // Both vectors grow together, so the same index in each describes one moment: the status text
    // and the number of lines then in the memo.
    std::vector<QString> statusAtSteps;
    std::vector<int> linesAtSteps;
    bool busyAtEveryStep = true;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Several steps may show the same status, so a pair is recorded only when the text
        // changes. That keeps the expected lists independent of how many steps one file takes.
        if (statusAtSteps.empty() || statusAtSteps.back() != Status()) {
            statusAtSteps.push_back(Status());
            // Line feeds separate lines, so two lines hold one of them and count as 1 + 1 = 2. An
            // empty memo needs its own case, or it would count as one line.
            linesAtSteps.push_back(Memo().isEmpty() ? 0 : int(Memo().count(QLatin1Char('\n'))) + 1);
        }
        // Once false, the flag stays false, so a single step at which the pages are enabled, the
        // bar is hidden or the cursor is not the wait cursor fails the test.
        busyAtEveryStep = busyAtEveryStep && !frmMainForm->PageControl1->isEnabled() &&
                          frmMainForm->pbCreateMD5->isVisible() && AppCursor() == TAppCursor::Wait;
        clock.Advance(40);
    });
    // A timer with interval 0 fires whenever the event loop gets round to it, so the lambda runs
    // inside Create each time the run lets events through. It is stopped before the checks so that
    // the recorded values no longer change.
    watcher.start(0);
    Create(files);
    watcher.stop();

    // "3 files added" is missing here because it appears after the last progress step; it is
    // checked separately below. The line counts 0, 1, 2 show that each status came together with
    // its lines.
    EXPECT_EQ(statusAtSteps,
              (std::vector<QString>{QStringLiteral("0 files added"), QStringLiteral("1 file added"),
                                    QStringLiteral("2 files added")}));
    EXPECT_EQ(linesAtSteps, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(busyAtEveryStep);
    EXPECT_EQ(Status(), QStringLiteral("3 files added"));
    EXPECT_EQ(Memo(), QString::fromStdString(NettleHex(kThreeChunks) + " *c.bin\n" +
                                             NettleHex(kThreeChunks + "a") + " *a.bin\n" +
                                             NettleHex(kThreeChunks + "b") + " *b.bin"));
    EXPECT_EQ(frmMainForm->pbCreateMD5->value(), 100);
    ExpectIdle(frmMainForm->pbCreateMD5);
}

TEST_F(CreateMD5Tab, CancellingTheDialogChangesNothing) {
    Create({MakeFile(QStringLiteral("a.txt"), "abc")});
    const QString memo = Memo();
    // The empty answer is a cancelled dialog. The memo, status and Save button must still show the
    // earlier run, so nothing may be cleared before the user has picked files.
    Create({});
    EXPECT_EQ(Memo(), memo);
    EXPECT_EQ(Status(), QStringLiteral("1 file added"));
    EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
}

TEST_F(CreateMD5Tab, ASecondRunReplacesTheList) {
    // The first run leaves two lines and the second only one, so a list that was appended to, or
    // partly overwritten, would differ in the memo as well as in the saved file.
    Create({MakeFile(QStringLiteral("a.txt"), "abc"), MakeFile(QStringLiteral("b.txt"), "")});
    Create({MakeFile(QStringLiteral("c.txt"), "abc")});
    EXPECT_EQ(Memo(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *c.txt"));
    EXPECT_EQ(Status(), QStringLiteral("1 file added"));
    EXPECT_EQ(Save(folder_.filePath(QStringLiteral("sums.md5"))),
              "900150983cd24fb0d6963f7d28e17f72 *c.txt\r\n");
}

// A run that stops at its second file keeps the first line and its count, and leaves
// the Save button and the save dialog's folder as they were before the run.
TEST_F(CreateMD5Tab, ARunThatFailsAtItsSecondFileKeepsWhatCameBefore) {
    const QString first = MakeFile(QStringLiteral("first.txt"), "abc");
    // Always picked last, after the file that stops the run. Its absence from the memo shows that
    // the run ends at the failure and does not skip to the next file.
    const QString third = MakeFile(QStringLiteral("third.txt"), "");
    // This path is only composed, never created, so opening it fails.
    const QString missing = folder_.filePath(QStringLiteral("missing.txt"));
    const QString lineFeed = MakeFile(QStringLiteral("line\nbreak.txt"), "x");
    const QString carriageReturn = MakeFile(QStringLiteral("carriage\rreturn.txt"), "x");
    // The hex escape ends at the "o" because that is not a hex digit. A letter from a to f in its
    // place would be read as part of the character code.
    const QString ctrlZ = MakeFile(QStringLiteral("end\x1Aof.txt"), "x");
    // The message shows the control character by its code.
    const auto unlistable = [](const QString& shownPath) {
        return QStringLiteral("Cannot add file ") + shownPath +
               QStringLiteral(": its name holds a line break or Ctrl-Z, which an MD5 file "
                              "cannot hold.");
    };
    // Each path is copied before replace(), which changes a string in place, since the case still
    // needs the real path. For example, "line\nbreak.txt" is expected in the message as
    // "line<U+000A>break.txt".
    const struct {
        QString second;
        QString error;
    } cases[] = {
        {missing, QStringLiteral("Cannot open file ") + missing + QLatin1Char('.')},
        {lineFeed, unlistable(QString(lineFeed).replace(u'\n', QStringLiteral("<U+000A>")))},
        {carriageReturn,
         unlistable(QString(carriageReturn).replace(u'\r', QStringLiteral("<U+000D>")))},
        {ctrlZ, unlistable(QString(ctrlZ).replace(u'\x1A', QStringLiteral("<U+001A>")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second.toStdString());
        // Errors pile up over the whole test, so they are cleared to let the count of one speak
        // for this case alone.
        errors_.clear();
        Create({first, c.second, third});
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], c.error);
        EXPECT_EQ(Memo(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *first.txt"));
        EXPECT_EQ(Status(), QStringLiteral("1 file added"));
        // No run has completed yet in this test, so the state to be kept is a disabled button and
        // an empty folder. The later part repeats the check from the other starting point.
        EXPECT_FALSE(frmMainForm->cmdSaveMD5->isEnabled());
        EXPECT_TRUE(frmMainForm->SaveDialog1->InitialDir.isEmpty());
        ExpectIdle(frmMainForm->pbCreateMD5);
    }

    // After a completed run in another folder, a failing run keeps that run's folder.
    const QString elsewhere = Folder(QStringLiteral("elsewhere"));
    // Completes in a subfolder, so the remembered folder differs from the one holding first and
    // third. If the failing run below stored its own folder, the comparison would show it.
    Create({MakeFile(QStringLiteral("elsewhere/one.txt"), "")});
    EXPECT_EQ(frmMainForm->SaveDialog1->InitialDir, elsewhere);
    errors_.clear();
    Create({first, missing, third});
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
    EXPECT_EQ(frmMainForm->SaveDialog1->InitialDir, elsewhere);

    // The tab is usable again: a new run completes.
    Create({third});
    EXPECT_EQ(Status(), QStringLiteral("1 file added"));
    // A completed run does move the folder, which shows that the unchanged value above came from
    // the failure and not from a folder that is set just once.
    EXPECT_EQ(frmMainForm->SaveDialog1->InitialDir, folder_.path());
}

TEST_F(CreateMD5Tab, AfterARunThatFailsAtItsFirstFileSavingWritesAnEmptyFile) {
    // This completed run enables the Save button. The failing run after it empties the list but
    // leaves the button as it was, which is how an empty list can be saved at all.
    Create({MakeFile(QStringLiteral("a.txt"), "abc")});
    Create({folder_.filePath(QStringLiteral("missing.txt"))});
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(Memo().isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("0 files added"));
    ASSERT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
    // The target starts with contents, so an empty result proves that the save replaced them and
    // did not simply skip writing an empty list.
    const QString target = MakeFile(QStringLiteral("sums.md5"), "earlier contents\r\n");
    EXPECT_EQ(Save(target), "");
    EXPECT_EQ(QFileInfo(target).size(), 0);
}

TEST_F(CreateMD5Tab, SavingTwoFilesWritesTheTwoLinesAndFourBytesMore) {
    const QString first = MakeFile(QStringLiteral("empty.txt"), "");
    const QString second = MakeFile(QStringLiteral("abc.txt"), "abc");
    Create({first, second});
    const QString target = Folder(QStringLiteral("out")) + QStringLiteral("/sums.md5");
    const std::string saved = Save(target);
    EXPECT_EQ(saved, "d41d8cd98f00b204e9800998ecf8427e *empty.txt\r\n"
                     "900150983cd24fb0d6963f7d28e17f72 *abc.txt\r\n");
    // The names have 9 and 7 characters: 32 + 2 + 9 = 43 and 32 + 2 + 7 = 41. The other four bytes
    // are the two CR LF pairs, which gives 88 in all.
    EXPECT_EQ(saved.size(), 43u + 41u + 4u);
    ExpectIdle(frmMainForm->pbCreateMD5);

    ASSERT_EQ(fileDialogRequests_.size(), 2u);
    // Refers into the recorded requests, so it is used only up to the next Save, which adds a
    // request and may invalidate the reference. Index 0 is the pick made by Create.
    const TFileDialogRequest& save = fileDialogRequests_[1];
    EXPECT_EQ(save.kind, TFileDialogRequest::TKind::Save);
    EXPECT_EQ(save.title, QStringLiteral("Save to MD5 file"));
    EXPECT_EQ(save.filter, QStringLiteral("MD5 Files (*.md5)|*.md5"));
    EXPECT_EQ(save.defaultExt, QStringLiteral("md5"));
    // The dialog starts in the folder of the hashed files, not in "out" where the list goes. The
    // name is empty because nothing has been saved before.
    EXPECT_EQ(save.initialDir, folder_.path());
    EXPECT_TRUE(save.fileName.isEmpty());

    // The list stays and can be saved again; the dialog offers the previous name.
    EXPECT_EQ(Save(folder_.filePath(QStringLiteral("again.md5"))), saved);
    EXPECT_EQ(fileDialogRequests_.back().fileName, target);
    EXPECT_FALSE(Memo().isEmpty());
}

TEST_F(CreateMD5Tab, ANameThatIsNotValidUtf8IsSavedByteForByte) {
    const std::string folder = PathBytes(folder_.path());
    // In UTF-8 the byte E9 would have to be followed by continuation bytes, and FF never occurs.
    // The space and the dot end the two hex escapes.
    const std::string name = "caf\xE9 \xFF.txt";
    // The file is made with fopen because the name has to reach the filesystem as these exact
    // bytes, with no conversion through QString on the way.
    std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("abc", file);
    std::fclose(file);

    for (const bool fullPath : {false, true}) {
        frmMainForm->chkIncPath->setChecked(fullPath);
        // Called directly with byte paths, because the dialog's answers are QStrings and could not
        // be relied on to carry these bytes unchanged.
        frmMainForm->CreateFromFiles({folder + "/" + name});
        const std::string listed = fullPath ? folder + "/" + name : name;
        // The memo can only show the name as decoded text, while the saved line below must hold
        // the original bytes. A list built from the memo's text would lose them.
        EXPECT_EQ(Memo(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *") +
                              QFile::decodeName(QByteArray::fromStdString(listed)));
        EXPECT_EQ(Save(folder_.filePath(QStringLiteral("sums.md5"))),
                  "900150983cd24fb0d6963f7d28e17f72 *" + listed + "\r\n");
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(CreateMD5Tab, SavingIntoAReadOnlyFolderGivesCannotCreateFile) {
    Create({MakeFile(QStringLiteral("a.txt"), "abc")});
    const QString locked = Folder(QStringLiteral("locked"));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    const QString target = locked + QStringLiteral("/sums.md5");
    {
        // Root may write into a folder whatever its mode bits say, so without this guard the save
        // could succeed when the tests run as root. It is held for the save alone.
        TObeyFilePermissions obey;
        AnswerNextFileDialog({target});
        frmMainForm->cmdSaveMD5->click();
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    // The folder's mode has been restored before this point because a failed ASSERT returns from
    // the test at once, and a folder without write permission would hinder removing its contents.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], QStringLiteral("Cannot create file ") + target + QLatin1Char('.'));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(AppCursor(), TAppCursor::Default);
    EXPECT_EQ(Memo(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *a.txt"));
}

TEST_F(CreateMD5Tab, AWriteThatFailsKeepsTheEarlierFile) {
    Create({MakeFile(QStringLiteral("a.txt"), "abc"), MakeFile(QStringLiteral("b.txt"), "")});
    const QString target = MakeFile(QStringLiteral("sums.md5"), "earlier file\r\n");
    {
        // Each list line takes 32 + 2 + 5 + 2 = 41 bytes, 82 together, so a limit of 50 is reached
        // within the second line: part of the list fits, but not the whole.
        TFileSizeLimit diskFullAfter(50);
        AnswerNextFileDialog({target});
        frmMainForm->cmdSaveMD5->click();
    }
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], QStringLiteral("Stream write error. The file was left as it was."));
    EXPECT_EQ(ReadBytes(target), "earlier file\r\n");
    // The three files are a.txt, b.txt and sums.md5. Hidden files are counted too, so that a
    // temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_EQ(AppCursor(), TAppCursor::Default);
    EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
}

// Many small files: lines and status reach the memo in a few batches, not one by one.
TEST_F(CreateMD5Tab, ManySmallFilesReachTheMemoInBatches) {
    QStringList files;
    for (int k = 0; k < 300; ++k)
        files << MakeFile(QStringLiteral("f%1.txt").arg(k), std::to_string(k));
    int appends = 0;
    // contentsChange reports the characters removed and added. Counting just the changes that add
    // text leaves out the clearing of the memo at the start of a run.
    QObject::connect(frmMainForm->mmoMD5List->document(), &QTextDocument::contentsChange,
                     [&](int, int, int added) { appends += added > 0 ? 1 : 0; });
    // Time by the tasks' clock passes with the work: 1 ms at every reading.
    TFakeClock clock(1);
    Create(files);
    EXPECT_EQ(frmMainForm->mmoMD5List->document()->blockCount(), 300);
    EXPECT_EQ(Status(), QStringLiteral("300 files added"));
    const std::int64_t elapsedMs = clock.Now();
    // At most one append per 30 ms, plus two to spare. If the clock has moved 300 ms the bound is
    // 2 + 10 = 12, whereas adding the lines one by one would take 300.
    EXPECT_LE(appends, 2 + elapsedMs / 30) << "in " << elapsedMs << " ms";
    EXPECT_TRUE(Memo().endsWith(QString::fromStdString(NettleHex("299") + " *f299.txt")));
}

// A small file followed by a long one: the small file's line and count must not wait
// for the long digest to end.
TEST_F(CreateMD5Tab, WhileALongFileIsHashedTheLinesBeforeItShowSoon) {
    const QString small = MakeFile(QStringLiteral("small.txt"), "abc");
    // 60 chunks make 3,932,100 bytes, enough for the hashing to pass through many progress steps
    // while the small file's line is waiting to be shown.
    const QString large = MakeFile(QStringLiteral("large.bin"), std::string(60 * 65535, 'L'));
    QString lastStatus;
    QString lastMemo;
    TFakeClock clock;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Overwritten at each firing, so after the run these hold what the window showed at the
        // last step, while the large file was still being hashed.
        lastStatus = Status();
        lastMemo = Memo();
        // At 5 ms a step, the display interval of 1/30 s has passed after seven steps (35 ms). The
        // status may lag at first but must have caught up by the last step.
        clock.Advance(5);
    });
    watcher.start(0);
    Create({small, large});
    watcher.stop();
    EXPECT_EQ(lastStatus, QStringLiteral("1 file added"));
    EXPECT_EQ(lastMemo, QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *small.txt"));
    EXPECT_EQ(Status(), QStringLiteral("2 files added"));
}

// The program's own save dialog, not the test's answer: it opens in the folder of the
// last run, offers the name of the previous save and asks before it replaces a file.
// Beside "Include full file path", a choice of algorithm, MD5 first and chosen; a list of
// another algorithm's sums is written as its tool writes it, saved with its extension, and
// verifies with that tool.
TEST_F(CreateMD5Tab, AListOfAnotherAlgorithmVerifiesWithItsTool) {
    QComboBox* algorithms = frmMainForm->cboAlgorithm;
    // The count is checked fatally because the test goes on to use the entries by index; index 3
    // is SHA-256 and index 0 is MD5.
    ASSERT_EQ(algorithms->count(), 7);
    EXPECT_EQ(algorithms->currentText(), QStringLiteral("MD5"));
    EXPECT_EQ(algorithms->itemText(3), QStringLiteral("SHA-256"));
    EXPECT_EQ(algorithms->accessibleName(), QStringLiteral("Algorithm"));
    EXPECT_EQ(algorithms->parentWidget(), frmMainForm->chkIncPath->parentWidget());

    // Longer than three chunks of 65535 bytes (196,605), so the digest has to be carried across
    // chunk borders and a short last piece.
    const std::string big(200000, 'q');
    const QString a = MakeFile(QStringLiteral("a b.txt"), "abc");
    const QString b = MakeFile(QStringLiteral("big.bin"), big);
    algorithms->setCurrentIndex(3);
    Create({a, b});
    const std::string sumA =
        QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex().toStdString();
    const std::string sumB =
        QCryptographicHash::hash(QByteArray::fromStdString(big), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    const std::string expected = sumA + " *a b.txt\r\n" + sumB + " *big.bin\r\n";
    EXPECT_EQ(Save(folder_.filePath(QStringLiteral("made.sha256"))), expected);
    ASSERT_FALSE(fileDialogRequests_.empty());
    EXPECT_EQ(fileDialogRequests_.back().defaultExt, QStringLiteral("sha256"));
    EXPECT_EQ(fileDialogRequests_.back().filter,
              QStringLiteral("SHA-256 Files (*.sha256)|*.sha256"));
    // The list holds bare names, which sha256sum looks up in the current folder, hence the cd. It
    // exits with 0 only if the listed files match their sums.
    const std::string command =
        "cd '" + folder_.path().toStdString() + "' && sha256sum -c made.sha256 >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);

    // MD5 again: the save dialog is as it always was, and the name chosen for the SHA-256
    // list comes back with MD5's extension, also after a save was cancelled.
    algorithms->setCurrentIndex(0);
    Create({a});
    // Cancelled, so made.md5 is not written here and Save could not read it back. The request is
    // still recorded and shows which name was offered: made.sha256 with its extension exchanged.
    AnswerNextFileDialog({});
    frmMainForm->cmdSaveMD5->click();
    EXPECT_EQ(fileDialogRequests_.back().fileName, folder_.filePath(QStringLiteral("made.md5")));
    EXPECT_EQ(Save(folder_.filePath(QStringLiteral("made.md5"))),
              NettleHex("abc") + " *a b.txt\r\n");
    EXPECT_EQ(fileDialogRequests_.back().fileName, folder_.filePath(QStringLiteral("made.md5")));
    EXPECT_EQ(fileDialogRequests_.back().defaultExt, QStringLiteral("md5"));
    EXPECT_EQ(fileDialogRequests_.back().filter, QStringLiteral("MD5 Files (*.md5)|*.md5"));
    // A name of the user's own is offered as it is.
    algorithms->setCurrentIndex(3);
    Create({a});
    // The extension .txt belongs to none of the algorithms, so the dialog must offer this name
    // again unchanged after the switch back to MD5.
    EXPECT_EQ(Save(folder_.filePath(QStringLiteral("sums.txt"))), sumA + " *a b.txt\r\n");
    algorithms->setCurrentIndex(0);
    Create({a});
    // Only the request is of interest here. The dialog is offered sums.txt, the name of the
    // previous save, although this save goes to again.md5.
    Save(folder_.filePath(QStringLiteral("again.md5")));
    EXPECT_EQ(fileDialogRequests_.back().fileName, folder_.filePath(QStringLiteral("sums.txt")));
    EXPECT_TRUE(errors_.empty());
}

// Typed into the program's own save dialog: the names that lists of other sums are given
// without an extension are saved as typed, in any letter case, and verify with the
// algorithm's own tool; any other name, one of another algorithm's lists, and every name of
// an MD5 list get the extension.
TEST_F(CreateMD5Tab, ConventionalNamesOfOtherSumsAreSavedAsTyped) {
    const QString a = MakeFile(QStringLiteral("a.txt"), "abc");
    const auto errorBox = Interactions::errorBox;
    // Reset drops the fixture's prepared dialog answers, so the program opens its own file dialog.
    // The error handler is kept aside and put back, so that errors still land in errors_ and not
    // in a box that waits for a click.
    Interactions::Reset();
    Interactions::errorBox = errorBox;
    // One row per save: the index in the algorithm box, the name typed, the name expected on disk
    // and the tool that must accept the list. SHA512SUMS appears twice: kept as typed for index 5,
    // but given .sha256 for index 3.
    const struct {
        int algorithm; // in the box
        const char* typed;
        const char* saved;
        const char* tool; // checks the saved list
    } cases[] = {
        {3, "SHA256SUMS", "SHA256SUMS", "sha256sum"},
        {3, "sha256sums", "sha256sums", "sha256sum"},
        {3, "CHECKSUM", "CHECKSUM", "sha256sum"},
        {5, "SHA512SUMS", "SHA512SUMS", "sha512sum"},
        {1, "SHA1SUMS", "SHA1SUMS", "sha1sum"},
        {6, "B2SUMS", "B2SUMS", "b2sum"},
        {4, "CHECKSUMS", "CHECKSUMS", "sha384sum"},
        {3, "SHA512SUMS", "SHA512SUMS.sha256", "sha256sum"},
        {3, "sums", "sums.sha256", "sha256sum"},
        {0, "MD5SUMS", "MD5SUMS.md5", "md5sum"},
        {0, "CHECKSUM", "CHECKSUM.md5", "md5sum"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.typed) + " as " + each.saved);
        frmMainForm->cboAlgorithm->setCurrentIndex(each.algorithm);
        // The address difference is the row's index, which works because each is a reference into
        // the array and not a copy. A folder per row lets the listing below show that row's file
        // alone.
        const QString folder = Folder(QStringLiteral("case%1").arg(&each - cases));
        frmMainForm->CreateFromFiles({PathBytes(a)}); // the file dialog is the real one
        // Set after the run, because a completed run points the dialog at the folder of its own
        // files. The name is cleared so that the previous row's save has no part in this one.
        frmMainForm->SaveDialog1->InitialDir = folder;
        frmMainForm->SaveDialog1->FileName.clear();
        {
            // Has to be alive during the click, since the modal dialog keeps click() from
            // returning until it is answered. An ASSERT inside the lambda leaves the lambda only,
            // not the test.
            const TModalAnswers answers({[&](QDialog* shown) {
                auto* nameEdit = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(nameEdit, nullptr);
                nameEdit->setText(QString::fromLatin1(each.typed));
                // accept() is virtual, so calling it through QDialog reaches the file dialog's own
                // version, which takes up the typed name as if the user had confirmed it.
                shown->accept();
            }});
            frmMainForm->cmdSaveMD5->click();
        }
        // Compares the whole listing, so a second file, such as one with the extension beside one
        // without, would fail as well. a.txt is copied in only afterwards.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QLatin1String(each.saved)});
        const std::string command = "cd '" + folder.toStdString() + "' && cp ../a.txt . && " +
                                    each.tool + " --quiet -c '" + each.saved + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(CreateMD5Tab, TheRealSaveDialogOffersFolderAndNameAndAsksBeforeReplacing) {
    const QString runFolder = Folder(QStringLiteral("run"));
    Create({MakeFile(QStringLiteral("run/a.txt"), "abc")});
    // Two files share this name, one in the test folder and one in the run folder. FileName points
    // to the first, so the checks can tell whether the dialog combines the name with the run's
    // folder or goes back to the old path.
    const QString previous = MakeFile(QStringLiteral("previous.md5"), "earlier\r\n");
    frmMainForm->SaveDialog1->FileName = previous;
    const QString target = MakeFile(QStringLiteral("run/previous.md5"), "old\r\n");

    const auto errorBox = Interactions::errorBox;
    Interactions::Reset();
    Interactions::errorBox = errorBox;

    // Filled in while the dialogs are open and compared once they are closed, when a failed
    // expectation can no longer leave a modal dialog waiting.
    QString shownFolder, offeredName, question;
    bool confirmsOverwrite = false;
    QStringList filters;
    {
        // The answers are given in the order the dialogs appear: first the save dialog, then the
        // question about replacing, which comes up while the first is still being accepted.
        const TModalAnswers answers({
            [&](QDialog* shown) {
                auto* dialog = qobject_cast<QFileDialog*>(shown);
                ASSERT_NE(dialog, nullptr);
                shownFolder = dialog->directory().absolutePath();
                auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(nameEdit, nullptr);
                offeredName = nameEdit->text();
                confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
                const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                for (int k = 0; k < types->count(); ++k)
                    filters << types->itemText(k); // as shown
                shown->accept();                   // "previous.md5" exists in the run folder
            },
            [&](QDialog* shown) {
                auto* box = qobject_cast<QMessageBox*>(shown);
                ASSERT_NE(box, nullptr);
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            },
        });
        frmMainForm->cmdSaveMD5->click();
    }

    EXPECT_EQ(shownFolder, runFolder);
    EXPECT_EQ(offeredName, QStringLiteral("previous.md5"));
    EXPECT_TRUE(confirmsOverwrite);
    // The dialog's own filter form shows the pattern once, in brackets; the part after the bar in
    // "MD5 Files (*.md5)|*.md5" must not appear.
    EXPECT_EQ(filters, QStringList{QStringLiteral("MD5 Files (*.md5)")});
    EXPECT_TRUE(question.contains(QStringLiteral("already exists"))) << question.toStdString();
    EXPECT_EQ(ReadBytes(target), "900150983cd24fb0d6963f7d28e17f72 *a.txt\r\n");
    // The file in the test folder has the same name but was not the one chosen, so it keeps its
    // contents.
    EXPECT_EQ(ReadBytes(previous), "earlier\r\n");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(CreateMD5Tab, SavingOntoAReadOnlyFilesystemGivesCannotCreateFileAndKeepsTheFile) {
    Create({MakeFile(QStringLiteral("a.txt"), "abc")});
    const QString small = Folder(QStringLiteral("small"));
    // An earlier list, put there before the filesystem turns read-only.
    TSmallFilesystem filesystem(PathBytes(small), 0);
    // Mounting needs rights that an ordinary user often lacks, so the test is skipped there
    // instead of reported as failed.
    if (!filesystem.Mounted())
        GTEST_SKIP() << "this process may not mount a small tmpfs";
    const QString target = small + QStringLiteral("/sums.md5");
    MakeFile(QStringLiteral("small/sums.md5"), "earlier list\r\n");
    // Remounting keeps the files and changes just the flags. A read-only filesystem refuses writes
    // from root too, so no permission guard is needed here.
    ASSERT_EQ(::mount(nullptr, PathBytes(small).c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    // Covers both replacing an existing list and creating a new one. Each must give the same
    // message with its own path.
    for (const QString& path : {target, small + QStringLiteral("/new.md5")}) {
        errors_.clear();
        AnswerNextFileDialog({path});
        frmMainForm->cmdSaveMD5->click();
        EXPECT_EQ(errors_, std::vector<QString>{QStringLiteral("Cannot create file ") + path +
                                                QLatin1Char('.')});
    }
    EXPECT_EQ(ReadBytes(target), "earlier list\r\n");
    EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList{"sums.md5"});
    EXPECT_EQ(Memo(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *a.txt"));
    EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
}

// Written beside it and renamed, or in place over a list with a second name: either way
// the earlier list stays whole under every name, and the message says so.
TEST_F(CreateMD5Tab, SavingOntoAFullFilesystemGivesStreamWriteErrorAndKeepsTheFile) {
    // More than one block of list, so that it needs more room than the earlier list holds.
    QStringList files;
    // Ten names have 6 characters and ninety have 7, so the list takes 10 × 42 + 90 × 43 = 4290
    // bytes, just over one block of 4096.
    for (int k = 0; k < 100; ++k)
        files << MakeFile(QStringLiteral("f%1.txt").arg(k), std::to_string(k));
    Create(files);
    const QString small = Folder(QStringLiteral("small"));
    TSmallFilesystem filesystem(PathBytes(small), 0);
    if (!filesystem.Mounted())
        GTEST_SKIP() << "this process may not mount a small tmpfs";
    const QString target = small + QStringLiteral("/sums.md5");
    const QString copy = small + QStringLiteral("/copy.md5");
    for (const bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "with a second name" : "alone");
        errors_.clear();
        MakeFile(QStringLiteral("small/sums.md5"), "earlier list\r\n");
        if (secondName) {
            // A hard link gives the same file a second name. Renaming a new file over the target
            // would leave the copy with the old contents, so this case takes another way of
            // saving.
            ASSERT_EQ(::link(PathBytes(target).c_str(), PathBytes(copy).c_str()), 0);
        }
        // Fill every block that is left.
        {
            QFile filler(small + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // QFile buffers its writes, so each block is flushed to make the filesystem refuse it
            // when space runs out. The filler is closed at the end of the scope, before the save
            // starts.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        AnswerNextFileDialog({target});
        frmMainForm->cmdSaveMD5->click();
        EXPECT_EQ(errors_, std::vector<QString>{
                               QStringLiteral("Stream write error. The file was left as it was.")});
        EXPECT_EQ(ReadBytes(target), "earlier list\r\n");
        if (secondName) {
            EXPECT_EQ(ReadBytes(copy), "earlier list\r\n");
        }
        // No half-written file is left beside it.
        EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden),
                  secondName ? QStringList({"copy.md5", "filler", "sums.md5"})
                             : QStringList({"filler", "sums.md5"}));
        EXPECT_EQ(frmMainForm->mmoMD5List->document()->blockCount(), 100);
        EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
        // Frees the space so that the next pass can write its earlier list again. The copy does
        // not exist on the first pass, where remove() merely returns false.
        QFile::remove(small + QStringLiteral("/filler"));
        QFile::remove(copy);
    }
}
