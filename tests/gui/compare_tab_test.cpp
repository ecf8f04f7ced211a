// The first tab: when "3. Compare!" is enabled, what the second box means, the verdict,
// the progress bar, failures, and what a close or the About window does meanwhile.
#include "nettle_md5.h"
#include "program_fixture.h"

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Chk4Updt.h"
#include "gui/shell/app_cursor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Test files are sized in this unit because the expected bar values depend on it. They fit one
// progress step after each third chunk: a file of 10 chunks steps at 30, 60 and 90, and a file of
// fewer than three chunks makes no step.
constexpr std::size_t kChunk = 65535;
const QString kSame = QStringLiteral("The MD5 sums are the same!");
const QString kDifferent = QStringLiteral("The MD5 sums are different!");
const QString kComparing = QStringLiteral("Comparing...");
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// Builds repeatable content without a stored test file. Byte k is k * 31 plus the seed, modulo
// 256, so seed 1 starts 1, 32, 63. Two seeds from 0 to 255 differ at every position, which gives
// files of equal size and different sums.
std::string Bytes(std::size_t count, int seed) {
    std::string bytes(count, '\0');
    for (std::size_t k = 0; k < count; ++k)
        bytes[k] = static_cast<char>((k * 31 + static_cast<std::size_t>(seed)) & 0xff);
    return bytes;
}

// Gives the expected MD5 text for content held in memory, so a test can type a sum without reading
// it back from the form.
QString SumOf(const std::string& bytes) {
    return QString::fromStdString(NettleHex(bytes));
}

// Reads the colour from the label's resolved palette. While the label has no colour of its own
// this is the inherited one, which is why it can be compared with WindowTextColour() for the
// neutral state.
QColor VerdictColour() {
    return frmMainForm->lblResult->palette().color(QPalette::WindowText);
}
QColor WindowTextColour() {
    return QApplication::palette().color(QPalette::WindowText);
}

// Runs f at the next progress step of the running task (the next time events run).
void AtNextProgressStep(std::function<void()> f) {
    // The call is posted, not run, so it must be queued before Compare(), whose click returns only
    // when the comparison is over. Callers capture locals by reference and therefore use files of
    // at least three chunks: without a progress step the call would stay in the queue past the
    // comparison.
    QMetaObject::invokeMethod(frmMainForm, std::move(f), Qt::QueuedConnection);
}

