// Files dropped on the tabs do what picking them in the tab's dialog does, and drops
// are refused while a task runs or when the dialog could not have picked them.
#include "file_limits.h"
#include "known_sums.h"
#include "program_fixture.h"

#include "tasks/busy_state.h"

#include "gui/widgets/uniform_list_view.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// MD5 of the three bytes "abc".

struct TDropOutcome {
    // Stays false unless the enter event was accepted. Drop sends both events whatever the first
    // answer was, so a test can check each answer by itself.
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drags the URLs over a widget and drops them, as the window system delivers a drag
// from the file manager.
TDropOutcome Drop(QWidget* target, const QList<QUrl>& urls,
                  Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
                  Qt::DropAction proposed = Qt::MoveAction) {
    // The data lives on this stack frame. Work that the target puts off until the event loop runs
    // again comes after Drop has returned, so by then it must hold its own copy of the paths.
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    TDropOutcome outcome;
    // The enter event has to come first, because Qt hands a drop on to the widget that accepted
    // the enter before it.
    QDragEnterEvent enter(at.toPoint(), possible, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(proposed);
    QApplication::sendEvent(target, &enter);
    outcome.enterAccepted = enter.isAccepted();
    QDropEvent drop(at, possible, &data, Qt::LeftButton, Qt::NoModifier);
    // The proposed action is set on both events, so the target starts from it. With the default of
    // MoveAction, a CopyAction read back afterwards can only come from the program's own choice.
    drop.setDropAction(proposed);
    QApplication::sendEvent(target, &drop);
    outcome.dropAccepted = drop.isAccepted();
    outcome.action = drop.dropAction();
    return outcome;
}

// Drops and lets the drop's work run.
TDropOutcome DropAndRun(QWidget* target, const QList<QUrl>& urls,
                        Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction |
                                                   Qt::LinkAction) {
    // Drop only shows whether the drop was taken. The work itself waits in the event queue, and
    // processEvents is what runs it before the caller looks at the window.
    const TDropOutcome outcome = Drop(target, urls, possible);
    QApplication::processEvents();
    return outcome;
}

// Goes through QString, so it suits names that are valid text. Names with bytes outside UTF-8
// would lose them here and are sent with FileUri and DropUriList instead.
QList<QUrl> Urls(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// Rows of the second tab's result list (none before its first verification).
namespace fs = std::filesystem;

void WriteTreeFile(const fs::path& path, const std::string& bytes) {
    // Makes every missing folder above the file, so a test can name a deep path without preparing
    // it, and folders that exist already are left as they are.
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are there for whoever opens the file next.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& path) {
    // A file that cannot be opened gives an empty string and no error, so callers notice it
    // through what they expect to find in the bytes.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Gives a path as the window shows it. Bytes that are not valid UTF-8 turn into replacement
// characters, so the result is for comparing with shown text and not for opening files.
QString Decoded(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

int ListedRows() {
    const QAbstractItemModel* rows = frmMainForm->lvMD5Contents->model();
    // A view without a model counts as 0 rows, so a test can expect 0 after a refused drop even
    // though no verification has run.
    return rows == nullptr ? 0 : rows->rowCount();
}

class FileDrops : public TProgramFixture {
protected:
    void SetUp() override {
        TProgramFixture::SetUp();
        ShowMainWindow();
    }
    // mkpath also succeeds when the folder exists, so this may be called more than once. Tests
    // make the folder current before a drop, so that a change of the current folder can be seen.
    QString InOtherFolder() {
        EXPECT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("other")));
        return folder_.filePath(QStringLiteral("other"));
    }
};

} // namespace

TEST_F(FileDrops, AFileDroppedOnEitherBoxOfTheFirstTabFillsItAsPickingItWould) {
    const QString first = MakeFile(QStringLiteral("first.bin"), "abc");
    const QString second = MakeFile(QStringLiteral("second.bin"), "abc");
    // Starting elsewhere matters: the check below that folder_ is current would hold without any
    // drop if the test began there.
    QDir::setCurrent(InOtherFolder());

    for (auto [box, file] :
         {std::pair{frmMainForm->txtFileNm, first}, std::pair{frmMainForm->txtSource, second}}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const TDropOutcome outcome = DropAndRun(box, Urls({file}));
        EXPECT_TRUE(outcome.enterAccepted);
        EXPECT_TRUE(outcome.dropAccepted);
        EXPECT_EQ(box->text(), file);
        // The cursor stands after the last character, which keeps the file's name in view when the
        // path is longer than the box.
        EXPECT_EQ(box->cursorPosition(), file.size());
        EXPECT_FALSE(box->hasSelectedText());
        // Like a confirmed choice in the dialog: its folder is current and the dialog
        // offers it next time.
        EXPECT_EQ(QDir::currentPath(), folder_.path());
        EXPECT_EQ(frmMainForm->OpenDialog1->FileName, file);
        // Moves away again, so the second box has to change the current folder itself and cannot
        // pass on what the first one did.
        QDir::setCurrent(folder_.filePath(QStringLiteral("other")));
    }
    EXPECT_TRUE(frmMainForm->cmdCompare->isEnabled());
    // Both files hold "abc", so equal sums also show that each box led to a file that could be
    // read.
    frmMainForm->cmdCompare->click();
    EXPECT_EQ(frmMainForm->lblResult->text(), QStringLiteral("The MD5 sums are the same!"));
    EXPECT_TRUE(fileDialogRequests_.empty());
}

// After a move the source of the drag may delete its file, so the target must answer with another
// action. Three offers are tried: with all actions possible it picks copy, with move and link it
// picks link, and with move alone it refuses.
TEST_F(FileDrops, TheDropNeverAsksTheFileManagerToMoveTheFile) {
    const QString file = MakeFile(QStringLiteral("kept.bin"), "abc");
    TDropOutcome outcome = DropAndRun(frmMainForm->txtFileNm, Urls({file}));
    EXPECT_EQ(outcome.action, Qt::CopyAction);

    outcome = DropAndRun(frmMainForm->txtSource, Urls({file}), Qt::MoveAction | Qt::LinkAction);
    EXPECT_TRUE(outcome.dropAccepted);
    EXPECT_EQ(outcome.action, Qt::LinkAction);

    // The drop before this one filled the box. Without clearing it, the check for an empty text
    // could not show that the refused drop changed nothing.
    frmMainForm->txtSource->clear();
    outcome = DropAndRun(frmMainForm->txtSource, Urls({file}), Qt::MoveAction);
    EXPECT_FALSE(outcome.enterAccepted);
    EXPECT_FALSE(outcome.dropAccepted);
    EXPECT_EQ(frmMainForm->txtSource->text(), QString());
}

TEST_F(FileDrops, WhatTheFirstTabsDialogCouldNotPickIsRefused) {
    const QString one = MakeFile(QStringLiteral("one.bin"), "abc");
    const QString two = MakeFile(QStringLiteral("two.bin"), "abc");
    const QString folder = InOtherFolder();
    // Each row breaks one condition: exactly one address, a local one, naming an existing file
    // that is no folder. The row with a file and a folder shows that one good entry does not
    // rescue the rest.
    const struct {
        const char* what;
        QList<QUrl> urls;
    } kRefused[] = {
        {"two files", Urls({one, two})},
        {"a folder", Urls({folder})},
        {"a file that is gone", Urls({folder_.filePath(QStringLiteral("gone.bin"))})},
        {"a web address", {QUrl(QStringLiteral("https://www.example.com/one.bin"))}},
        {"a file and a folder", Urls({one, folder})},
        {"no address at all", {}},
    };
    for (const auto& refused : kRefused) {
        SCOPED_TRACE(refused.what);
        for (QLineEdit* box : {frmMainForm->txtFileNm, frmMainForm->txtSource}) {
            const TDropOutcome outcome = DropAndRun(box, refused.urls);
            EXPECT_FALSE(outcome.enterAccepted);
            EXPECT_FALSE(outcome.dropAccepted);
            EXPECT_EQ(box->text(), QString());
        }
    }
    // The dialog's remembered name must stay empty as well, or the next dialog would offer a file
    // whose drop was refused.
    EXPECT_EQ(frmMainForm->OpenDialog1->FileName, QString());
}

// The list gives the sum of "abc" for both names, but wrong.bin holds "abd", so one of the two
// entries fails. The capitals in LIST.MD5 show that the ending is matched whatever its case.
TEST_F(FileDrops, AnMD5FileDroppedOnTheSecondTabIsVerifiedBesideItsFiles) {
    MakeFile(QStringLiteral("data.bin"), "abc");
    MakeFile(QStringLiteral("wrong.bin"), "abd");
    const QString list =
        MakeFile(QStringLiteral("LIST.MD5"),
                 std::string(kAbcSum) + " *data.bin\r\n" + kAbcSum + " *wrong.bin\r\n");
    // The list holds bare names and the current folder is now another one, so the files are found
    // only if the list's own folder is used.
    QDir::setCurrent(InOtherFolder());
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);

    // The drop goes to the viewport, the child widget that covers the list's contents and is what
    // lies under the mouse there.
    const TDropOutcome outcome = DropAndRun(frmMainForm->lvMD5Contents->viewport(), Urls({list}));
    EXPECT_TRUE(outcome.enterAccepted);
    EXPECT_TRUE(outcome.dropAccepted);
    EXPECT_EQ(QDir::currentPath(), folder_.path());
    EXPECT_EQ(ListedRows(), 2);
    EXPECT_EQ(frmMainForm->lblCmpMD5->text(), QStringLiteral("2 files compared: 1 failed"));
    EXPECT_TRUE(frmMainForm->PageControl1->isEnabled());
    EXPECT_TRUE(errors_.empty());
}

// Two separate reasons to refuse: notes.txt holds a valid line, but its name is not that of a
// list, and one.md5 with two.md5 have good names but are two.
TEST_F(FileDrops, TheSecondTabTakesOneMD5FileOnly) {
    const QString text = MakeFile(QStringLiteral("notes.txt"), std::string(kAbcSum) + " *x\r\n");
    const QString one = MakeFile(QStringLiteral("one.md5"), "");
    const QString two = MakeFile(QStringLiteral("two.md5"), "");
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    for (const QStringList& files : {QStringList{text}, QStringList{one, two}}) {
        SCOPED_TRACE(files.join(QLatin1Char(' ')).toStdString());
        const TDropOutcome outcome = DropAndRun(frmMainForm->tsCmpMD5, Urls(files));
        EXPECT_FALSE(outcome.enterAccepted);
        EXPECT_FALSE(outcome.dropAccepted);
    }
    EXPECT_EQ(frmMainForm->lblCmpMD5->text(), QString());
    EXPECT_EQ(ListedRows(), 0);
}

TEST_F(FileDrops, TheSecondTabTakesListsByTheirUsualNames) {
    MakeFile(QStringLiteral("data.bin"), "abc");
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    // Case does not matter, but the whole name or its last ending does: "MD5SUM.TXT" is taken
    // while "md5sum" is not, and "sums.md5.txt" fails because its last ending is ".txt".
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"MD5SUMS", true},
        {"md5sums", true},
        {"md5sums.txt", true},
        {"MD5SUM.TXT", true},
        {"release.md5sum", true},
        {"release.MD5SUMS", true},
        {"release.md5", true},
        {"md5sum", false},
        {"xMD5SUMS", false},
        {"sums.md5.txt", false},
        {"md5sums.txt.bak", false},
        // Lists of the other sums, by their usual names too.
        {"SHA256SUMS", true},
        {"x.sha1", true},
        {"x.SHA512", true},
        {"B2SUMS", true},
        {"CHECKSUMS", true},
        {"sha256", false},
        {"CHECKSUMS.bak", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // b2sum's lists hold BLAKE2b sums when untagged; an MD5 sum there is tagged.
        const std::string line = std::string(c.name) == "B2SUMS"
                                     ? "MD5 (data.bin) = " + std::string(kAbcSum) + "\n"
                                     : std::string(kAbcSum) + "  data.bin\n";
        const QString list = MakeFile(QString::fromUtf8(c.name), line);
        // Cleared for each case, as a refused drop leaves the label alone and the result of the
        // case before would still stand there.
        frmMainForm->lblCmpMD5->clear();
        const TDropOutcome outcome =
            DropAndRun(frmMainForm->lvMD5Contents->viewport(), Urls({list}));
        EXPECT_EQ(outcome.dropAccepted, c.taken);
        // Names such as x.sha1 also hold an MD5 line here and are expected to verify, so the name
        // decides whether a list is taken and does not fix the kind of sum for these.
        EXPECT_EQ(frmMainForm->lblCmpMD5->text(),
                  c.taken ? QStringLiteral("1 file compared: 0 failed") : QString());
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(FileDrops, FilesDroppedOnTheThirdTabAreListedInTheOrderDropped) {
    const QString c = MakeFile(QStringLiteral("c.bin"), "abc");
    const QString a = MakeFile(QStringLiteral("a.bin"), "abd");
    const QString b = MakeFile(QStringLiteral("b.bin"), "");
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);

    const TDropOutcome outcome = DropAndRun(frmMainForm->mmoMD5List->viewport(), Urls({c, a, b}));
    EXPECT_TRUE(outcome.enterAccepted);
    EXPECT_TRUE(outcome.dropAccepted);
    EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(),
              QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *c.bin\n"
                             "4911e516e5aa21d327512e0c8b197616 *a.bin\n"
                             "d41d8cd98f00b204e9800998ecf8427e *b.bin"));
    EXPECT_EQ(frmMainForm->lblCreateMD5->text(), QStringLiteral("3 files added"));
    EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
    EXPECT_EQ(frmMainForm->OpenDialog1->Files, QStringList({c, a, b}));
    EXPECT_EQ(QDir::currentPath(), folder_.path());
}

