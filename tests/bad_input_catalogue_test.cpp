// The catalogue of bad input: for each kind, what the program shows, that it neither
// crashes nor waits beyond its time-outs, and that nothing is lost. Each group is a
// table; a row names the input and the outcome the user sees.
#include "program_fixture.h"
#include "update_window_texts.h"

#include "digest/md5_2.h"
#include "file_limits.h"
#include "local_web_server.h"
#include "platform/executable_path.h"
#include "platform/ini_file.h"
#include "platform/memory_stream.h"
#include "tasks/verify_entry.h"
#include "verify_rows_seen.h"
#include "version_blocks.h"
#include "windows/Chk4Updt.h"

#include "windows/uniform_list_view.h"
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Bytes that are no text: every byte value, NULs and high bytes included, in no order.
std::string BinaryBytes(std::size_t count) {
    // The fixed seed gives the same bytes in every run, so a failing case can be repeated.
    std::mt19937 random(1);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The update window, checking against a server on 127.0.0.1 with short time-outs.
class BadUpdateInput : public TProgramFixture {
protected:
    void SetUp() override {
        TProgramFixture::SetUp();
        HandVersionBlock(VersionBlockOf(kProgramStrings)); // running release 5
        frmChk4Updt->UpdateSite.homePageURL = server_.BaseURL();
        // The limits are cut to a few seconds, so that a server which stalls or never ends is
        // given up on within the time a test may take.
        frmChk4Updt->UpdateSite.limits.connectTimeout = 2s;
        frmChk4Updt->UpdateSite.limits.transferTimeout = 3s;
        frmChk4Updt->UpdateSite.limits.lowSpeedTime = 1s;
        // Hides the dialog as soon as it is shown, so that a check does not wait for a user to
        // close it.
        whileModal_ = [](QDialog* dialog) {
            dialog->show();
            dialog->hide();
        };
    }
    void TearDown() override {
        TProgramFixture::TearDown();
        VersionData::Reset();
    }

    // The window appends this path to homePageURL, so what is written here is what the next check
    // fetches, as long as homePageURL is still the server's base address.
    void Publish(const std::string& text) { server_.Write("products/versions.ini", text); }

    // Clicks "Updates" and tells how long the check took.
    std::chrono::steady_clock::duration CheckForUpdates() {
        // A steady clock is used because a change of the system time during the check must not
        // count towards the limit the callers compare with.
        const auto start = std::chrono::steady_clock::now();
        frmMainForm->lblChk4UpdtClick();
        return std::chrono::steady_clock::now() - start;
    }

    void ExpectShown(const QString& info, const QString& available, bool download) {
        EXPECT_EQ(frmChk4Updt->lblInfo->text(), info);
        EXPECT_EQ(frmChk4Updt->lblCurVer->text(), QStringLiteral("2.0.0.18"));
        EXPECT_EQ(frmChk4Updt->lblAvailVer->text(), available);
        // The dialog is hidden again by now, so isVisible would be false for everything in it.
        // isVisibleTo asks whether the box would show if the dialog did.
        EXPECT_EQ(frmChk4Updt->grpDownload->isVisibleTo(frmChk4Updt), download);
        EXPECT_TRUE(errors_.empty());
    }

    TLocalWebServer server_;
};

} // namespace