// The sum that a coreutils tool (b2sum, sha512sum) prints for a file; empty without the tool.
QString ToolSum(const char* tool, const QString& path) {
    // Looking the tool up first lets the caller skip its test instead of failing on a machine that
    // lacks the tool.
    if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
        return {};
    QProcess run;
    run.start(QLatin1String(tool), {path});
    run.waitForFinished();
    // The tools print the digest, blanks and then the file name, so the text before the first
    // blank is the digest.
    return QString::fromLatin1(run.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

class CompareTab : public TProgramFixture {
protected:
    // Picks a file for a box through its "..." button.
    void Pick(QPushButton* button, const QString& path) {
        // The answer has to be in place before the click, because the click opens the dialog and
        // returns only after the answer has been used.
        AnswerNextFileDialog({path});
        button->click();
    }
    void PickFirst(const QString& path) { Pick(frmMainForm->cmdBrowseSingle, path); }
    void Compare() {
        // A click on a disabled button does nothing, and an old verdict could then pass for a new
        // one. The assertion leaves only this helper, so the calling test continues with its own
        // checks after a failure.
        ASSERT_TRUE(frmMainForm->cmdCompare->isEnabled());
        frmMainForm->cmdCompare->click();
    }
    // Covers the MD5 wording only. Tests with sums of other lengths check the label themselves,
    // since the verdict then names another algorithm.
    void ExpectVerdict(bool same) {
        EXPECT_EQ(frmMainForm->lblResult->text(), same ? kSame : kDifferent);
        EXPECT_EQ(VerdictColour(), same ? kBlue : kRed);
    }
};

} // namespace

TEST_F(CompareTab, StartsEmptyWithItsHintsAndTabOrder) {
    EXPECT_TRUE(frmMainForm->txtFileNm->text().isEmpty());
    EXPECT_TRUE(frmMainForm->txtSource->text().isEmpty());
    EXPECT_TRUE(frmMainForm->lblResult->text().isEmpty());
    EXPECT_FALSE(frmMainForm->cmdCompare->isEnabled());
    EXPECT_TRUE(frmMainForm->txtFileNm->isReadOnly());
    EXPECT_EQ(VerdictColour(), WindowTextColour());
    EXPECT_EQ(frmMainForm->lblResult->textFormat(), Qt::PlainText);
    EXPECT_TRUE(frmMainForm->lblResult->font().bold());
    EXPECT_EQ(frmMainForm->lblResult->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(frmMainForm->lblResult->autoFillBackground());
    // The label fills its own background, so its Window colour is what shows. It has to match the
    // Button colour of the application palette.
    EXPECT_EQ(frmMainForm->lblResult->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(frmMainForm->grp1CmpSingleFile->title(), QStringLiteral("1. Select first file"));
    EXPECT_EQ(frmMainForm->grp2CmpSingleFile->title(),
              QStringLiteral("2. Enter MD5 sum of second file or select file"));
    EXPECT_EQ(frmMainForm->cmdCompare->text(), QStringLiteral("3. Compare!"));
    EXPECT_TRUE(frmMainForm->txtFileNm->toolTip().isEmpty());
    EXPECT_EQ(frmMainForm->cmdBrowseSingle->toolTip(),
              QStringLiteral("Click to select first file"));
    EXPECT_EQ(frmMainForm->txtSource->toolTip(),
              QStringLiteral("Enter 32 character MD5 sum or select/enter file (including path)"));
    EXPECT_EQ(frmMainForm->cmdBrowseSource->toolTip(),
              QStringLiteral("Click to select second file"));

    // The first box is no tab stop; the Tab key runs through the rest in this order.
    EXPECT_FALSE(frmMainForm->txtFileNm->focusPolicy() & Qt::TabFocus);
    const QWidget* expected[] = {frmMainForm->cmdBrowseSingle, frmMainForm->txtSource,
                                 frmMainForm->cmdBrowseSource, frmMainForm->cmdCompare};
    // The walk starts at the first expected control, so the first check holds by itself and the
    // later ones test the order.
    QWidget* next = frmMainForm->cmdBrowseSingle;
    for (const QWidget* control : expected) {
        EXPECT_EQ(next, control) << next->objectName().toStdString();
        // The focus chain also links widgets that the Tab key passes over, such as labels and the
        // read-only first box. These are skipped until a widget with the TabFocus bit comes up.
        // The step after the last control is not checked.
        do
            next = next->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus));
    }
}

TEST_F(CompareTab, CompareIsEnabledForAFirstFileAndASumOrASecondFile) {
    const QString first = MakeFile("first.bin", "abc");
    const QString second = MakeFile("second.bin", "abd");
    const QString sum = SumOf("abc");
    // This name has 33 characters, one too many for an MD5 sum, so only the file's existence can
    // enable the button for that text.
    MakeFile(sum + " ", "a file whose name is a pasted sum with a blank after it");
    // 26 letters and 6 digits make 32 characters, so the text has the length of an MD5 sum and
    // also names a file that exists.
    const QString thirtyTwo = QStringLiteral("abcdefghijklmnopqrstuvwxyz012345");
    MakeFile(thirtyTwo, "abc");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("sub folder"));
    const QString folder = folder_.filePath("sub folder");
    ASSERT_NE(folder.length(), 32); // 32 characters would count as a sum
    // Relative names in the table, such as "second.bin" and "sub folder", are looked up from the
    // current folder, so it must be the folder the files were made in.
    QDir::setCurrent(folder_.path());

    // The rows pair a state of the first box with a state of the second. The button needs an
    // existing file in the first box and, in the second, either 32 characters of whatever kind or
    // the name of an existing file.
    const struct {
        QString first, second;
        bool enabled;
    } cases[] = {
        {"", "", false},
        {first, "", false},
        {"", sum, false},
        {folder, sum, false}, // a folder is no file
        {first, folder, false},
        {first, "sub folder", false},
        {first, "not a sum but 32 characters long", true},
        {first, sum, true},
        {first, sum.toUpper(), true},
        {first, " " + sum, false}, // 33 characters naming no file
        {first, sum + " ", true},  // ... unless such a file exists
        {first, second, true},
        {first, "second.bin", true}, // relative to the current folder
        {first, "missing.bin", false},
        {first, thirtyTwo, true},
        {folder_.filePath("missing.bin"), second, false},
        {"first.bin", second, true},
    };
    for (const auto& c : cases) {
        frmMainForm->txtFileNm->setText(c.first);
        frmMainForm->txtSource->setText(c.second);
        // Checked only after both boxes are set, since between the two calls the form holds the
        // new first text with the second text of the previous row.
        EXPECT_EQ(frmMainForm->cmdCompare->isEnabled(), c.enabled)
            << "first \"" << c.first.toStdString() << "\" second \"" << c.second.toStdString()
            << "\"";
    }
}