TEST_F(FileDrops, DropsAreRefusedWhileATaskRuns) {
    const QString file = MakeFile(QStringLiteral("data.bin"), "abc");
    const QString list =
        MakeFile(QStringLiteral("list.md5"), std::string(kAbcSum) + " *data.bin\r\n");
    {
        // The guard makes the program busy until the end of the block. The checks after it find
        // nothing changed, which also shows that no refused drop was kept for later.
        TBusyGuard busy(TTaskPage::CompareSingle);
        EnterBusyState(TTaskPage::CompareSingle);
        // Each target is paired with a file it takes when idle, so the running task is the one
        // reason left for a refusal.
        const std::pair<QWidget*, QString> kTargets[] = {
            {frmMainForm->txtFileNm, file},
            {frmMainForm->txtSource, file},
            {frmMainForm->tsCmpMD5, list},
            {frmMainForm->tsCreateMD5, file},
        };
        for (const auto& [target, dropped] : kTargets) {
            SCOPED_TRACE(target->objectName().toStdString());
            const TDropOutcome outcome = DropAndRun(target, Urls({dropped}));
            EXPECT_FALSE(outcome.enterAccepted);
            EXPECT_FALSE(outcome.dropAccepted);
        }
    }
    EXPECT_EQ(frmMainForm->txtFileNm->text(), QString());
    EXPECT_EQ(frmMainForm->txtSource->text(), QString());
    EXPECT_EQ(ListedRows(), 0);
    EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(), QString());
    EXPECT_EQ(frmMainForm->OpenDialog1->FileName, QString());

    // A task that starts after a drop was taken, before its work ran, wins over it.
    EXPECT_TRUE(Drop(frmMainForm->txtFileNm, Urls({file})).dropAccepted);
    {
        TBusyGuard busy(TTaskPage::CompareSingle);
        EnterBusyState(TTaskPage::CompareSingle);
        // The drop was accepted while the program was idle, and its work is still queued. Running
        // the events inside the busy block makes that work meet the task that began in between.
        QApplication::processEvents();
    }
    // A second round with the task gone: if the work had only been put off, it would fill the box
    // now and the next check would fail.
    QApplication::processEvents();
    EXPECT_EQ(frmMainForm->txtFileNm->text(), QString());

    // Once the task has ended the same drop is taken.
    EXPECT_TRUE(DropAndRun(frmMainForm->txtFileNm, Urls({file})).dropAccepted);
    EXPECT_EQ(frmMainForm->txtFileNm->text(), file);
}

