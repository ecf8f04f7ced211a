// The "Compare from MD5 File" tab: rows and status texts, the dialog, relative names,
// names that are not UTF-8, a FIFO in a list, and a missing list on the command line.
#include "program_fixture.h"

#include "windows/app_cursor.h"
#include "windows/image_list.h"

#include "windows/uniform_list_view.h"
#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The MD5 sum of the three bytes "abc". Listed against a file with other content, such as "abd",
// it makes the entry fail with "Different sum".
const std::string kAbcSum = "900150983cd24fb0d6963f7d28e17f72";
// The MD5 sum of no bytes at all, so an empty file matches it.
const std::string kEmptySum = "d41d8cd98f00b204e9800998ecf8427e";

// One row read back from the list. The defaulted comparison takes in all three fields, so a row
// with the right words but the wrong picture still fails a test.
struct TRowSeen {
    QString caption;
    bool ticked;
    QString words;
    bool operator==(const TRowSeen&) const = default;
};

// Lets GoogleTest print rows in a failure message; it has to stand in the namespace of TRowSeen to
// be found there.
std::ostream& operator<<(std::ostream& out, const TRowSeen& row) {
    return out << "{" << row.caption.toStdString() << ", " << (row.ticked ? "tick" : "cross")
               << ", " << row.words.toStdString() << "}";
}

// Runs comparisons through the real main window and reads the results back from its widgets, so
// the tests check what is shown and not what was computed.
class VerifyTab : public TProgramFixture {
protected:
    // Reads the rows from the list's model, in model order. A row counts as ticked only when its
    // picture equals image 1 of ImageList1 pixel for pixel; a cross, another picture or none gives
    // false. PicturesAreTheCrossAndTheTick pins down what image 1 looks like.
    std::vector<TRowSeen> Rows() const {
        std::vector<TRowSeen> rows;
        const QAbstractItemModel* model = frmMainForm->lvMD5Contents->model();
        const QImage tick = frmMainForm->ImageList1->Image(1).toImage();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QImage picture =
                model->data(index, Qt::DecorationRole).value<QPixmap>().toImage();
            // The words are taken from the tooltip alone below, so this check makes them stand for
            // the accessible description too.
            EXPECT_EQ(model->data(index, Qt::ToolTipRole),
                      model->data(index, Qt::AccessibleDescriptionRole));
            rows.push_back({model->data(index, Qt::DisplayRole).toString(), picture == tick,
                            model->data(index, Qt::ToolTipRole).toString()});
        }
        return rows;
    }
    QString Status() const { return frmMainForm->lblCmpMD5->text(); }
    // The state the window must return to after a run, failed or not. Call it after
    // ShowMainWindow: Qt reports a child of a hidden window as not visible, so the progress bar
    // check would pass without proving anything.
    void ExpectIdle() const {
        EXPECT_TRUE(frmMainForm->PageControl1->isEnabled());
        EXPECT_FALSE(frmMainForm->pbCmpMD5->isVisible());
        EXPECT_EQ(AppCursor(), TAppCursor::Default);
    }
    // Turns a Qt path into the bytes the file system uses, the form in which lists and names are
    // handed to the form here.
    std::string Bytes(const QString& path) const { return QFile::encodeName(path).toStdString(); }
};

} // namespace

TEST_F(VerifyTab, ListLooksAsSetUp) {
    ShowMainWindow();
    TUniformListView* list = frmMainForm->lvMD5Contents;
    EXPECT_EQ(list->model()->columnCount(), 1);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Filename"));
    EXPECT_EQ(list->header()->sectionSize(0), 356);
    EXPECT_FALSE(list->header()->sectionsClickable());
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_EQ(list->model()->rowCount(), 0);
}