TEST_F(CompareTab, ComparesWithASumOrASecondFileAndShowsTheVerdict) {
    const std::string content = Bytes(1000, 1);
    const std::string other = Bytes(1000, 2);
    const QString first = MakeFile("first.bin", content);
    const QString sum = SumOf(content);
    MakeFile("copy.bin", content);
    MakeFile("other.bin", other);
    MakeFile("abcdefghijklmnopqrstuvwxyz012345", content);
    QDir::setCurrent(folder_.path());

    // A text of 32 characters is taken as a file name if such a file exists and as a sum
    // otherwise. That is why the row of z's is a sum that cannot match, while the row of letters
    // and digits compares the content of a file.
    const struct {
        QString second;
        bool same;
    } cases[] = {
        {sum, true},
        {sum.toUpper(), true},
        {SumOf(other), false},
        {"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", false}, // 32 characters, no hexadecimal number
        {first, true},                               // the same file in both boxes
        {folder_.filePath("copy.bin"), true},
        {"copy.bin", true},
        {folder_.filePath("other.bin"), false},
        {"abcdefghijklmnopqrstuvwxyz012345", true}, // a file, not a sum
    };
    // The first file is picked once and stays for all rows. The checks at the end of the loop
    // confirm that a comparison leaves both boxes as they were.
    PickFirst(first);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second.toStdString());
        frmMainForm->txtSource->setText(c.second);
        Compare();
        ExpectVerdict(c.same);
        ExpectIdle(frmMainForm->pbCmpSgle);
        EXPECT_TRUE(frmMainForm->cmdCompare->isEnabled());
        EXPECT_EQ(frmMainForm->txtFileNm->text(), first);
        EXPECT_EQ(frmMainForm->txtSource->text(), c.second);
    }
    // The meaning is decided at each comparison: while a file in the current folder is
    // named after the first file's sum, the text names that file.
    const QString sumNamedFile = MakeFile(sum, other);
    frmMainForm->txtSource->setText(sum);
    // The text equals the first file's sum, yet the verdict is "different", because a file of that
    // name now exists and holds the other content.
    Compare();
    ExpectVerdict(false);
    QFile::remove(sumNamedFile);
    // No box has changed since the file was removed, so the new verdict can only come from looking
    // at the text again when the button is clicked.
    Compare();
    ExpectVerdict(true);
    EXPECT_TRUE(errors_.empty());
}

// 128 digits typed are SHA-512's or BLAKE2b-512's: compared as SHA-512 and, when they
// differ, as BLAKE2b-512; the verdict names the one that matched, and a sum that matches
// neither is different as both. A b2sum line pasted and taken with the link is BLAKE2b-512
// first. sha512sum and b2sum give the sums.
TEST_F(CompareTab, SumsOf128DigitsAreSHA512OrBLAKE2b512) {
    // 70000 bytes is more than one chunk of 65535, so the sums have to be carried over from one
    // read to the next.
    const QString first = MakeFile("first.bin", Bytes(70000, 5));
    const QString other = MakeFile("other.bin", Bytes(70000, 6));
    const QString sha512 = ToolSum("sha512sum", first);
    const QString blake2b = ToolSum("b2sum", first);
    if (sha512.isEmpty() || blake2b.isEmpty())
        GTEST_SKIP() << "sha512sum or b2sum is not installed";
    // This is the tagged form of a checksum line, with the algorithm and file name in front of the
    // digits. The tag decides which algorithm is tried first, not which one may match: the row
    // with the SHA-512 digits behind it still ends as the same.
    const QString tag = QStringLiteral("BLAKE2b (first.bin) = ");
    const char* const neither = "The SHA-512 and BLAKE2b-512 sums are different!";
    // In the rows that match neither algorithm, the order of the names in the verdict and tooltip
    // is the order of the attempts: SHA-512 first for typed digits, BLAKE2b-512 first for a pasted
    // tagged line.
    const struct {
        QString text;
        bool pasted; // pasted with Ctrl+V and taken with the link
        const char* verdict;
        const char* sums; // the algorithms of the sums in the verdict's tooltip
    } cases[] = {
        {sha512, false, "The SHA-512 sums are the same!", "SHA-512"},
        {blake2b, false, "The BLAKE2b-512 sums are the same!", "BLAKE2b-512"},
        {blake2b.toUpper(), false, "The BLAKE2b-512 sums are the same!", "BLAKE2b-512"},
        {ToolSum("b2sum", other), false, neither, "SHA-512 BLAKE2b-512"},
        {ToolSum("sha512sum", other), false, neither, "SHA-512 BLAKE2b-512"},
        {blake2b + QStringLiteral("  first.bin\n"), true, "The BLAKE2b-512 sums are the same!",
         "BLAKE2b-512"},
        {tag + blake2b, true, "The BLAKE2b-512 sums are the same!", "BLAKE2b-512"},
        {tag + sha512, true, "The SHA-512 sums are the same!", "SHA-512"},
        {tag + ToolSum("b2sum", other), true, "The BLAKE2b-512 and SHA-512 sums are different!",
         "BLAKE2b-512 SHA-512"},
    };
    ShowMainWindow();
    PickFirst(first);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        if (each.pasted) {
            // Pasting inserts at the caret, so text left by the previous row would become part of
            // the pasted line.
            frmMainForm->txtSource->clear();
            QGuiApplication::clipboard()->setText(each.text);
            frmMainForm->txtSource->setFocus();
            QTest::keyClick(frmMainForm->txtSource, Qt::Key_V, Qt::ControlModifier);
            // Visibility is true only for a widget in a shown window, which is why this test shows
            // the main window first. Without the link the next step would have nothing to take.
            ASSERT_TRUE(frmMainForm->lblUseSum->isVisible());
            frmMainForm->lblUseSum->clicked();
        } else {
            frmMainForm->txtSource->setText(each.text);
        }
        Compare();
        // Derived from the wording, so the table needs no separate column for the expected colour.
        const bool same = !QLatin1String(each.verdict).endsWith(QLatin1String("different!"));
        EXPECT_EQ(frmMainForm->lblResult->text(), QLatin1String(each.verdict));
        EXPECT_EQ(VerdictColour(), same ? kBlue : kRed);
        // Each tooltip line starts with an algorithm name and a blank. Joining these first words
        // checks which sums are listed as well as their order, for example "SHA-512 BLAKE2b-512"
        // after two failed attempts.
        QStringList tooltipSums;
        for (const QString& line : frmMainForm->lblResult->toolTip().split(QLatin1Char('\n')))
            tooltipSums << line.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(tooltipSums.join(QLatin1Char(' ')), QLatin1String(each.sums));
        ExpectIdle(frmMainForm->pbCmpSgle);
    }
    EXPECT_TRUE(errors_.empty());
}