TEST_F(BadUpdateInput, UpdateFilesThatAreNoUsefulSettingsGiveTheirFirstValuesOrNoneAtAll) {
    const std::string section = "[" + OwnSection() + "]\r\n";
    const struct {
        const char* what;
        std::string file;
        // A 0 here can go with either message. A file without this program's section gives the
        // default 0 and is reported as not retrieved, while "Release=abc" also reads as 0 but
        // still shows its version and kLatest, 0 being below the running release 5.
        int release; // what the check takes as the available release
        QString info;
        QString available;
    } cases[] = {
        // Without a release number for this program the file tells nothing.
        {"empty", "", 0, kCouldNotRetrieve, "-"},
        {"binary", BinaryBytes(4096), 0, kCouldNotRetrieve, "-"},
        {"an error page", "<html><body>Service unavailable</body></html>", 0, kCouldNotRetrieve,
         "-"},
        {"binary after the entry", section + "Release=4\r\nVersion=1.9\r\n" + BinaryBytes(4096), 4,
         kLatest, "1.9"},
        {"duplicate section: the first counts",
         section + "Release=4\r\nVersion=1.9\r\n" + section + "Release=6\r\nVersion=2.1\r\n", 4,
         kLatest, "1.9"},
        {"duplicate key: the first counts",
         section + "Release=6\r\nRelease=4\r\nVersion=2.1\r\nVersion=1.9\r\nDisplayText=new\r\n", 6,
         "new", "2.1"},
        {"Release abc", section + "Release=abc\r\nVersion=2.1\r\n", 0, kLatest, "2.1"},
        {"Release -1", section + "Release=-1\r\nVersion=2.1\r\n", -1, kLatest, "2.1"},
        {"Release beyond 32 bits", section + "Release=99999999999999999999\r\nVersion=2.1\r\n", 0,
         kLatest, "2.1"},
        {"Release 0x", section + "Release=0x\r\nVersion=2.1\r\n", 0, kLatest, "2.1"},
        {"Release 0xFFFFFFFF", section + "Release=0xFFFFFFFF\r\nVersion=2.1\r\n", -1, kLatest,
         "2.1"},
        {"Release with blanks around", section + "Release= 2 \r\nVersion=2.1\r\n", 2, kLatest,
         "2.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The text is first read directly, so that a number read wrongly can be told apart from a
        // window that reacts wrongly to the right number.
        EXPECT_EQ(TIniFile(c.file).ReadInteger(OwnSection(), "Release", 0), c.release);
        Publish(c.file);
        CheckForUpdates();
        // The download box is expected only when the info is neither of the two fixed messages. In
        // this table that is the duplicate key row alone, where release 6 is above the running 5
        // and the info is the file's DisplayText.
        ExpectShown(c.info, c.available, c.info != kLatest && c.info != kCouldNotRetrieve);
    }
}

TEST_F(BadUpdateInput, UpdateFileOfOneMebibyteIsRefusedAsNotRetrieved) {
    // The section and a newer release stand first and are valid, so the file would be offered if
    // its size were ignored. The semicolons alone make 1,048,576 bytes, and the lines before them
    // put the file just above one mebibyte.
    Publish("[" + OwnSection() + "]\r\nRelease=6\r\n" + std::string(1024 * 1024, ';'));
    CheckForUpdates();
    ExpectShown(kCouldNotRetrieve, "-", false);
}

TEST_F(BadUpdateInput, ServersThatMisbehaveGiveTheRetrievalMessageWithinTheTimeOuts) {
    // Release 6 would open the download box, so a case that reached one of the two copies written
    // below would fail in ExpectShown instead of passing unnoticed.
    const std::string newer = "[" + OwnSection() + "]\r\nRelease=6\r\nVersion=2.1\r\n";
    Publish(newer);
    // Where a redirect to a file: address would lead: a newer release, never to be read.
    server_.Write("local/products/versions.ini", newer);
    // The path the window appends to the home page ends up behind the "?" of the redirect address.
    // The redirect therefore points at local/products/versions.ini, the very file written above.
    const std::string local = "file://" + (server_.Folder() / "local").string();
    const struct {
        const char* what;
        std::string homePage; // the update file is fetched from here + "/products/versions.ini"
    } cases[] = {
        {"404", server_.BaseURL() + "/status/404"},
        {"500", server_.BaseURL() + "/status/500"},
        {"redirect to file:", server_.BaseURL() + "/redirect-to?" + local},
        {"redirect to ftp:", server_.BaseURL() + "/redirect-to?ftp://127.0.0.1:21"},
        {"a body that never ends", server_.BaseURL() + "/endless"},
        {"one byte a second", server_.BaseURL() + "/slow"},
        {"headers, then nothing", server_.BaseURL() + "/stall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmChk4Updt->UpdateSite.homePageURL = c.homePage;
        // The transfer time-out is 3 s; the rest is the test server's and the window's own.
        EXPECT_LT(CheckForUpdates(), 8s);
        ExpectShown(kCouldNotRetrieve, "-", false);
    }
}

TEST_F(BadUpdateInput, DownloadLinksOpenOnlyOnTheWebAndAlwaysEndTheProgram) {
    const struct {
        const char* location;
        const char* fileName;
        const char* opened; // nullptr: nothing is handed to the browser
    } cases[] = {
        {"file:///usr/bin/", "xterm", nullptr},
        {"javascript:", "alert(1)", nullptr},
        {"ftp://example.com/", "MKSUMW.zip", nullptr},
        {"", "MKSUMW.zip", nullptr},
        {"example.com/files/", "MKSUMW.zip", nullptr},
        // An "@" in the file name is opened byte for byte; after a "/" it stays in the path.
        {"https://example.com/files/", "user@MKSUMW.zip",
         "https://example.com/files/user@MKSUMW.zip"},
        // Without the "/", what stands before the "@" is a user name, and the host is the
        // one after it: the update file names the host, as it does in every link.
        {"https://example.com", "@downloads.example.org/MKSUMW.zip",
         "https://example.com@downloads.example.org/MKSUMW.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.location) + c.fileName);
        openedUrls_.clear();
        Publish("[" + OwnSection() + "]\r\nRelease=6\r\nLocation=" + c.location +
                "\r\nFileName=" + c.fileName + "\r\n");
        CheckForUpdates();
        // The box must be there for refused links too; otherwise the click below would test
        // nothing.
        ASSERT_TRUE(frmChk4Updt->grpDownload->isVisibleTo(frmChk4Updt));
        // The click runs inside this loop because it is expected to ask the application to end,
        // which also ends a local loop, with status 0. If no such request comes, the second timer
        // ends the loop after 2 s with status 1, and the test fails instead of hanging.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [] { frmChk4Updt->lblLinkClick(); });
        QTimer::singleShot(2000, &loop, [&loop] { loop.exit(1); });
        EXPECT_EQ(loop.exec(), 0) << "the program was not asked to end";
        // A request to end stays noted in the application and would make the next case's local
        // loop return at once. Running the application's own loop once, ended by this timer,
        // clears the note.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // The whole list is compared, so an address that is opened twice fails as well as one that
        // should not be opened.
        EXPECT_EQ(openedUrls_, c.opened ? std::vector<QString>{QString::fromUtf8(c.opened)}
                                        : std::vector<QString>());
    }
    EXPECT_TRUE(errors_.empty());
}

namespace {

// The MD5 sums of the three bytes "abc" and of no bytes at all, which are the contents the tests
// below give their files.
const std::string kAbcSum = "900150983cd24fb0d6963f7d28e17f72";
const std::string kEmptySum = "d41d8cd98f00b204e9800998ecf8427e";

// The second tab, verifying lists in the test's folder.
class BadListInput : public TProgramFixture {
protected:
    std::vector<TRowSeen> Rows() const { return VerifyRowsSeen(); }
    QString Status() const { return frmMainForm->lblCmpMD5->text(); }
    std::string Path(const QString& name) const {
        return QFile::encodeName(folder_.filePath(name)).toStdString();
    }
    // Verifies a list with these bytes, kept in the test's folder.
    void Verify(const std::string& listBytes) {
        MakeFile(QStringLiteral("list.md5"), listBytes);
        // The tests read the rows and the status right after this call, so they rely on the run
        // being over when it returns.
        frmMainForm->CompareFromMD5File(Path(QStringLiteral("list.md5")));
    }
    // During a run the tabs are disabled and the bar is shown. Both must be back to rest
    // afterwards, whatever the list held, and no error may have been reported: bad entries belong
    // in the rows.
    void ExpectIdleWithoutErrors() const {
        EXPECT_TRUE(frmMainForm->PageControl1->isEnabled());
        EXPECT_FALSE(frmMainForm->pbCmpMD5->isVisible());
        EXPECT_TRUE(errors_.empty());
    }
};

} // namespace

TEST_F(BadListInput, ListFilesOfOddBytesAreReadToTheirEnd) {
    MakeFile("abc.txt", "abc");
    MakeFile("empty.txt", "");
    const std::string abc = kAbcSum + " *abc.txt";
    // Every line names the same empty file, so the case weighs on the number of lines and rows and
    // hardly on hashing.
    std::string hundredThousand;
    for (int line = 0; line < 100'000; ++line)
        hundredThousand += kEmptySum + " *empty.txt\r\n";
    const QString ok = QStringLiteral("OK");
    // In the last row the three bytes of the mark shift the line's columns. Characters 1 to 32 are
    // then the mark and 29 digits of the sum, the next two, "f7", fall where the separators
    // belong, and the name begins with the sum's last digit: "2 *abc.txt".
    const struct {
        const char* what;
        // Strings with a NUL are built with an explicit length, since a plain literal would be cut
        // at its first NUL and the case would lose what it tests.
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
        // The cases share one list file and one tab, so the counts also show that the rows of the
        // list before are gone: "NULs only" expects 0 after a case that left one row.
        Verify(c.list);
        ExpectIdleWithoutErrors();
        EXPECT_EQ(static_cast<int>(Rows().size()), c.count);
        if (!c.rows.empty()) {
            EXPECT_EQ(Rows(), c.rows);
        }
        EXPECT_EQ(Status(), c.status);
    }
}

TEST_F(BadListInput, MarkupIsShownAsTextAndControlCharactersByTheirCodes) {
    // No name may hold a "/", because it would then mean a file in a folder that does not exist.
    // This is why the markup has no closing tags.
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
        // The file is created under its raw name. An "OK" therefore shows that the listed bytes
        // were used to open it, while the row shows the escaped form, such as <U+0007> for byte 7.
        MakeFile(QString::fromUtf8(c.name), "abc");
        list += kAbcSum + " *" + c.name + "\r\n";
        expected.push_back({c.shown, QStringLiteral("OK")});
    }
    Verify(list);
    ExpectIdleWithoutErrors();
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("3 files compared: 0 failed"));
}

TEST_F(BadListInput, ListedThingsThatAreNoReadableFileFailWithoutWaiting) {
    MakeFile("abc.txt", "abc");
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
    // Opening a FIFO for reading normally waits until someone opens it for writing, which nobody
    // does here.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(Path("missing").c_str(), Path("dangling").c_str()), 0);
    // These two links point at each other, so following them never arrives at a file. Like the
    // dangling link above, they are expected as not found although the links themselves exist.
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
    // The readable file comes last in the list, so its "OK" shows that the run goes on after seven
    // failures of different kinds.
    std::string list;
    std::vector<TRowSeen> expected;
    for (const auto& c : cases) {
        list += kAbcSum + " *" + c.name + "\r\n";
        expected.push_back({QString::fromUtf8(c.name), QString::fromUtf8(c.words)});
    }
    const auto start = std::chrono::steady_clock::now();
    Verify(list);
    // The limit catches waits that end by themselves. Reading /dev/zero to its end, or waiting for
    // a writer on the FIFO, would never get as far as this line.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    ExpectIdleWithoutErrors();
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Status(), QStringLiteral("8 files compared: 7 failed"));
}

TEST_F(BadListInput, UnreadableListedFileFails) {
    MakeFile("abc.txt", "abc");
    ASSERT_EQ(::chmod(Path("abc.txt").c_str(), 0), 0);
    // As root, only without the capability that overrides permissions.
    TObeyFilePermissions obey;
    // AT_EACCESS asks with the effective user, as opening the file does; without it the real user
    // would count. The question comes after obey is set up, so it sees the permissions the run
    // will have.
    if (::faccessat(AT_FDCWD, Path("abc.txt").c_str(), R_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "this process reads files whatever their permission bits say";
    Verify(kAbcSum + " *abc.txt\r\n");
    ExpectIdleWithoutErrors();
    EXPECT_EQ(Rows(), std::vector<TRowSeen>({{"abc.txt", "Cannot read"}}));
}

TEST_F(BadListInput, FilesWhoseSizeReadsZeroAreHashedWhole) {
    // The kernel makes /proc/version up as it is read; its size reads 0.
    std::ifstream file("/proc/version", std::ios::binary);
    // Reads until the end of the file instead of asking for its size, which would give nothing
    // here.
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(bytes.empty());
    TMemoryStream content(bytes);
    TFileDigest digest{};
    // The text of /proc/version differs between machines, so the expected sum is worked out here,
    // from a copy in memory whose size is known.
    HashStream(
        &content, [](std::int32_t, std::int64_t, std::int64_t) {}, digest);
    MakeFile("empty.txt", "");
    // The second line lists the sum of no bytes. A reader that trusted the size 0 would find it
    // matching, so it must come out as different. The third line shows that a file which really is
    // empty still matches that sum.
    Verify(DigestToHex(digest) + " */proc/version\r\n" + kEmptySum + " */proc/version\r\n" +
           kEmptySum + " *empty.txt\r\n");
    ExpectIdleWithoutErrors();
    EXPECT_EQ(Rows(), std::vector<TRowSeen>({{"/proc/version", "OK"},
                                             {"/proc/version", "Different sum"},
                                             {"empty.txt", "OK"}}));
}

TEST_F(BadListInput, FilesInAFolderThatMayNotBeSearchedCannotBeRead) {
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("locked")));
    MakeFile("locked/abc.txt", "abc");
    MakeFile("locked/list.md5", kAbcSum + " *abc.txt\r\n");
    // Its names may be listed, but nothing in it may be reached.
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0644), 0);
    TObeyFilePermissions obey;
    struct stat info {};
    // Mode 0644 lacks the search bit, so stat gets through only when the process overrides
    // permissions. The mode is put back before skipping, because the folder's content could not be
    // removed without that bit.
    if (::stat(Path("locked/abc.txt").c_str(), &info) == 0) {
        ::chmod(Path("locked").c_str(), 0755);
        GTEST_SKIP() << "this process searches folders whatever their permission bits say";
    }
    Verify(kAbcSum + " *locked/abc.txt\r\n" + kAbcSum + " *locked/missing.txt\r\n");
    EXPECT_EQ(Rows(), std::vector<TRowSeen>({{"locked/abc.txt", "Cannot read"},
                                             {"locked/missing.txt", "Cannot read"}}));
    // Here the list itself lies in the locked folder. That fails the whole run with one message,
    // not a single row.
    AnswerNextFileDialog({folder_.filePath(QStringLiteral("locked/list.md5"))});
    frmMainForm->cmdBrowseMD5->click();
    EXPECT_EQ(errors_, std::vector<QString>{"File access denied."});
    ::chmod(Path("locked").c_str(), 0755);
}