// Compares both pictures with maps of one character a pixel: '.' is transparent, 'R' pure red, 'G'
// half-bright green. Image 0 must be the cross and image 1 the tick, the order that Rows relies
// on.
TEST_F(VerifyTab, PicturesAreTheCrossAndTheTick) {
    const char* const cross[16] = {
        "................", "................", ".RR.........RR..", ".RRRR......RR...",
        "..RRRR....RR....", "....RRR..R......", ".....RRRRR......", "......RRR.......",
        ".....RRRRR......", "....RRR..RR.....", "...RRR....RR....", "..RRR......R....",
        "..RRR.......R...", "...R............", ".............R..", "................"};
    const char* const tick[16] = {
        "................", "................", ".............GG.", "............GG..",
        "...........GG...", "..........GG....", ".........GG.....", "........GG......",
        ".GG.....GG......", ".GGG...GG.......", "..GGG..GG.......", "...GGGGG........",
        "....GGGG........", ".....GG.........", "................", "................"};
    for (int index = 0; index < 2; ++index) {
        const QImage image = frmMainForm->ImageList1->Image(index).toImage();
        // Stops the test on another size, since the loops below read 16 by 16 pixels.
        ASSERT_EQ(image.size(), QSize(16, 16));
        const char* const* map = index == 0 ? cross : tick;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const char c = map[y][x];
                // The colour of a fully transparent pixel is not seen, so only its alpha counts. A
                // drawn pixel must match in alpha as well, as these QColor values are opaque.
                if (c == '.')
                    EXPECT_EQ(pixel.alpha(), 0) << index << " " << x << "," << y;
                else
                    EXPECT_EQ(pixel, c == 'R' ? QColor(255, 0, 0) : QColor(0, 128, 0))
                        << index << " " << x << "," << y;
            }
    }
}

// One list with the line forms that matter: a comment and a blank line make no row, while the
// other seven lines each make one, in list order and with duplicates kept.
TEST_F(VerifyTab, RowsInListOrderAndTheCountOfFailures) {
    MakeFile("abc.txt", "abc");
    MakeFile("empty.txt", "");
    MakeFile("changed.txt", "abd");
    // The sum of empty.txt is in upper case and followed by two spaces instead of " *", and both
    // are accepted. Blanks after a name belong to it, so "abc.txt  " is another, missing file. The
    // last line has no line end and still counts.
    const QString list =
        MakeFile("list.md5", ";sums\r\n" + kAbcSum + " *abc.txt\r\n\r\n" +
                                 "D41D8CD98F00B204E9800998ECF8427E  empty.txt\r\n" + kAbcSum +
                                 " *changed.txt\r\n" + kAbcSum + " *missing.txt\r\n" + kAbcSum +
                                 " *abc.txt  \r\n" + kAbcSum + " *\r\n" + kAbcSum + " *abc.txt");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(Bytes(list));
    const std::vector<TRowSeen> expected = {
        {"abc.txt", true, "OK"},
        {"empty.txt", true, "OK"},
        {"changed.txt", false, "Different sum"},
        {"missing.txt", false, "File not found"},
        {"abc.txt  ", false, "File not found"},
        {"", false, "Cannot read"}, // the list's own folder
        {"abc.txt", true, "OK"},
    };
    EXPECT_EQ(Rows(), expected);
    // Of the seven, the changed file, the missing one, the name with trailing blanks and the empty
    // name fail, which makes 4; the three others match.
    EXPECT_EQ(Status(), QStringLiteral("7 files compared: 4 failed"));
    ExpectIdle();
    EXPECT_TRUE(errors_.empty());
}

// The count takes the singular for 1 and the plural for 0. A list without entries is a finished
// comparison with its own status, not an error.
TEST_F(VerifyTab, StatusTextsForOneAndNoEntries) {
    MakeFile("abc.txt", "abc");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(Bytes(MakeFile("one.md5", kAbcSum + " *abc.txt\r\n")));
    EXPECT_EQ(Status(), QStringLiteral("1 file compared: 0 failed"));
    frmMainForm->CompareFromMD5File(Bytes(MakeFile("none.md5", ";only\r\n  \r\n")));
    EXPECT_EQ(Status(), QStringLiteral("0 files compared: 0 failed"));
    // The row of the first list is gone: a new run clears the old rows even when it adds none.
    EXPECT_TRUE(Rows().empty());
    frmMainForm->CompareFromMD5File(Bytes(MakeFile("empty.md5", "")));
    EXPECT_EQ(Status(), QStringLiteral("0 files compared: 0 failed"));
    EXPECT_EQ(frmMainForm->GetFileTxt(2), QStringLiteral("2 files"));
}