// Sums of 40, 56, 64, 96 and 128 hexadecimal digits are typed sums of SHA-1, SHA-224,
// SHA-256, SHA-384 and SHA-512; the verdict names the algorithm.
TEST_F(CompareTab, TypedSumsOfTheOtherAlgorithmsCompareWithTheirNames) {
    const std::string content = Bytes(70000, 3);
    const QString first = MakeFile("first.bin", content);
    const QByteArray bytes = QByteArray::fromStdString(content);
    const struct {
        QCryptographicHash::Algorithm algorithm;
        const char* name;
        const char* namesWhenDifferent; // 128 digits are BLAKE2b-512's too
    } algorithms[] = {
        {QCryptographicHash::Sha1, "SHA-1", "SHA-1"},
        {QCryptographicHash::Sha224, "SHA-224", "SHA-224"},
        {QCryptographicHash::Sha256, "SHA-256", "SHA-256"},
        {QCryptographicHash::Sha384, "SHA-384", "SHA-384"},
        {QCryptographicHash::Sha512, "SHA-512", "SHA-512 and BLAKE2b-512"},
    };
    QDir::setCurrent(folder_.path());
    PickFirst(first);
    for (const auto& each : algorithms) {
        SCOPED_TRACE(each.name);
        const QString sum =
            QString::fromLatin1(QCryptographicHash::hash(bytes, each.algorithm).toHex());
        QString wrong = sum;
        // Changes one digit and keeps the length: a 0 becomes 1 and anything else becomes 0. The
        // text still selects the same algorithm but cannot match.
        wrong[5] = wrong[5] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        for (const QString& typed : {sum, sum.toUpper(), wrong}) {
            frmMainForm->txtSource->setText(typed);
            Compare();
            const bool same = typed != wrong;
            // The two name columns differ only for 128 digits. A match names the one algorithm
            // that matched, while a mismatch has ruled out both and names both.
            EXPECT_EQ(frmMainForm->lblResult->text(),
                      QStringLiteral("The %1 sums are %2!")
                          .arg(QLatin1String(same ? each.name : each.namesWhenDifferent),
                               same ? "the same" : "different"));
            EXPECT_EQ(VerdictColour(), same ? kBlue : kRed);
            ExpectIdle(frmMainForm->pbCmpSgle);
        }
    }
    // A text of such a length with a blank, or of a length no algorithm has, is a file
    // name: Compare stays off while no such file exists, and compares files once one does.
    const QString withBlank =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())
            .replace(10, 1, QLatin1Char(' '));
    // 63 and 65 lie on either side of the 64 digits of SHA-256. The text with the blank has the
    // right length, so it is refused for its content and not for its length.
    for (const QString& text :
         {withBlank, QString(63, QLatin1Char('a')), QString(65, QLatin1Char('a'))}) {
        frmMainForm->txtSource->setText(text);
        EXPECT_FALSE(frmMainForm->cmdCompare->isEnabled()) << text.toStdString();
    }
    MakeFile(withBlank, content);
    // The box held another text before, so this is a real change and the button's state is worked
    // out again now that the file exists.
    frmMainForm->txtSource->setText(withBlank);
    Compare();
    // The wording is that of MD5 although the name has the length of a SHA-256 sum, because two
    // files are compared by their MD5 sums.
    ExpectVerdict(true);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(CompareTab, TheVerdictIsClearedOnlyWhenABoxReallyChanges) {
    ShowMainWindow();
    const QString first = MakeFile("first.bin", "abc");
    const QString second = MakeFile("second.bin", "abc");
    PickFirst(first);
    Pick(frmMainForm->cmdBrowseSource, second);
    Compare();
    ExpectVerdict(true);

    // Picking the file a box already shows, cancelling the dialog and moving the caret
    // change no text.
    PickFirst(first);
    Pick(frmMainForm->cmdBrowseSource, second);
    AnswerNextFileDialog({});
    frmMainForm->cmdBrowseSource->click();
    frmMainForm->txtSource->setFocus();
    QTest::keyClick(frmMainForm->txtSource, Qt::Key_Left);
    QTest::keyClick(frmMainForm->txtSource, Qt::Key_Home);
    ExpectVerdict(true);

    // A character typed clears it; the colour stays until the next comparison.
    QTest::keyClick(frmMainForm->txtSource, Qt::Key_X);
    // The Home key left the caret in front of the path, so the X is put before it. The text then
    // names no existing file, which also turns the button off below.
    EXPECT_TRUE(frmMainForm->lblResult->text().isEmpty());
    EXPECT_EQ(VerdictColour(), kBlue);
    EXPECT_FALSE(frmMainForm->cmdCompare->isEnabled());
    // Removing the X restores the old path, and that alone enables the button again.
    QTest::keyClick(frmMainForm->txtSource, Qt::Key_Backspace);
    EXPECT_TRUE(frmMainForm->cmdCompare->isEnabled());
}