namespace {

// Drops raw text/uri-list bytes, as the file manager sends them, and lets the drop's
// work run.
bool DropUriList(QWidget* target, const QByteArray& uriList) {
    QMimeData data;
    // Setting the raw bytes skips QUrl on the sending side, so escapes such as %E9 reach the
    // program exactly as written here.
    data.setData(QStringLiteral("text/uri-list"), uriList);
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    // True only when both events were accepted. The queued work has run by then, so callers can
    // check the window straight away.
    return enter.isAccepted() && drop.isAccepted();
}

QByteArray FileUri(const std::string& path) {
    return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
}

// Unlike WriteTreeFile this makes no folders, so the one that is to hold the file must exist
// already.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

// A name holding the byte 0xE9 alone (Latin-1 "é") is no UTF-8: the address carries it as
// %E9, and the file it names is the one taken, on every tab.
TEST_F(FileDrops, NamesThatAreNotUtf8ArriveByteForByteOnEveryTab) {
    // A hex escape takes in all the hex digits that follow it. The names here have a dot or the
    // end of the string after \xe9; a letter from a to f there would change the byte.
    const std::string folder = PathBytes(folder_.path()) + "/d\xe9";
    // The folder is made from raw bytes, as a name that went through QString would not keep 0xE9.
    // The test stops if this fails, since all files below lie in this folder.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string file = folder + "/caf\xe9.bin";
    const std::string list = folder + "/list\xe9.md5";
    WriteBytes(file, "abc");
    WriteBytes(list, std::string(kAbcSum) + " *caf\xe9.bin\r\n");
    const QString shownFile = QFile::decodeName(QByteArray::fromStdString(file));

    for (QLineEdit* box : {frmMainForm->txtFileNm, frmMainForm->txtSource}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Put back for each box, so that the folder read below was made current by this very drop.
        QDir::setCurrent(folder_.path());
        EXPECT_TRUE(DropUriList(box, FileUri(file)));
        EXPECT_EQ(box->text(), shownFile); // shown with a replacement character
        char current[4096];
        // Asked of the system and not of QDir, whose QString would hide which byte the folder's
        // name really has.
        ASSERT_NE(::getcwd(current, sizeof current), nullptr);
        EXPECT_EQ(std::string(current), folder);
    }
    EXPECT_TRUE(frmMainForm->cmdCompare->isEnabled());
    // The text in the boxes no longer holds the true name, so the comparison can work only if the
    // program keeps the original bytes apart from what it shows.
    frmMainForm->cmdCompare->click();
    EXPECT_EQ(frmMainForm->lblResult->text(), QStringLiteral("The MD5 sums are the same!"));

    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    EXPECT_TRUE(DropUriList(frmMainForm->tsCmpMD5, FileUri(list)));
    EXPECT_EQ(frmMainForm->lblCmpMD5->text(), QStringLiteral("1 file compared: 0 failed"));

    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);
    EXPECT_TRUE(DropUriList(frmMainForm->tsCreateMD5, FileUri(file)));
    EXPECT_EQ(frmMainForm->lblCreateMD5->text(), QStringLiteral("1 file added"));
    EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(),
              QString::fromLatin1(kAbcSum) + QStringLiteral(" *caf\uFFFD.bin"));
    // The text after the check is evaluated only when the check fails, so front() is not reached
    // while the list is empty.
    EXPECT_TRUE(errors_.empty()) << errors_.front().toStdString();
}