// Bare line feeds end lines as well, and the empty line at the end adds no third entry.
TEST_F(VerifyTab, ListWithLineFeedEndsVerifies) {
    MakeFile("abc.txt", "abc");
    MakeFile("empty.txt", "");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(
        Bytes(MakeFile("unix.md5", kAbcSum + " *abc.txt\n" + kEmptySum + " *empty.txt\n\n")));
    const std::vector<TRowSeen> expected = {{"abc.txt", true, "OK"}, {"empty.txt", true, "OK"}};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 0 failed"));
}

TEST_F(VerifyTab, ShowsTheNewestStatusWhileOneBigFileIsHashed) {
    // A small entry, then at once a big one: the big one's status is newer than the last
    // refresh, and only the progress steps while it is hashed can bring it to the screen.
    MakeFile("abc.txt", "abc");
    // 48 MiB take long enough to hash for progress steps to occur. The file is listed with the sum
    // of "abc", so it is the one failure in the final status.
    MakeFile("big.bin", std::string(48 * 1024 * 1024, 'x'));
    const QString list = MakeFile("big.md5", kAbcSum + " *abc.txt\r\n" + kAbcSum + " *big.bin\r\n");
    ShowMainWindow();
    QStringList seen; // the status line at every progress step
    QTimer watcher;
    // The timer fires in this same thread, and only while CompareFromMD5File lets events be
    // processed. What it records is therefore the label's text at those moments, and no lock is
    // needed. Repeated texts are stored once.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.back() != Status())
            seen.push_back(Status());
    });
    watcher.start(1);
    frmMainForm->CompareFromMD5File(Bytes(list));
    EXPECT_TRUE(seen.contains(QStringLiteral("Comparing... 1 file completed")))
        << seen.join("|").toStdString();
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 1 failed"));
}

// Three entries cover a name beside the list, one in a subfolder and an absolute path. The current
// folder is an empty one, so looking names up from there would fail the first two.
TEST_F(VerifyTab, RelativeNamesAreFoundBesideTheListFromAnotherCurrentFolder) {
    MakeFile("abc.txt", "abc");
    QDir(folder_.path()).mkdir("sub");
    MakeFile("sub/empty.txt", "");
    const QString list =
        MakeFile("list.md5", kAbcSum + " *abc.txt\r\n" + kEmptySum + " *sub/empty.txt\r\n" +
                                 kAbcSum + " *" + Bytes(folder_.filePath("abc.txt")) + "\r\n");
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    // Set before the window is shown: showing it starts the comparison, as the test makes no call
    // to CompareFromMD5File.
    frmMainForm->SetCommandLineArgument(Bytes(list));
    ShowMainWindow();
    EXPECT_EQ(frmMainForm->PageControl1->currentIndex(), 1);
    EXPECT_EQ(Status(), QStringLiteral("3 files compared: 0 failed"));
    EXPECT_EQ(Rows()[2].caption, folder_.filePath("abc.txt")); // shown as listed
    // The run must leave the process's current folder alone. The canonical path is compared
    // because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QDir::currentPath(), QDir(elsewhere.path()).canonicalPath());
}

// The name holds a byte that is not valid UTF-8 and text that looks like markup. The file must be
// found by its exact bytes, and the caption must not be rendered as rich text.
TEST_F(VerifyTab, NameThatIsNotUtf8VerifiesAndShowsAsPlainText) {
    const std::string name = "<b>caf\xe9&amp;.txt";
    {
        // The file is made with fopen from the raw bytes, because a QString would not keep the
        // byte 0xE9.
        const std::string bytes = Bytes(folder_.path()) + "/" + name;
        FILE* file = std::fopen(bytes.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("abc", file);
        std::fclose(file);
    }
    const QString list = MakeFile("list.md5", kAbcSum + " *" + name + "\r\n");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(Bytes(list));
    const std::vector<TRowSeen> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].ticked);
    // The byte 0xE9 shows as the replacement character U+FFFD (EF BF BD in UTF-8), while "<b>" and
    // "&amp;" stay as typed.
    EXPECT_EQ(rows[0].caption, QString::fromUtf8("<b>caf\xef\xbf\xbd&amp;.txt"));
    ::unlink((Bytes(folder_.path()) + "/" + name).c_str()); // the folder's clean-up cannot name it
}