TEST_F(CompareTab, BrowseUsesTheSharedDialogAndShowsTheEndOfTheName) {
    // Another tab left the dialog set its own way.
    frmMainForm->OpenDialog1->MultiSelect = true;
    frmMainForm->OpenDialog1->Filter = QStringLiteral("MD5 Files (*.md5)|*.md5");
    // A leftover name from another tab. It should still reach the first request as the starting
    // name, while the title, the filter and the single selection are set anew for this tab.
    frmMainForm->OpenDialog1->FileName = QStringLiteral("/elsewhere/list.md5");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("a folder with a rather long name to scroll"));
    const QString first =
        MakeFile("a folder with a rather long name to scroll/first file.bin", "abc");
    const QString second = MakeFile("second.bin", "abc");

    PickFirst(first);
    Pick(frmMainForm->cmdBrowseSource, second);
    // Must hold before the requests are read by index below.
    ASSERT_EQ(fileDialogRequests_.size(), 2u);
    for (const TFileDialogRequest& request : fileDialogRequests_) {
        EXPECT_EQ(request.kind, TFileDialogRequest::TKind::Open);
        EXPECT_EQ(request.title, QStringLiteral("Select file to query"));
        EXPECT_EQ(request.filter, QStringLiteral("All Files (*.*)|*.*"));
        EXPECT_FALSE(request.multiple);
    }
    EXPECT_EQ(fileDialogRequests_[0].fileName, QStringLiteral("/elsewhere/list.md5"));
    // The shared dialog keeps the last chosen name, so the second box's dialog starts from the
    // file picked for the first.
    EXPECT_EQ(fileDialogRequests_[1].fileName, first);
    EXPECT_EQ(QDir::currentPath(), folder_.path()); // the last chosen file's folder

    for (QLineEdit* box : {frmMainForm->txtFileNm, frmMainForm->txtSource}) {
        // With the caret at the end, a box too narrow for the path scrolls to the file name.
        EXPECT_EQ(box->cursorPosition(), box->text().length());
        EXPECT_FALSE(box->hasSelectedText());
    }
    EXPECT_EQ(frmMainForm->txtFileNm->text(), first);
    EXPECT_EQ(frmMainForm->txtSource->text(), second);
    EXPECT_TRUE(frmMainForm->cmdCompare->isEnabled());

    // Cancelling changes nothing.
    AnswerNextFileDialog({});
    frmMainForm->cmdBrowseSingle->click();
    EXPECT_EQ(frmMainForm->txtFileNm->text(), first);
    // The dialog object still holds the second file, the last one chosen, so a cancelled dialog
    // leaves its name alone too.
    EXPECT_EQ(frmMainForm->OpenDialog1->FileName, second);
}

