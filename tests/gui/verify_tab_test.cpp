// The "Compare from MD5 File" tab: rows and status texts, the dialog, relative names,
// names that are not UTF-8, a FIFO in a list, a missing list on the command line, and
// lists and listed files of bad input: odd bytes, markup, things that are no readable file.
#include "known_sums.h"
#include "verify_tab_fixture.h"

#include "file_limits.h"
#include "nettle_md5.h"

#include "gui/shell/app_cursor.h"
#include "gui/widgets/image_list.h"
#include "gui/widgets/link_label.h"

#include "gui/widgets/uniform_list_view.h"
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A row with its picture: the tick, or the cross.
struct TTickedRow {
    QString caption;
    bool ticked;
    QString words;
    bool operator==(const TTickedRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TTickedRow& row) {
    return out << "{" << row.caption.toStdString() << ", " << (row.ticked ? "tick" : "cross")
               << ", " << row.words.toStdString() << "}";
}

class VerifyTab : public TVerifyTabFixture {
protected:
    // The exit status of a command run in the test's folder.
    int StatusInFolder(const std::string& command) const {
        return std::system(
            ("cd '" + folder_.path().toStdString() + "' && " + command + " >/dev/null 2>&1")
                .c_str());
    }
    std::vector<TTickedRow> TickedRows() const {
        std::vector<TTickedRow> rows;
        const QAbstractItemModel* model = frmMainForm->lvMD5Contents->model();
        const QImage tick = frmMainForm->ImageList1->Image(1).toImage();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QImage picture =
                model->data(index, Qt::DecorationRole).value<QPixmap>().toImage();
            const QString words = model->data(index, Qt::AccessibleDescriptionRole).toString();
            EXPECT_TRUE(
                model->data(index, Qt::ToolTipRole).toString().endsWith(QLatin1Char('\n') + words));
            rows.push_back(
                {model->data(index, Qt::DisplayRole).toString(), picture == tick, words});
        }
        return rows;
    }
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
        ASSERT_EQ(image.size(), QSize(16, 16));
        const char* const* map = index == 0 ? cross : tick;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const char c = map[y][x];
                if (c == '.')
                    EXPECT_EQ(pixel.alpha(), 0) << index << " " << x << "," << y;
                else
                    EXPECT_EQ(pixel, c == 'R' ? QColor(255, 0, 0) : QColor(0, 128, 0))
                        << index << " " << x << "," << y;
            }
    }
}

TEST_F(VerifyTab, RowsInListOrderAndTheCountOfFailures) {
    MakeFile("abc.txt", "abc");
    MakeFile("empty.txt", "");
    MakeFile("changed.txt", "abd");
    const QString list =
        MakeFile("list.md5", ";sums\r\n" + kAbcSum + " *abc.txt\r\n\r\n" +
                                 "D41D8CD98F00B204E9800998ECF8427E  empty.txt\r\n" + kAbcSum +
                                 " *changed.txt\r\n" + kAbcSum + " *missing.txt\r\n" + kAbcSum +
                                 " *abc.txt  \r\n" + kAbcSum + " *\r\n" + kAbcSum + " *abc.txt");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(PathBytes(list));
    const std::vector<TTickedRow> expected = {
        {"abc.txt", true, "OK"},
        {"empty.txt", true, "OK"},
        {"changed.txt", false, "Different sum"},
        {"missing.txt", false, "File not found"},
        {"abc.txt  ", false, "File not found"},
        {"", false, "Cannot read"}, // the list's own folder
        {"abc.txt", true, "OK"},
    };
    EXPECT_EQ(TickedRows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("7 files compared: 4 failed"));
    ExpectIdle(frmMainForm->pbCmpMD5);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(VerifyTab, StatusTextsForOneAndNoEntries) {
    MakeFile("abc.txt", "abc");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(PathBytes(MakeFile("one.md5", kAbcSum + " *abc.txt\r\n")));
    EXPECT_EQ(Status(), QStringLiteral("1 file compared: 0 failed"));
    frmMainForm->CompareFromMD5File(PathBytes(MakeFile("none.md5", ";only\r\n  \r\n")));
    EXPECT_EQ(Status(), QStringLiteral("0 files compared: 0 failed"));
    EXPECT_TRUE(TickedRows().empty());
    frmMainForm->CompareFromMD5File(PathBytes(MakeFile("empty.md5", "")));
    EXPECT_EQ(Status(), QStringLiteral("0 files compared: 0 failed"));
    EXPECT_EQ(frmMainForm->GetFileTxt(2), QStringLiteral("2 files"));
}

TEST_F(VerifyTab, ListWithLineFeedEndsVerifies) {
    MakeFile("abc.txt", "abc");
    MakeFile("empty.txt", "");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(
        PathBytes(MakeFile("unix.md5", kAbcSum + " *abc.txt\n" + kEmptySum + " *empty.txt\n\n")));
    const std::vector<TTickedRow> expected = {{"abc.txt", true, "OK"}, {"empty.txt", true, "OK"}};
    EXPECT_EQ(TickedRows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 0 failed"));
}

TEST_F(VerifyTab, ShowsTheNewestStatusWhileOneBigFileIsHashed) {
    // A small entry, then at once a big one: the status after the small one is newer than
    // the last refresh, and must reach the screen before the end. The files are hashed
    // ahead on other threads, so the big one may be done by then: every look at the clock
    // finds an interval passed, so that the test does not hang on the machine's speed.
    TFakeClock clock(TEventRhythm::kIntervalMs);
    MakeFile("abc.txt", "abc");
    MakeFile("big.bin", std::string(48 * 1024 * 1024, 'x'));
    const QString list = MakeFile("big.md5", kAbcSum + " *abc.txt\r\n" + kAbcSum + " *big.bin\r\n");
    ShowMainWindow();
    QStringList seen; // the status line at every progress step
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.back() != Status())
            seen.push_back(Status());
    });
    watcher.start(1);
    frmMainForm->CompareFromMD5File(PathBytes(list));
    EXPECT_TRUE(seen.contains(QStringLiteral("Comparing... 1 file completed")))
        << seen.join("|").toStdString();
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 1 failed"));
}