namespace {

// What the progress step does to the file being hashed after its first chunk.
std::function<void()> g_afterFirstChunk;
// The hook is a global variable because this function is given nothing but the three progress
// numbers. It acts when the count is 1, while the file is still open and more of it is to be read.
void ChangeFileAfterFirstChunk(std::int32_t chunk, std::int64_t, std::int64_t) {
    if (chunk == 1 && g_afterFirstChunk)
        g_afterFirstChunk();
}

} // namespace

TEST(BadListedFile, FilesThatShrinkOrGrowWhileHashedFailAndKeepTheirBytes) {
    QTemporaryDir folder;
    const std::string path = QFile::encodeName(folder.filePath("changing.bin")).toStdString();
    // Must be longer than one chunk. The cut at 70,000 has to fall inside the second chunk and the
    // one at 100 before the end of the first, so another chunk size in HashStream could change
    // what these cases test.
    const std::string original(200'000, 'a');
    const struct {
        const char* what;
        std::function<void()> change;
        TEntryOutcome outcome;
        std::size_t sizeAfter;
    } cases[] = {
        // Cut inside the next chunk: that read comes back short.
        {"shrinks", [&] { ASSERT_EQ(::truncate(path.c_str(), 70'000), 0); },
         TEntryOutcome::CannotRead, 70'000},
        // Cut below the position reached: the hashing ends there, with another sum.
        {"shrinks below the position", [&] { ASSERT_EQ(::truncate(path.c_str(), 100), 0); },
         TEntryOutcome::DifferentSum, 100},
        {"grows",
         [&] {
             std::FILE* file = std::fopen(path.c_str(), "ab");
             std::fputs("more", file);
             std::fclose(file);
         },
         TEntryOutcome::DifferentSum, 200'004},
    };
    // The listed sum is that of the untouched content, so a different sum can only come from the
    // change made while hashing.
    TFileDigest digest{};
    TMemoryStream unchanged(original);
    HashStream(
        &unchanged, [](std::int32_t, std::int64_t, std::int64_t) {}, digest);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the full 200,000 bytes again, since the one before left the file
        // cut or grown.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(original.data(), 1, original.size(), file);
        std::fclose(file);
        g_afterFirstChunk = c.change;
        EXPECT_EQ(VerifyEntry(path, DigestToHex(digest), ChangeFileAfterFirstChunk), c.outcome);
        // The change refers to local variables of this test, so the global must not keep it once
        // the test is over.
        g_afterFirstChunk = nullptr;
        // The size shows that hashing wrote nothing: a cut file stays cut, and the grown one has
        // exactly the four bytes of "more" added, 200,004.
        EXPECT_EQ(std::filesystem::file_size(path), c.sizeAfter);
    }
}

namespace {

// A small tmpfs mounted over a folder for the life of the object, when the process may
// mount one (root, or a user with the capability); else Mounted() is false.
class TSmallFilesystem {
public:
    // The size of 64k leaves room for only 16 blocks of 4096 bytes, so a test can fill it quickly.
    TSmallFilesystem(const std::string& folder, unsigned long flags)
        : folder_(folder),
          mounted_(::mount("tmpfs", folder.c_str(), "tmpfs", flags, "size=64k,nr_inodes=64") == 0) {
    }
    ~TSmallFilesystem() {
        // Only a mount of its own is taken away. MNT_DETACH takes the folder out of use even while
        // a file in it is still open, where a plain unmount would fail as busy.
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time when it is destroyed.
    TSmallFilesystem(const TSmallFilesystem&) = delete;
    TSmallFilesystem& operator=(const TSmallFilesystem&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_;
};

// The third tab with one line in its list, saving into a small filesystem of its own.
class BadSaveTarget : public TProgramFixture {
protected:
    void SetUp() override {
        TProgramFixture::SetUp();
        AnswerNextFileDialog({MakeFile(QStringLiteral("a.txt"), "abc")});
        frmMainForm->cmdBrowseMulti->click();
        ASSERT_TRUE(errors_.empty());
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("small")));
        small_ = folder_.filePath(QStringLiteral("small"));
    }
    void Save(const QString& target) {
        // The answer is set before the click, because the dialog opens and is answered while the
        // click is being handled.
        AnswerNextFileDialog({target});
        frmMainForm->cmdSaveMD5->click();
    }
    std::string Bytes(const QString& path) const { return QFile::encodeName(path).toStdString(); }
    std::string ReadAll(const QString& path) const {
        QFile file(path);
        // The words in brackets equal no content a test expects, so a file that cannot be opened
        // fails the comparison instead of looking empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(unreadable)";
    }
    void ExpectListKept() const {
        EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(),
                  QStringLiteral("900150983cd24fb0d6963f7d28e17f72 *a.txt"));
        // The button must stay usable, so that the user can save the same list to another place
        // after the failure.
        EXPECT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
    }
    QString small_;
};

} // namespace

TEST_F(BadSaveTarget, SavingOntoAReadOnlyFilesystemGivesCannotCreateFileAndKeepsTheFile) {
    // An earlier list, put there before the filesystem turns read-only.
    TSmallFilesystem filesystem(Bytes(small_), 0);
    if (!filesystem.Mounted())
        GTEST_SKIP() << "this process may not mount a small tmpfs";
    const QString target = small_ + QStringLiteral("/sums.md5");
    // Written after the mount: a file put there earlier would be hidden beneath the mounted
    // filesystem.
    MakeFile(QStringLiteral("small/sums.md5"), "earlier list\r\n");
    // MS_REMOUNT changes the flags of the filesystem already mounted there, so neither a source
    // nor a type is needed and the earlier list stays in it.
    ASSERT_EQ(::mount(nullptr, Bytes(small_).c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // Replacing an existing file and creating a new one are both tried, since either has to end in
    // the same message with its own path.
    for (const QString& path : {target, small_ + QStringLiteral("/new.md5")}) {
        errors_.clear();
        Save(path);
        EXPECT_EQ(errors_, std::vector<QString>{QStringLiteral("Cannot create file ") + path +
                                                QLatin1Char('.')});
    }
    EXPECT_EQ(ReadAll(target), "earlier list\r\n");
    // Hidden files are listed too, so that a temporary file whose name begins with a dot would be
    // noticed.
    EXPECT_EQ(QDir(small_).entryList(QDir::Files | QDir::Hidden), QStringList{"sums.md5"});
    ExpectListKept();
}

TEST_F(BadSaveTarget, SavingOntoAFullFilesystemGivesStreamWriteErrorAndKeepsTheFile) {
    TSmallFilesystem filesystem(Bytes(small_), 0);
    if (!filesystem.Mounted())
        GTEST_SKIP() << "this process may not mount a small tmpfs";
    const QString target = MakeFile(QStringLiteral("small/sums.md5"), "earlier list\r\n");
    // Fill every block that is left.
    {
        QFile filler(small_ + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // The flush after each block hands it to the filesystem at once. Otherwise the data could
        // wait in the buffer of QFile, and the loop would learn too late that no space is left.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    Save(target);
    EXPECT_EQ(errors_, std::vector<QString>{QStringLiteral("Stream write error.")});
    // The earlier list must survive whole. Saving straight onto the target would have emptied it
    // before the lack of space showed.
    EXPECT_EQ(ReadAll(target), "earlier list\r\n");
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(small_).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"filler", "sums.md5"}));
    ExpectListKept();
}