TEST_F(CompareTab, NamesLongerThan260CharactersWork) {
    // Three folder names of 100 characters and two separators make 302 characters before the test
    // folder and file name are added, while each single name stays short enough for common file
    // systems.
    const QString longFolder = QString(100, QLatin1Char('d')) + "/" +
                               QString(100, QLatin1Char('e')) + "/" +
                               QString(100, QLatin1Char('f'));
    ASSERT_TRUE(QDir(folder_.path()).mkpath(longFolder));
    const QString first = MakeFile(longFolder + "/first.bin", "abc");
    const QString second = MakeFile(longFolder + "/second.bin", "abc");
    ASSERT_GT(second.length(), 300);
    PickFirst(first);
    Pick(frmMainForm->cmdBrowseSource, second);
    EXPECT_EQ(frmMainForm->txtSource->text(), second);
    Compare();
    ExpectVerdict(true);
}

TEST_F(CompareTab, FileModeHashesTheSecondFileFirst) {
    // The first file's third chunk sets the bar to 79 and its last chunk makes no step;
    // the second file's third and last chunk sets it to 100. The bar ends where the file
    // hashed last left it.
    const QString first = MakeFile("first.bin", Bytes(250000, 1));
    // The sizes are chosen to give different final values. 250000 bytes are three full chunks and
    // a rest, and 3 * 65535 / 250000 is 78.6 percent, rounded to 79; exactly three chunks end at
    // 100. Hashing in the other order would leave 100.
    const QString second = MakeFile("second.bin", Bytes(3 * kChunk, 2));
    PickFirst(first);
    frmMainForm->txtSource->setText(second);
    Compare();
    ExpectVerdict(false);
    EXPECT_EQ(frmMainForm->pbCmpSgle->value(), 79);
}

namespace {

// Notes what the verdict line and the bar show each time the verdict line is painted.
class TPaintWatcher : public QObject {
public:
    struct TSeen {
        QString verdict;
        bool barShown;
        int bar;
    };
    std::vector<TSeen> seen;

protected:
    // Installed on the verdict label, the filter sees a paint event before the label handles it,
    // so it records the state that is about to be drawn.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            seen.push_back({frmMainForm->lblResult->text(), frmMainForm->pbCmpSgle->isVisible(),
                            frmMainForm->pbCmpSgle->value()});
        // Returning false passes the event on, so the label is still painted.
        return false;
    }
};

} // namespace

TEST_F(CompareTab, ComparingShowsAtOnceWithTheBarWhereTheLastComparisonLeftIt) {
    ShowMainWindow();
    const std::string big = Bytes(250000, 1);
    PickFirst(MakeFile("big.bin", big));
    frmMainForm->txtSource->setText(SumOf(big));
    Compare();
    ASSERT_EQ(frmMainForm->pbCmpSgle->value(), 79);

    // A short file makes no progress step, so no event runs while it is hashed: only the
    // immediate repaint can show "Comparing..." and the bar.
    PickFirst(MakeFile("small.bin", "abc"));
    frmMainForm->txtSource->setText(SumOf("abc"));
    // Carries out the repaints still waiting from filling the boxes. Otherwise the first recorded
    // paint could belong to them and not to the comparison.
    QApplication::processEvents();
    TPaintWatcher watcher;
    frmMainForm->lblResult->installEventFilter(&watcher);
    Compare();
    frmMainForm->lblResult->removeEventFilter(&watcher);
    // Guards the calls to front() below. Only the first paint matters, since later ones may
    // already show the verdict.
    ASSERT_FALSE(watcher.seen.empty());
    EXPECT_EQ(watcher.seen.front().verdict, kComparing);
    EXPECT_TRUE(watcher.seen.front().barShown);
    EXPECT_EQ(watcher.seen.front().bar, 79);
    ExpectVerdict(true);
    EXPECT_EQ(frmMainForm->pbCmpSgle->value(), 79);
}

TEST_F(CompareTab, OnlyTheTabsAreDisabledWhileAFileIsHashed) {
    ShowMainWindow();
    const std::string big = Bytes(10 * kChunk, 1);
    PickFirst(MakeFile("big.bin", big));
    frmMainForm->txtSource->setText(SumOf(big));
    // Shows that the queued checks ran. If no progress step came, they would be passed over in
    // silence during the comparison.
    bool ranAtStep = false;
    AtNextProgressStep([&] {
        ranAtStep = true;
        EXPECT_FALSE(frmMainForm->PageControl1->isEnabled());
        EXPECT_TRUE(frmMainForm->pbCmpSgle->isVisible());
        // The first step comes after chunk 3 of 10, hence 30.
        EXPECT_EQ(frmMainForm->pbCmpSgle->value(), 30);
        EXPECT_EQ(AppCursor(), TAppCursor::Wait);
        EXPECT_EQ(frmMainForm->lblResult->text(), kComparing);
        EXPECT_EQ(VerdictColour(), WindowTextColour());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 frmMainForm->cmdClose, frmMainForm->lblAbout, frmMainForm->lblChk4Updt})
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    });
    Compare();
    EXPECT_TRUE(ranAtStep);
    ExpectVerdict(true);
    ExpectIdle(frmMainForm->pbCmpSgle);
    EXPECT_EQ(frmMainForm->pbCmpSgle->value(), 90); // chunk 9 of 10 made the last step
}