// Folders on the third tab: every file beneath, named from the folder holding the dropped
// one, so that the list saved there verifies from wherever the program runs.
class FolderDrops : public FileDrops {
protected:
    void SetUp() override {
        FileDrops::SetUp();
        // Only the paths are set here. The folders appear when a test writes its first file
        // beneath them.
        holder_ = fs::path(folder_.path().toStdString()) / "holder";
        photos_ = holder_ / "photos";
        frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);
    }
    // Drops the paths on the list box and lets the run end; true when the drop was taken.
    bool DropOnList(const std::vector<fs::path>& paths) {
        // The addresses are joined in the order given, which is the order the tests expect the
        // dropped items to have in the list.
        QByteArray uriList;
        for (const fs::path& path : paths)
            uriList += FileUri(path.string());
        return DropUriList(frmMainForm->mmoMD5List->viewport(), uriList);
    }
    QString Status() const { return frmMainForm->lblCreateMD5->text(); }

    fs::path holder_;
    fs::path photos_;
    std::error_code ec_;
};

TEST_F(FolderDrops, FoldersAndFilesDroppedTogetherGiveOneListThatVerifiesBesideItself) {
    WriteTreeFile(photos_ / "2024" / "a.jpg", "abc");
    WriteTreeFile(photos_ / "2024" / "b c.jpg", "b c");
    WriteTreeFile(photos_ / ".hidden", "");
    WriteTreeFile(photos_ / ".thumbs" / "x", "x");
    WriteTreeFile(photos_ / "a-b", "a-b");
    WriteTreeFile(photos_ / "\xff\xfe.raw", "raw");
    // An empty folder gives no line and is not counted as skipped either, so it appears nowhere in
    // the numbers below.
    fs::create_directories(photos_ / "empty");
    fs::create_symlink("a-b", photos_ / "link to a-b");
    // The link leads back to photos_, so a walk that followed it would pass through the same
    // folders again and again.
    fs::create_directory_symlink("..", photos_ / "2024" / "loop");
    // Opening a FIFO for reading waits for a writer, and there is none here: if the run opened it,
    // the test would hang.
    ASSERT_EQ(::mkfifo((photos_ / "fifo").c_str(), 0600), 0);
    WriteTreeFile(holder_ / "note.txt", "note");
    WriteTreeFile(holder_ / "docs" / "readme", "readme");

    // A folder's address may end in "/"; its name is the same.
    ASSERT_TRUE(DropOnList({photos_, holder_ / "note.txt", holder_ / "docs" / ""}));
    EXPECT_TRUE(errors_.empty());
    // Six files under photos, note.txt and docs/readme make 8. The two links and the FIFO make the
    // 3 skipped.
    EXPECT_EQ(Status(), QStringLiteral("8 files added (3 skipped)"));
    // Which were skipped and why, in the status line's tooltip and to screen readers.
    const QString skipped =
        QStringLiteral("Skipped, as links are not followed and only regular files are listed:\n") +
        Decoded(photos_ / "2024" / "loop") + QStringLiteral(": symbolic link\n") +
        Decoded(photos_ / "fifo") + QStringLiteral(": FIFO\n") + Decoded(photos_ / "link to a-b") +
        QStringLiteral(": symbolic link");
    EXPECT_EQ(frmMainForm->lblCreateMD5->toolTip(), skipped);
    EXPECT_EQ(frmMainForm->lblCreateMD5->accessibleDescription(), skipped);
    EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
    // Names in a folder come in byte order, and "." is below "2", so .hidden leads. Its sum is
    // that of an empty file.
    EXPECT_TRUE(frmMainForm->mmoMD5List->toPlainText().startsWith(
        QStringLiteral("d41d8cd98f00b204e9800998ecf8427e *photos/.hidden\n")));
    // Like a folder picked in a dialog: the folder holding it becomes current.
    EXPECT_EQ(QDir::currentPath(), Decoded(holder_));

    // Saved where the dialog starts, under the name it offers.
    AnswerNextFileDialog({Decoded(holder_ / "photos.md5")});
    frmMainForm->cmdSaveMD5->click();
    ASSERT_EQ(fileDialogRequests_.size(), 1u);
    EXPECT_EQ(fileDialogRequests_[0].initialDir, Decoded(holder_));
    EXPECT_EQ(fileDialogRequests_[0].fileName, QStringLiteral("photos.md5"));
    const std::string list = ReadBytes(holder_ / "photos.md5");
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        // A line starts with 32 hex digits, a blank and a star, 34 characters in all. For
        // docs/readme the line is 45 characters long, which leaves 45 - 34 = 11 for the name. The
        // 2 added next steps over the line break.
        names.push_back(list.substr(start + 34, end - start - 34));
        start = end + 2;
    }
    // Sorting applies within a dropped folder, with the byte 0xFF last. The dropped items
    // themselves keep their order, so note.txt stands before docs/readme.
    const std::vector<std::string> expected = {
        "photos/.hidden", "photos/.thumbs/x",    "photos/2024/a.jpg", "photos/2024/b c.jpg",
        "photos/a-b",     "photos/\xff\xfe.raw", "note.txt",          "docs/readme"};
    EXPECT_EQ(names, expected);
    EXPECT_NE(list.find(std::string(kAbcSum) + " *photos/2024/a.jpg\r\n"), std::string::npos);

    // With another folder current, the names starting with "photos/" can be found only from the
    // folder that holds the saved list.
    QDir::setCurrent(InOtherFolder());
    frmMainForm->CompareFromMD5File((holder_ / "photos.md5").string());
    EXPECT_EQ(frmMainForm->lblCmpMD5->text(), QStringLiteral("8 files compared: 0 failed"));
    EXPECT_TRUE(errors_.empty());

    // Once a name has been chosen it is offered again rather than the next folder's.
    ASSERT_TRUE(DropOnList({holder_ / "docs"}));
    EXPECT_EQ(Status(), QStringLiteral("1 file added"));
    AnswerNextFileDialog({});
    frmMainForm->cmdSaveMD5->click();
    ASSERT_EQ(fileDialogRequests_.size(), 2u);
    EXPECT_EQ(fileDialogRequests_[1].fileName, Decoded(holder_ / "photos.md5"));
}