TEST_F(VerifyTab, RelativeNamesAreFoundBesideTheListFromAnotherCurrentFolder) {
    MakeFile("abc.txt", "abc");
    QDir(folder_.path()).mkdir("sub");
    MakeFile("sub/empty.txt", "");
    const QString list =
        MakeFile("list.md5", kAbcSum + " *abc.txt\r\n" + kEmptySum + " *sub/empty.txt\r\n" +
                                 kAbcSum + " *" + PathBytes(folder_.filePath("abc.txt")) + "\r\n");
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    frmMainForm->SetStart({TWindowStart::TTask::VerifyList, {PathBytes(list)}});
    ShowMainWindow();
    EXPECT_EQ(frmMainForm->PageControl1->currentIndex(), 1);
    EXPECT_EQ(Status(), QStringLiteral("3 files compared: 0 failed"));
    EXPECT_EQ(TickedRows()[2].caption, folder_.filePath("abc.txt")); // shown as listed
    EXPECT_EQ(QDir::currentPath(), QDir(elsewhere.path()).canonicalPath());
}

TEST_F(VerifyTab, NameThatIsNotUtf8VerifiesAndShowsAsPlainText) {
    const std::string name = "<b>caf\xe9&amp;.txt";
    {
        const std::string bytes = PathBytes(folder_.path()) + "/" + name;
        FILE* file = std::fopen(bytes.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("abc", file);
        std::fclose(file);
    }
    const QString list = MakeFile("list.md5", kAbcSum + " *" + name + "\r\n");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(PathBytes(list));
    const std::vector<TTickedRow> rows = TickedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].ticked);
    EXPECT_EQ(rows[0].caption, QString::fromUtf8("<b>caf\xef\xbf\xbd&amp;.txt"));
}

TEST_F(VerifyTab, FifoInTheListFailsAsItsEntryAndTheRestGoesOn) {
    MakeFile("abc.txt", "abc");
    ASSERT_EQ(::mkfifo(PathBytes(folder_.filePath("pipe")).c_str(), 0600), 0);
    const QString list = MakeFile("list.md5", kEmptySum + " *pipe\r\n" + kAbcSum + " *abc.txt\r\n");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(PathBytes(list));
    const std::vector<TTickedRow> expected = {{"pipe", false, "Cannot read"},
                                              {"abc.txt", true, "OK"}};
    EXPECT_EQ(TickedRows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("2 files compared: 1 failed"));
}