TEST_F(CompareTab, AFailureIsReportedAfterTheTabIsUsableAgain) {
    const std::string content = Bytes(10 * kChunk, 1);
    enum class TBreak { DeleteFirst, DeleteSecond, DeleteBoth, CutSecondShort };
    // Each row breaks the files in its own way. With both deleted the message names the first
    // file, although the second one is hashed first when two files are compared.
    const struct {
        const char* name;
        bool sumMode;
        TBreak how;
        const char* message; // empty: "Cannot open file" with the first or second name
        bool namesFirst;
    } cases[] = {
        {"sum, first file deleted", true, TBreak::DeleteFirst, "", true},
        {"files, first file deleted", false, TBreak::DeleteFirst, "", true},
        {"files, second file deleted", false, TBreak::DeleteSecond, "", false},
        {"files, both deleted", false, TBreak::DeleteBoth, "", true},
        {"files, second cut short while hashed", false, TBreak::CutSecondShort,
         "Stream read error.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        // Both files are written anew for each row, since the row before may have deleted or
        // shortened them.
        const QString first = MakeFile("first.bin", content);
        const QString second = MakeFile("second.bin", content);
        PickFirst(first);
        frmMainForm->txtSource->setText(c.sumMode ? SumOf(content) : second);
        const QString sourceText = frmMainForm->txtSource->text();
        // The files go only after both boxes are filled. Deleted earlier, they would have left the
        // button disabled and the comparison could not start.
        if (c.how == TBreak::DeleteFirst || c.how == TBreak::DeleteBoth)
            QFile::remove(first);
        if (c.how == TBreak::DeleteSecond || c.how == TBreak::DeleteBoth)
            QFile::remove(second);
        // The second file is hashed first, so the step after its third chunk falls within it. It
        // is cut to 196705 bytes, which leaves 100 bytes where the next full chunk of 65535 was
        // due.
        if (c.how == TBreak::CutSecondShort) // inside the chunk after the third
            AtNextProgressStep([&] { QFile::resize(second, 3 * kChunk + 100); });
        // Replaces the error box for this test so that the form is examined at the moment the
        // message appears. Checking only after Compare() would not show whether the form was idle
        // before the box or after it.
        Interactions::errorBox = [this](QWidget*, const QString&, const QString& text) {
            errors_.push_back(text);
            ExpectIdle(frmMainForm->pbCmpSgle);
        };

        Compare(); // still enabled: nothing tests the files until a box changes
        ASSERT_EQ(errors_.size(), 1u);
        const QString expected = *c.message != '\0'
                                     ? QString::fromLatin1(c.message)
                                     : "Cannot open file " + (c.namesFirst ? first : second) + ".";
        EXPECT_EQ(errors_[0], expected);
        ExpectIdle(frmMainForm->pbCmpSgle);
        // A failed comparison gives no verdict, so the label keeps the text and neutral colour set
        // at the start.
        EXPECT_EQ(frmMainForm->lblResult->text(), kComparing);
        EXPECT_EQ(VerdictColour(), WindowTextColour());
        EXPECT_EQ(frmMainForm->txtFileNm->text(), first);
        EXPECT_EQ(frmMainForm->txtSource->text(), sourceText);
        EXPECT_TRUE(frmMainForm->cmdCompare->isEnabled());
        EXPECT_TRUE(frmMainForm->PageControl1->isEnabled());
    }
}

TEST_F(CompareTab, ACloseRequestWhileHashingEndsTheProgramAfterTheComparison) {
    // The two requests take different routes. One is a real mouse click on the button; the other
    // sends a close event to the native window's object, which exists only once the window has
    // been shown.
    const struct {
        const char* name;
        std::function<void()> request;
    } requests[] = {
        {"Close button", [] { QTest::mouseClick(frmMainForm->cmdClose, Qt::LeftButton); }},
        {"close box",
         [] {
             QCloseEvent close;
             QApplication::sendEvent(frmMainForm->windowHandle(), &close);
         }},
    };
    // 30 chunks put the first step at 3 of 30, or 10 percent, leaving most of the file to hash
    // after the request. The last chunk is also a third one, so a completed run ends at 100.
    const std::string big = Bytes(30 * kChunk, 1);
    const QString file = MakeFile("big.bin", big);
    ShowMainWindow();
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        // The previous pass left the bar at 100. Starting from 0 makes the 10 and the 100 checked
        // below results of this pass.
        frmMainForm->pbCmpSgle->setValue(0);
        PickFirst(file);
        frmMainForm->txtSource->setText(SumOf(big));
        QString verdictAtClose;
        int barAtClose = -1;
        bool comparisonReturned = false;
        QTimer watchdog; // ends the loop should the close request be lost
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(30000);
        // The comparison runs inside the program's event loop, as it does for a user.
        QMetaObject::invokeMethod(
            frmMainForm,
            [&] {
                // Queued from inside the call that starts the comparison, so it runs when events
                // are handled during hashing and not before the click.
                AtNextProgressStep([&] {
                    r.request();
                    // Read after the request has returned: the comparison is still under way and
                    // the bar stands at its first step.
                    verdictAtClose = frmMainForm->lblResult->text();
                    barAtClose = frmMainForm->pbCmpSgle->value();
                });
                Compare();
                comparisonReturned = true;
            },
            Qt::QueuedConnection);
        // 0 is the result of an ordinary end of the program. The watchdog would give 1, so a lost
        // request fails here instead of blocking the test run.
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(comparisonReturned);
        EXPECT_EQ(verdictAtClose, kComparing);
        EXPECT_EQ(barAtClose, 10);
        // The rest of the file was hashed and the verdict shown, with the window on
        // screen until the loop ended.
        ExpectVerdict(true);
        EXPECT_EQ(frmMainForm->pbCmpSgle->value(), 100);
        EXPECT_TRUE(frmMainForm->isVisible());
        ExpectIdle(frmMainForm->pbCmpSgle);
        EXPECT_TRUE(errors_.empty());
    }
}

