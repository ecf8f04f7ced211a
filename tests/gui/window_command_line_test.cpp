// The window's command line: --compare takes a file into the first box as picking it does,
// --create lists files and folders as dropping them does, a list alone is verified, and
// names keep every byte, also after "--" when they begin with "-".
#include "known_sums.h"
#include "nettle_sha.h"
#include "program_fixture.h"

#include "app/window_command_line.h"
#include "digest/md5_2.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <unistd.h>

namespace {

using TTask = TWindowStart::TTask;

const std::string kDownload = "the bytes of a download\n";

std::string Sha256Hex(const std::string& bytes) {
    const std::vector<std::uint8_t> digest = NettleShaDigest(TChecksumAlgorithm::SHA256, bytes);
    return BytesToHex(digest.data(), digest.size());
}
const std::string kDownloadSha256 = Sha256Hex(kDownload);

TEST(WindowCommandLine, ReadsWhatToStartWithAndRefusesWhatItCannotTake) {
    const std::string here = QDir::currentPath().toStdString();
    const struct {
        std::vector<std::string> arguments;
        TTask task;
        std::vector<std::string> paths;
        std::string usageError;
    } cases[] = {
        {{}, TTask::None, {}, ""},
        {{"list.md5"}, TTask::VerifyList, {"list.md5"}, ""},
        // A list stays as named: its names are looked up beside it however it is named.
        {{"./list.md5", "ignored", "--create"}, TTask::VerifyList, {"./list.md5"}, ""},
        {{"--", "-h"}, TTask::VerifyList, {"-h"}, ""},
        {{"--"}, TTask::None, {}, ""},
        {{"--compare=x.iso"}, TTask::VerifyList, {"--compare=x.iso"}, ""},
        {{"--compare", "x.iso"}, TTask::CompareFile, {here + "/x.iso"}, ""},
        {{"--compare", "--", "-x.iso"}, TTask::CompareFile, {here + "/-x.iso"}, ""},
        {{"--compare", "/d/caf\xe9.iso"}, TTask::CompareFile, {"/d/caf\xe9.iso"}, ""},
        {{"--compare", "-"}, TTask::CompareFile, {here + "/-"}, ""},
        {{"--create", "a", "/b/", "--", "--", "-c"},
         TTask::CreateList,
         {here + "/a", "/b/", here + "/--", here + "/-c"},
         ""},
        {{"--compare"}, TTask::None, {}, "option '--compare' needs a file"},
        {{"--compare", "--"}, TTask::None, {}, "option '--compare' needs a file"},
        {{"--compare", "a", "b"}, TTask::None, {}, "option '--compare' takes one file, not 2"},
        {{"--compare", "-x.iso"},
         TTask::None,
         {},
         "option '--compare' takes no option '-x.iso'; a name that begins with '-' goes after "
         "'--'"},
        {{"--create", "a", "--compare", "b"},
         TTask::None,
         {},
         "option '--create' takes no option '--compare'; a name that begins with '-' goes after "
         "'--'"},
        {{"--create"}, TTask::None, {}, "option '--create' needs at least one file or folder"},
    };
    for (const auto& c : cases) {
        const TWindowCommandLine read = ReadWindowCommandLine(c.arguments);
        const std::string given = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(read.usageError, c.usageError) << given;
        EXPECT_EQ(read.start.task, c.task) << given;
        EXPECT_EQ(read.start.paths, c.paths) << given;
    }
}

// The toolkit takes options such as -reverse or -style out of what it reads: it must read
// nothing from the window's own options on.
TEST(WindowCommandLine, TheToolkitReadsOnlyTheArgumentsBeforeTheWindowsOwn) {
    const struct {
        std::vector<const char*> argv;
        int toolkitArgc;
    } cases[] = {
        {{"MKSUMW"}, 1},
        {{"MKSUMW", "list.md5"}, 2},
        {{"MKSUMW", "-style", "fusion", "list.md5"}, 4},
        {{"MKSUMW", "--compare", "--", "-reverse"}, 1},
        {{"MKSUMW", "--create", "-reverse"}, 1},
        {{"MKSUMW", "-reverse", "--", "-style"}, 2},
        {{"MKSUMW", "list.md5", "--create", "x"}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolkitArgumentCount(static_cast<int>(c.argv.size()), c.argv.data()),
                  c.toolkitArgc)
            << c.argv.back();
}

class WindowStart : public TProgramFixture {
protected:
    // The command line is read once per start: a second case needs windows of its own.
    void NewWindows() {
        TearDown();
        SetUp();
        errors_.clear();
    }
    // Starts the window with the command line given, as the program does.
    void StartWith(const std::vector<std::string>& arguments) {
        const TWindowCommandLine read = ReadWindowCommandLine(arguments);
        ASSERT_EQ(read.usageError, "");
        frmMainForm->SetStart(read.start);
        ShowMainWindow();
    }
    // Starts with --compare and waits until the lists beside the file have been read.
    void StartComparing(const std::vector<std::string>& arguments) {
        QSignalSpy shown(frmMainForm, &TfrmMainForm::sumBesideFirstFileShown);
        StartWith(arguments);
        EXPECT_TRUE(shown.wait());
    }
    std::string FolderBytes() const { return scratch_.Path().string(); }
    QString Offer() const {
        return frmMainForm->lblUseSum->isHidden() ? QString() : frmMainForm->lblUseSum->text();
    }
};

TEST_F(WindowStart, CompareFillsTheFirstBoxAndOffersTheSumPublishedBesideTheFile) {
    scratch_.Write("x.iso", kDownload);
    scratch_.Write("SHA256SUMS", kDownloadSha256 + "  x.iso\n");
    StartComparing({"--compare", FolderBytes() + "/x.iso"});
    EXPECT_EQ(frmMainForm->PageControl1->currentWidget(), frmMainForm->tsCmpSgle);
    EXPECT_EQ(frmMainForm->txtFileNm->text(), folder_.filePath("x.iso"));
    EXPECT_EQ(Offer(), QStringLiteral("Use the SHA-256 sum from SHA256SUMS (not signed)"));
    // As a file picked in the dialog: its folder is the current folder now.
    EXPECT_EQ(QDir::currentPath(), folder_.path());
    frmMainForm->lblUseSum->clicked();
    frmMainForm->cmdCompare->click();
    EXPECT_EQ(frmMainForm->lblResult->text(), QStringLiteral("The SHA-256 sums are the same!"));
    EXPECT_TRUE(errors_.empty());
}

// A name that begins with "-", given after "--" from the current folder, and a name that is
// not UTF-8: the sum beside each is found only when every byte of the name was kept.
TEST_F(WindowStart, CompareKeepsNamesThatBeginWithADashOrAreNotUtf8) {
    for (const std::string name : {"-x.iso", "caf\xe9.iso"}) {
        SCOPED_TRACE(name);
        scratch_.Write(name, kDownload);
        scratch_.Write(name + ".sha256", kDownloadSha256 + "\n");
    }
    ASSERT_EQ(::chdir(FolderBytes().c_str()), 0);
    StartComparing({"--compare", "--", "-x.iso"});
    EXPECT_EQ(frmMainForm->txtFileNm->text(), folder_.filePath("-x.iso"));
    EXPECT_EQ(Offer(), QStringLiteral("Use the SHA-256 sum from -x.iso.sha256 (not signed)"));

    NewWindows();
    StartComparing({"--compare", FolderBytes() + "/caf\xe9.iso"});
    EXPECT_EQ(Offer(),
              QStringLiteral("Use the SHA-256 sum from caf\uFFFD.iso.sha256 (not signed)"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(WindowStart, AFileToCompareThatIsMissingOrNoFileIsReportedAndTheWindowStaysUsable) {
    scratch_.Write("photos/a.jpg", "abc");
    for (const std::string name : {"missing.iso", "photos"}) {
        SCOPED_TRACE(name);
        NewWindows();
        const std::string path = FolderBytes() + "/" + name;
        StartWith({"--compare", path});
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0],
                  QStringLiteral("Cannot open file %1.").arg(QFile::decodeName(path.c_str())));
        EXPECT_EQ(frmMainForm->txtFileNm->text(), QString());
        ExpectIdle(frmMainForm->pbCmpSgle);
    }
    // Still usable: a file picked afterwards is taken as usual.
    QSignalSpy shown(frmMainForm, &TfrmMainForm::sumBesideFirstFileShown);
    AnswerNextFileDialog({MakeFile(QStringLiteral("found.iso"), kDownload)});
    frmMainForm->cmdBrowseSingle->click();
    EXPECT_TRUE(shown.wait());
    EXPECT_EQ(frmMainForm->txtFileNm->text(), folder_.filePath("found.iso"));
    EXPECT_EQ(errors_.size(), 1u);
}

// The lines a drop of the same folder and files gives: the folder's files named from the
// folder that holds it, the files by their bare names, in the order given; and a name that
// is not UTF-8 saved byte for byte.
TEST_F(WindowStart, CreateListsFoldersAndFilesAsADropDoes) {
    scratch_.Write("photos/b.jpg", "");
    scratch_.Write("photos/a.jpg", "abc");
    scratch_.Write("-notes.txt", "abc");
    scratch_.Write("caf\xe9.txt", "");
    ASSERT_EQ(::chdir(FolderBytes().c_str()), 0);
    StartWith({"--create", "photos/", "--", "-notes.txt", FolderBytes() + "/caf\xe9.txt"});
    EXPECT_EQ(frmMainForm->PageControl1->currentWidget(), frmMainForm->tsCreateMD5);
    EXPECT_EQ(frmMainForm->lblCreateMD5->text(), QStringLiteral("4 files added"));
    EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(),
              QString::fromStdString(kAbcSum + " *photos/a.jpg\n" + kEmptySum + " *photos/b.jpg\n" +
                                     kAbcSum + " *-notes.txt\n" + kEmptySum + " *caf\uFFFD.txt"));
    ExpectIdle(frmMainForm->pbCreateMD5);

    const QString saved = folder_.filePath("sums.md5");
    AnswerNextFileDialog({saved});
    frmMainForm->cmdSaveMD5->click();
    EXPECT_EQ(ReadFileBytes(PathBytes(saved)),
              kAbcSum + " *photos/a.jpg\r\n" + kEmptySum + " *photos/b.jpg\r\n" + kAbcSum +
                  " *-notes.txt\r\n" + kEmptySum + " *caf\xe9.txt\r\n");
    EXPECT_TRUE(errors_.empty());
}

// An item that is gone ends no run, as with a drop: the others are listed and one report
// names it.
TEST_F(WindowStart, CreateReportsAMissingItemAndListsTheOthers) {
    scratch_.Write("a.txt", "abc");
    StartWith({"--create", FolderBytes() + "/gone.txt", FolderBytes() + "/a.txt"});
    EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(), QString::fromStdString(kAbcSum + " *a.txt"));
    EXPECT_EQ(frmMainForm->lblCreateMD5->text(),
              QStringLiteral("1 file added (1 could not be read)"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(errors_[0].contains(QStringLiteral("gone.txt"))) << errors_[0].toStdString();
    ExpectIdle(frmMainForm->pbCreateMD5);
}

} // namespace