// Without the tick the line would read photos/sub/a.jpg. With it, the folder holding the dropped
// one no longer matters and the name is the whole path.
TEST_F(FolderDrops, WithFullPathsTickedEveryLineNamesItsFullPath) {
    WriteTreeFile(photos_ / "sub" / "a.jpg", "abc");
    frmMainForm->chkIncPath->setChecked(true);
    ASSERT_TRUE(DropOnList({photos_}));
    EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(), QString::fromLatin1(kAbcSum) +
                                                          QStringLiteral(" *") +
                                                          Decoded(photos_ / "sub" / "a.jpg"));
    EXPECT_EQ(Status(), QStringLiteral("1 file added"));
}

TEST_F(FolderDrops, ANameThatCannotBeListedEndsTheRunKeepingTheLinesBefore) {
    WriteTreeFile(photos_ / "a", "abc");
    // In the order of the walk this name lies between a and z: the line for a must stay, and z
    // must not be reached.
    WriteTreeFile(photos_ / "b\nc", "beyond");
    WriteTreeFile(photos_ / "z", "after");
    ASSERT_TRUE(DropOnList({photos_}));
    ASSERT_EQ(errors_.size(), 1u);
    // The message shows the line break as <U+000A>, so the name stays on one line and the user can
    // see which character is at fault.
    EXPECT_EQ(errors_[0],
              QFile::decodeName(QByteArray::fromStdString(
                  "Cannot add file " + (photos_ / "b<U+000A>c").string() +
                  ": its name holds a line break or Ctrl-Z, which an MD5 file cannot hold.")));
    EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(),
              QString::fromLatin1(kAbcSum) + QStringLiteral(" *photos/a"));
    EXPECT_EQ(Status(), QStringLiteral("1 file added"));
    // A line is listed, yet saving stays off: after this kind of error the list is incomplete,
    // unlike a run that only passes over what cannot be read.
    EXPECT_FALSE(frmMainForm->cmdSaveMD5->isEnabled());
    EXPECT_TRUE(frmMainForm->PageControl1->isEnabled());
}