TEST_F(CompareTab, AWindowOpenedWhileHashingHoldsTheComparisonUntilItCloses) {
    // The link is a pointer to a member, looked up in the main form at the click. The window
    // pointers are copied when the table is built, so both windows must exist by then.
    const struct {
        const char* name;
        TLinkLabel* TfrmMainForm::*link;
        QDialog* window;
        TAppCursor pointerAfter; // the Updates link leaves the default pointer
    } cases[] = {
        {"About", &TfrmMainForm::lblAbout, frmAbout, TAppCursor::Wait},
        {"Updates", &TfrmMainForm::lblChk4Updt, frmChk4Updt, TAppCursor::Default},
    };
    const std::string big = Bytes(10 * kChunk, 1);
    const QString file = MakeFile("big.bin", big);
    ShowMainWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modalWindows_.clear();
        frmMainForm->pbCmpSgle->setValue(0);
        PickFirst(file);
        frmMainForm->txtSource->setText(SumOf(big));
        QString verdictWhileOpen;
        std::vector<int> barWhileOpen;
        // Starts with a value other than the one expected, so a window that never opened cannot
        // pass the check below.
        TAppCursor pointerWhileOpen = TAppCursor::Wait;
        TAppCursor pointerAfterClose = TAppCursor::Default;
        // Runs while the window is open. The bar is read before and after events are processed,
        // which would reveal hashing that goes on behind the window.
        whileModal_ = [&](QDialog*) {
            verdictWhileOpen = frmMainForm->lblResult->text();
            pointerWhileOpen = AppCursor();
            barWhileOpen.push_back(frmMainForm->pbCmpSgle->value());
            QApplication::processEvents();
            barWhileOpen.push_back(frmMainForm->pbCmpSgle->value());
        };
        AtNextProgressStep([&] {
            QTest::mouseClick(frmMainForm->*c.link, Qt::LeftButton);
            // The click returns only when the window has closed, so this is the pointer with which
            // hashing resumes.
            pointerAfterClose = AppCursor();
        });
        Compare();
        ASSERT_EQ(modalWindows_.size(), 1u);
        EXPECT_EQ(modalWindows_[0], c.window);
        EXPECT_EQ(verdictWhileOpen, kComparing);
        // Both readings are the first step's 30, because the window's event loop runs inside that
        // step and the hashing code waits for it to return.
        EXPECT_EQ(barWhileOpen, std::vector<int>({30, 30}));
        EXPECT_EQ(pointerWhileOpen, TAppCursor::Default);
        EXPECT_EQ(pointerAfterClose, c.pointerAfter);
        ExpectVerdict(true);
        // After the window closes the remaining steps at chunks 6 and 9 still take place, and
        // chunk 10 makes none, so the bar ends at 90 as in an undisturbed comparison.
        EXPECT_EQ(frmMainForm->pbCmpSgle->value(), 90);
        ExpectIdle(frmMainForm->pbCmpSgle);
    }
}