// Opening a FIFO without a writer can block for good, so the test also shows that the run does not
// hang. The FIFO is listed with the sum of no bytes: if it were read as an empty file, it would
// wrongly show as OK.
TEST_F(VerifyTab, FifoInTheListFailsAsItsEntryAndTheRestGoesOn) {
    MakeFile("abc.txt", "abc");
    ASSERT_EQ(::mkfifo(Bytes(folder_.filePath("pipe")).c_str(), 0600), 0);
    const QString list = MakeFile("list.md5", kEmptySum + " *pipe\r\n" + kAbcSum + " *abc.txt\r\n");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(Bytes(list));
    const std::vector<TRowSeen> expected = {{"pipe", false, "Cannot read"},
                                            {"abc.txt", true, "OK"}};
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 1 failed"));
}

// The page is switched to the tab although the list cannot be opened, and the status stays empty
// instead of counting 0 files.
TEST_F(VerifyTab, MissingListOnTheCommandLineIsReportedAndLeavesTheWindowIdle) {
    frmMainForm->SetCommandLineArgument(Bytes(folder_.filePath("missing.md5")));
    ShowMainWindow();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], QStringLiteral("File not found."));
    EXPECT_EQ(frmMainForm->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Status().isEmpty());
    ExpectIdle();

    // Still usable: the dialog runs a verification afterwards.
    MakeFile("abc.txt", "abc");
    // The answer must be set before the click, which returns only after the dialog and the
    // comparison are over.
    AnswerNextFileDialog({MakeFile("list.md5", kAbcSum + " *abc.txt\r\n")});
    frmMainForm->cmdBrowseMD5->click();
    EXPECT_EQ(Status(), QStringLiteral("1 file compared: 0 failed"));
    EXPECT_EQ(errors_.size(), 1u);
}

// A folder, a FIFO, a device or a socket picked as the list is refused before anything
// is read: /dev/zero would grow one endless line, a silent FIFO would hold the window.
TEST_F(VerifyTab, AListThatIsNoRegularFileIsRefusedWithTheWindowIdleAndStatusKept) {
    MakeFile("abc.txt", "abc");
    const QString list = MakeFile("list.md5", kAbcSum + " *abc.txt\r\n");
    const QString fifo = folder_.filePath("fifo.md5");
    ASSERT_EQ(::mkfifo(Bytes(fifo).c_str(), 0600), 0);
    ShowMainWindow();
    frmMainForm->PageControl1->setCurrentIndex(1);
    const struct {
        QString path;
        QString error;
    } cases[] = {
        {folder_.path(), "Cannot read " + folder_.path() + ": it is a folder."},
        {fifo, "Cannot read " + fifo + ": it is not a regular file."},
        {"/dev/zero", "Cannot read /dev/zero: it is not a regular file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A good list runs first in each case, so there is a row to be cleared and a status to be
        // kept.
        frmMainForm->CompareFromMD5File(Bytes(list));
        ASSERT_EQ(Rows().size(), 1u);
        // Forgets the error of the case before, so that exactly one is expected below.
        errors_.clear();
        AnswerNextFileDialog({c.path});
        frmMainForm->cmdBrowseMD5->click();
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], c.error);
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(Status(), QStringLiteral("1 file compared: 0 failed")); // no entry reached
        ExpectIdle();
    }
}

TEST_F(VerifyTab, DialogAsksForMD5FilesAndCancellingChangesNothing) {
    MakeFile("abc.txt", "abc");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(Bytes(MakeFile("one.md5", kAbcSum + " *abc.txt\r\n")));
    // Set to true beforehand to prove that the button itself asks for a single file, whatever was
    // left in the shared dialog.
    frmMainForm->OpenDialog1->MultiSelect = true;
    // An empty answer stands for a cancelled dialog; the row and status of the first run must
    // survive it.
    AnswerNextFileDialog({});
    frmMainForm->cmdBrowseMD5->click();
    ASSERT_EQ(fileDialogRequests_.size(), 1u);
    EXPECT_EQ(fileDialogRequests_[0].filter,
              QStringLiteral("MD5 Files (*.md5)|*.md5|All Files (*.*)|*.*"));
    EXPECT_FALSE(fileDialogRequests_[0].multiple);
    EXPECT_EQ(fileDialogRequests_[0].title, QStringLiteral("Select file to query"));
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Status(), QStringLiteral("1 file compared: 0 failed"));
}