// A drop goes on past what cannot be read: good files beside a link that leads nowhere,
// a link that loops and a FIFO, and a folder holding a file and a folder that may not be
// read. The status counts what was left out; one report at the end names what could not
// be read, with the system's reason.
TEST_F(FolderDrops, ADropGoesOnPastWhatCannotBeRead) {
    WriteTreeFile(photos_ / "a", "abc");
    WriteTreeFile(photos_ / "locked" / "x", "x");
    WriteTreeFile(photos_ / "secret", "secret");
    WriteTreeFile(photos_ / "z", "abc");
    WriteTreeFile(holder_ / "good", "abc");
    fs::create_symlink("nowhere", holder_ / "dangling");
    // The link names itself, so following it ends in the system's "Too many levels" error instead
    // of a missing file.
    fs::create_symlink("loop", holder_ / "loop");
    ASSERT_EQ(::mkfifo((holder_ / "fifo").c_str(), 0600), 0);
    fs::permissions(photos_ / "locked", fs::perms::none);
    fs::permissions(photos_ / "secret", fs::perms::none);
    {
        // A process running as root can read files whatever their mode, so taking the permissions
        // away is not enough there to make the two entries unreadable.
        TObeyFilePermissions obey;
        ASSERT_TRUE(DropOnList(
            {holder_ / "good", holder_ / "dangling", holder_ / "loop", holder_ / "fifo", photos_}));
    }
    // A folder without permissions cannot be emptied, so this must come before photos_ is removed
    // below. The file secret needs no such step, as deleting a file depends on the rights of its
    // folder.
    fs::permissions(photos_ / "locked", fs::perms::owner_all);
    const QString sum = QString::fromLatin1(kAbcSum);
    EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(), sum + QStringLiteral(" *good\n") + sum +
                                                          QStringLiteral(" *photos/a\n") + sum +
                                                          QStringLiteral(" *photos/z"));
    // Added are good, photos/a and photos/z; skipped is the FIFO. The folder locked counts once,
    // as the file in it cannot be seen, and with secret and the two dropped links makes 4.
    EXPECT_EQ(Status(), QStringLiteral("3 files added (1 skipped, 4 could not be read)"));
    EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0],
              QStringLiteral("4 files or folders could not be read:\n") +
                  Decoded(holder_ / "dangling") + QStringLiteral(": No such file or directory\n") +
                  Decoded(holder_ / "loop") +
                  QStringLiteral(": Too many levels of symbolic links\n") +
                  Decoded(photos_ / "locked") + QStringLiteral(": Permission denied\n") +
                  Decoded(photos_ / "secret") + QStringLiteral(": Permission denied."))
        << errors_[0].toStdString();

    // Of many, the first 20 are named, then how many more.
    fs::remove_all(photos_);
    // Numbers from 10 to 34 all have two digits, so the byte order of the names is also their
    // order by number.
    for (int k = 0; k < 25; ++k)
        fs::create_symlink("nowhere", holder_ / ("gone" + std::to_string(10 + k)));
    errors_.clear();
    ASSERT_TRUE(DropOnList({holder_}));
    // The same links that could not be read when dropped themselves are merely skipped when met
    // inside a folder: 25 new ones, dangling, loop and the FIFO make 28.
    EXPECT_EQ(Status(), QStringLiteral("1 file added (28 skipped)"));
    const QStringList skipped = frmMainForm->lblCreateMD5->toolTip().split(QLatin1Char('\n'));
    // A heading, 20 names and the closing line make 22. The closing line counts the rest, 28 - 20
    // = 8.
    ASSERT_EQ(skipped.size(), 22);
    EXPECT_EQ(skipped[1], Decoded(holder_ / "dangling") + QStringLiteral(": symbolic link"));
    EXPECT_EQ(skipped.back(), QStringLiteral("(and 8 more)"));
    EXPECT_TRUE(errors_.empty());
    std::vector<fs::path> gone;
    for (int k = 0; k < 25; ++k)
        gone.push_back(holder_ / ("gone" + std::to_string(10 + k)));
    // Dropped one by one, the links are followed, and each fails because its target does not
    // exist. That moves all 25 from the skipped to the unreadable and brings the report back.
    ASSERT_TRUE(DropOnList(gone));
    EXPECT_EQ(Status(), QStringLiteral("0 files added (25 could not be read)"))
        << Status().toStdString();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(errors_[0].startsWith(QStringLiteral("25 files or folders could not be read:\n") +
                                      Decoded(gone[0]) +
                                      QStringLiteral(": No such file or directory\n")));
    // Index 19 is the twentieth name and the last one shown, which leaves 25 - 20 = 5 for the
    // closing line.
    EXPECT_TRUE(errors_[0].endsWith(Decoded(gone[19]) +
                                    QStringLiteral(": No such file or directory\n(and 5 more)")));
}