TEST_F(VerifyTab, MissingListOnTheCommandLineIsReportedAndLeavesTheWindowIdle) {
    frmMainForm->SetStart(
        {TWindowStart::TTask::VerifyList, {PathBytes(folder_.filePath("missing.md5"))}});
    ShowMainWindow();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], QStringLiteral("File not found."));
    EXPECT_EQ(frmMainForm->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(TickedRows().empty());
    EXPECT_TRUE(Status().isEmpty());
    ExpectIdle(frmMainForm->pbCmpMD5);

    // Still usable: the dialog runs a verification afterwards.
    MakeFile("abc.txt", "abc");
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
    ASSERT_EQ(::mkfifo(PathBytes(fifo).c_str(), 0600), 0);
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
        frmMainForm->CompareFromMD5File(PathBytes(list));
        ASSERT_EQ(TickedRows().size(), 1u);
        errors_.clear();
        AnswerNextFileDialog({c.path});
        frmMainForm->cmdBrowseMD5->click();
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], c.error);
        EXPECT_TRUE(TickedRows().empty());
        EXPECT_EQ(Status(), QStringLiteral("1 file compared: 0 failed")); // no entry reached
        ExpectIdle(frmMainForm->pbCmpMD5);
    }
}

TEST_F(VerifyTab, DialogAsksForMD5FilesAndCancellingChangesNothing) {
    MakeFile("abc.txt", "abc");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(PathBytes(MakeFile("one.md5", kAbcSum + " *abc.txt\r\n")));
    frmMainForm->OpenDialog1->MultiSelect = true;
    AnswerNextFileDialog({});
    frmMainForm->cmdBrowseMD5->click();
    ASSERT_EQ(fileDialogRequests_.size(), 1u);
    EXPECT_EQ(fileDialogRequests_[0].filter,
              QStringLiteral("MD5 Files (*.md5)|*.md5|Checksum lists|*.md5;*.sha1;*.sha256;"
                             "*.sha512;*.sha224;*.sha384;*.b2;*.sfv;MD5SUMS;SHA1SUMS;SHA256SUMS;"
                             "SHA512SUMS;B2SUMS;CHECKSUM;CHECKSUMS|All Files (*.*)|*.*"));
    EXPECT_FALSE(fileDialogRequests_[0].multiple);
    EXPECT_EQ(fileDialogRequests_[0].title, QStringLiteral("Select file to query"));
    EXPECT_EQ(TickedRows().size(), 1u);
    EXPECT_EQ(Status(), QStringLiteral("1 file compared: 0 failed"));
}

TEST_F(VerifyTab, ListFilesOfOddBytesAreReadToTheirEnd) {
    MakeFile("abc.txt", "abc");
    MakeFile("empty.txt", "");
    const std::string abc = kAbcSum + " *abc.txt";
    std::string hundredThousand;
    for (int line = 0; line < 100'000; ++line)
        hundredThousand += kEmptySum + " *empty.txt\r\n";
    const QString ok = QStringLiteral("OK");
    const struct {
        const char* what;
        std::string list;
        std::vector<TRowSeen> rows; // empty with a count: only the count is checked
        int count;
        QString status;
    } cases[] = {
        {"NUL in a name",
         abc + std::string("\0x", 2) + "\r\n" + abc + "\r\n",
         {{"abc.txt<U+0000>x", "File not found"}, {"abc.txt", ok}},
         2,
         "2 files compared: 1 failed"},
        {"NUL in a sum",
         std::string("\0", 1) + abc.substr(1) + "\r\n",
         {{"abc.txt", "Not an MD5 line"}},
         1,
         "1 file compared: 1 failed"},
        {"NULs only", std::string(1000, '\0'), {}, 0, "0 files compared: 0 failed"},
        {"a line of 1 MiB without line end",
         abc + std::string(1024 * 1024, 'x'),
         {},
         1,
         "1 file compared: 1 failed"},
        {"100,000 lines", hundredThousand, {}, 100'000, "100000 files compared: 0 failed"},
        {"only CRs", std::string(100'000, '\r'), {}, 0, "0 files compared: 0 failed"},
        {"a byte-order mark at the start",
         "\xEF\xBB\xBF" + abc + "\r\n",
         {{"abc.txt", ok}},
         1,
         "1 file compared: 0 failed"},
        {"a byte-order mark after the start is part of its line",
         abc + "\r\n\xEF\xBB\xBF" + abc + "\r\n",
         {{"abc.txt", ok}, {"2 *abc.txt", "Not an MD5 line"}},
         2,
         "2 files compared: 1 failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Verify(c.list);
        ExpectIdle(frmMainForm->pbCmpMD5);
        EXPECT_TRUE(errors_.empty());
        EXPECT_EQ(static_cast<int>(Rows().size()), c.count);
        if (!c.rows.empty()) {
            EXPECT_EQ(Rows(), c.rows);
        }
        EXPECT_EQ(Status(), c.status);
    }
}

TEST_F(VerifyTab, MarkupIsShownAsTextAndControlCharactersByTheirCodes) {
    const struct {
        std::string name;
        QString shown;
    } cases[] = {
        {"<b>bold <i>italic &amp; <img src=\"x.png\"> <a href=\"x.html\">link.txt",
         "<b>bold <i>italic &amp; <img src=\"x.png\"> <a href=\"x.html\">link.txt"},
        {"bell\a escape\x1b[31m red\x7f.txt", "bell<U+0007> escape<U+001B>[31m red<U+007F>.txt"},
        {"tab\tand\x01\x02\x03.txt", "tab<U+0009>and<U+0001><U+0002><U+0003>.txt"},
    };
    std::string list;
    std::vector<TRowSeen> expected;
    for (const auto& c : cases) {
        MakeFile(QString::fromUtf8(c.name), "abc");
        list += kAbcSum + " *" + c.name + "\r\n";
        expected.push_back({c.shown, QStringLiteral("OK")});
    }
    Verify(list);
    ExpectIdle(frmMainForm->pbCmpMD5);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("3 files compared: 0 failed"));
}

TEST_F(VerifyTab, ListedThingsThatAreNoReadableFileFailWithoutWaiting) {
    MakeFile("abc.txt", "abc");
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(Path("missing").c_str(), Path("dangling").c_str()), 0);
    ASSERT_EQ(::symlink(Path("loop-b").c_str(), Path("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink(Path("loop-a").c_str(), Path("loop-b").c_str()), 0);
    const struct {
        const char* name;
        const char* words;
    } cases[] = {
        {"missing", "File not found"}, {"folder", "Cannot read"},
        {"fifo", "Cannot read"},       {"/dev/zero", "Cannot read"},
        {"/dev/null", "Cannot read"},  {"dangling", "File not found"},
        {"loop-a", "File not found"},  {"abc.txt", "OK"},
    };
    std::string list;
    std::vector<TRowSeen> expected;
    for (const auto& c : cases) {
        list += kAbcSum + " *" + c.name + "\r\n";
        expected.push_back({QString::fromUtf8(c.name), QString::fromUtf8(c.words)});
    }
    const auto start = std::chrono::steady_clock::now();
    Verify(list);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    ExpectIdle(frmMainForm->pbCmpMD5);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("8 files compared: 7 failed"));
}

TEST_F(VerifyTab, UnreadableListedFileFails) {
    MakeFile("abc.txt", "abc");
    ASSERT_EQ(::chmod(Path("abc.txt").c_str(), 0), 0);
    // As root, only without the capability that overrides permissions.
    TObeyFilePermissions obey;
    if (::faccessat(AT_FDCWD, Path("abc.txt").c_str(), R_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "this process reads files whatever their permission bits say";
    Verify(kAbcSum + " *abc.txt\r\n");
    ExpectIdle(frmMainForm->pbCmpMD5);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Rows(), std::vector<TRowSeen>({{"abc.txt", "Cannot read"}}));
}

TEST_F(VerifyTab, FilesWhoseSizeReadsZeroAreHashedWhole) {
    // The kernel makes /proc/version up as it is read; its size reads 0.
    std::ifstream file("/proc/version", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(bytes.empty());
    MakeFile("empty.txt", "");
    Verify(NettleHex(bytes) + " */proc/version\r\n" + kEmptySum + " */proc/version\r\n" +
           kEmptySum + " *empty.txt\r\n");
    ExpectIdle(frmMainForm->pbCmpMD5);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Rows(), std::vector<TRowSeen>({{"/proc/version", "OK"},
                                             {"/proc/version", "Different sum"},
                                             {"empty.txt", "OK"}}));
}

TEST_F(VerifyTab, FilesInAFolderThatMayNotBeSearchedCannotBeRead) {
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("locked")));
    MakeFile("locked/abc.txt", "abc");
    MakeFile("locked/list.md5", kAbcSum + " *abc.txt\r\n");
    // Its names may be listed, but nothing in it may be reached.
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0644), 0);
    TObeyFilePermissions obey;
    struct stat info {};
    if (::stat(Path("locked/abc.txt").c_str(), &info) == 0) {
        ::chmod(Path("locked").c_str(), 0755);
        GTEST_SKIP() << "this process searches folders whatever their permission bits say";
    }
    Verify(kAbcSum + " *locked/abc.txt\r\n" + kAbcSum + " *locked/missing.txt\r\n");
    EXPECT_EQ(Rows(), std::vector<TRowSeen>({{"locked/abc.txt", "Cannot read"},
                                             {"locked/missing.txt", "Cannot read"}}));
    AnswerNextFileDialog({folder_.filePath(QStringLiteral("locked/list.md5"))});
    frmMainForm->cmdBrowseMD5->click();
    EXPECT_EQ(errors_, std::vector<QString>{"File access denied."});
    ::chmod(Path("locked").c_str(), 0755);
}

// A Debian-style SHA256SUMS of five images, one of them downloaded: by default five rows and
// four failures, as always, and a link that reads the four as not here; one click on it
// skips the files that are not here from then on and verifies the list again, as
// sha256sum -c --ignore-missing does, which gives the same verdict on every list.
TEST_F(VerifyTab, ListedFilesNotHereAreSkippedWithOneClick) {
    if (StatusInFolder("sha256sum --version") != 0)
        GTEST_SKIP() << "sha256sum is not installed";
    const auto sha256 = [](const std::string& bytes) {
        return QCryptographicHash::hash(QByteArray::fromStdString(bytes),
                                        QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    };
    const std::string image = "the one image downloaded";
    MakeFile("debian-12.4.0-amd64-netinst.iso", image);
    std::string list;
    for (const char* name : {"debian-12.4.0-amd64-DVD-1.iso", "debian-12.4.0-amd64-DVD-2.iso",
                             "debian-12.4.0-amd64-DVD-3.iso", "debian-edu-12.4.0-amd64-BD-1.iso"})
        list += sha256(name) + "  " + name + "\n";
    list += sha256(image) + "  debian-12.4.0-amd64-netinst.iso\n";
    MakeFile("SHA256SUMS", list);
    ShowMainWindow();
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    const TTickedRow here{"debian-12.4.0-amd64-netinst.iso", true, "OK (SHA-256)"};

    VerifyFile("SHA256SUMS");
    EXPECT_EQ(Status(), QStringLiteral("5 files compared: 4 failed"));
    const std::vector<TTickedRow> rows = TickedRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1],
              (TTickedRow{"debian-12.4.0-amd64-DVD-2.iso", false, "File not found (SHA-256)"}));
    EXPECT_EQ(rows[4], here);
    ASSERT_FALSE(frmMainForm->lblNotHere->isHidden());
    EXPECT_EQ(frmMainForm->lblNotHere->text(),
              QStringLiteral("4 listed files are not here: check only the 1 file here"));
    EXPECT_NE(StatusInFolder("sha256sum -c SHA256SUMS"), 0);
    EXPECT_EQ(StatusInFolder("sha256sum -c --ignore-missing SHA256SUMS"), 0);

    frmMainForm->lblNotHere->clicked();
    EXPECT_TRUE(frmMainForm->chkSkipMissing->isChecked());
    EXPECT_EQ(TickedRows(), std::vector<TTickedRow>{here});
    EXPECT_EQ(Status(), QStringLiteral("1 file compared: 0 failed; 4 files not here, skipped"));
    EXPECT_TRUE(frmMainForm->lblNotHere->isHidden());
    ExpectIdle(frmMainForm->pbCmpMD5);

    // The choice holds for the next lists. Only a name that leads nowhere is not here: a
    // damaged file, a name through a file and a list of none here fail as with sha256sum.
    const std::string missing = sha256("x") + "  not-downloaded.iso\n";
    const std::string damaged = sha256("other bytes") + "  debian-12.4.0-amd64-netinst.iso\n";
    const struct {
        std::string list;
        const char* status;
        std::size_t rows;
    } cases[] = {
        {missing + missing, "No file verified: 2 listed files are not here, skipped", 0},
        {damaged + missing, "1 file compared: 1 failed; 1 file not here, skipped", 1},
        {sha256(image) + "  debian-12.4.0-amd64-netinst.iso/x\n" + missing,
         "1 file compared: 1 failed; 1 file not here, skipped", 1},
        {"junk\n" + missing, "1 file compared: 1 failed; 1 file not here, skipped", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        MakeFile("SHA256SUMS", c.list);
        VerifyFile("SHA256SUMS");
        EXPECT_EQ(Status(), QLatin1String(c.status));
        EXPECT_EQ(TickedRows().size(), c.rows);
        EXPECT_NE(StatusInFolder("sha256sum -c --ignore-missing SHA256SUMS"), 0);
        EXPECT_TRUE(frmMainForm->lblNotHere->isHidden());
    }
    EXPECT_TRUE(errors_.empty());
}
