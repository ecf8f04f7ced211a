// Signed downloads checked in the window as a user checks them, on the first tab (the sum
// offered beside the image taken, or the signature picked as the second file) and on the
// verify tab (the list, or its signature, verified), each beside the verdict of gpgv on
// the same files.
#include "scratch_folder.h"
#include "signature_tools.h"
#include "signed_downloads.h"
#include "verify_tab_fixture.h"

#include "gui/main_window/signature_line.h"
#include "signature/signature_files.h"
#include "signature/signature_words.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

struct TSignedCase {
    const char* folder;
    const char* list;      // beside x.iso
    const char* signature; // beside it, as a user may pick it; empty: none
    // What gpgv says of the same files; empty where it is not asked (a huge file).
    const char* reference;
    // The signature's line; "{key}" stands for the signer's fingerprint, grouped. Empty:
    // no line.
    std::string words;
    const char* signer; // whose fingerprint
    bool same;          // the sum listed matches
    bool against;       // the signature tells against the list or the image
    bool listSigned;    // the signature is the list's, not the image's
};

// A line's text as words: without the points where a long name may break, and with the
// fingerprint's groups, which do not break, apart by plain blanks.
QString AsWords(QString text) {
    return text.remove(QChar(0x200B)).replace(QChar(0x00A0), QLatin1Char(' '));
}

QColor TextColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

class SignedDownloads : public TVerifyTabFixture {
protected:
    void SetUp() override {
        TVerifyTabFixture::SetUp();
        // The keyring of the user the tests play.
        previousHome_ = qgetenv("GNUPGHOME");
        qputenv("GNUPGHOME", QByteArray::fromStdString(downloads_ + "/gnupg"));
        ShowMainWindow();
    }
    void TearDown() override {
        qputenv("GNUPGHOME", previousHome_);
        TVerifyTabFixture::TearDown();
    }

    QString In(const TSignedCase& c, const std::string& name) const {
        return QString::fromStdString(downloads_ + "/" + c.folder + "/" + name);
    }
    static TSignatureLine* Line(QWidget* page) {
        TSignatureLine* line = page->findChild<TSignatureLine*>();
        EXPECT_NE(line, nullptr);
        return line;
    }
    // Waits for the line's check to end; the words it shows then.
    static QString CheckedWords(TSignatureLine* line) {
        if (line->Found() && !line->Verdict()) {
            QSignalSpy checked(line, &TSignatureLine::checked);
            EXPECT_TRUE(checked.wait(10'000));
        }
        return line->Text()->isHidden() ? QString() : AsWords(line->Text()->text());
    }
    static QString Expected(const TSignedCase& c) {
        QString words = QString::fromStdString(c.words);
        return words.replace(QStringLiteral("{key}"),
                             QString::fromStdString(GroupedFingerprint(Fingerprint(c.signer))));
    }
    // The signature's line as a user sees and hears it: its words, the error colour when
    // the signature tells against the file, "Use key file..." when the key is unknown.
    void ExpectLine(TSignatureLine* line, const TSignedCase& c, const QString& words,
                    bool wantsKey) {
        EXPECT_EQ(CheckedWords(line), words) << c.folder;
        if (words.isEmpty())
            return;
        EXPECT_EQ(TextColour(line->Text()) == kRed, c.against) << c.folder;
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(line->Text());
        EXPECT_EQ(AsWords(text->text(QAccessible::Name)), words);
        EXPECT_EQ(text->text(QAccessible::Description), QStringLiteral("Signature"));
        EXPECT_EQ(line->UseKeyFile()->isVisible(), wantsKey) << c.folder;
        if (wantsKey) {
            EXPECT_EQ(
                QAccessible::queryAccessibleInterface(line->UseKeyFile())->text(QAccessible::Name),
                QStringLiteral("Use key file..."));
        }
    }
    // The first tab's verdict: its words as ever, blue only when no signature tells
    // against it, and a screen reader hears the signature's words with it then.
    // algorithm: of the sums compared; a signature over the image picked as the second file
    // stands for the image, compared by MD5 with itself.
    void ExpectVerdict(const TSignedCase& c, const QString& words,
                       const QString& algorithm = QStringLiteral("SHA-256")) {
        QLabel* verdict = frmMainForm->lblResult;
        EXPECT_EQ(verdict->text().toStdString(),
                  ("The " + algorithm + (c.same ? " sums are the same!" : " sums are different!"))
                      .toStdString())
            << c.folder;
        const QColor expected = !c.same     ? kRed
                                : c.against ? QApplication::palette().color(QPalette::WindowText)
                                            : kBlue;
        EXPECT_EQ(TextColour(verdict), expected) << c.folder;
        if (!words.isEmpty()) {
            EXPECT_EQ(verdict->accessibleDescription().startsWith(words), c.same && c.against)
                << c.folder;
        }
    }
    void Compare() {
        ASSERT_TRUE(frmMainForm->cmdCompare->isEnabled());
        frmMainForm->cmdCompare->click();
    }
    void PickFirst(const QString& path) {
        QSignalSpy shown(frmMainForm, &TfrmMainForm::sumBesideFirstFileShown);
        AnswerNextFileDialog({path});
        frmMainForm->cmdBrowseSingle->click();
        EXPECT_TRUE(shown.wait());
    }

    const std::string downloads_ = ::SignedDownloads();
    QByteArray previousHome_;
};

const std::vector<TSignedCase> kCases = {
    {"good", "SHA256SUMS", "SHA256SUMS.gpg", "GOODSIG",
     "SHA256SUMS is signed by Good Signer <good@example.com>, key {key}", "good@example.com", true,
     false, true},
    {"changed", "SHA256SUMS", "SHA256SUMS.gpg", "BADSIG",
     "The signature does not match: SHA256SUMS was changed after it was signed", "", false, true,
     true},
    {"unknown", "SHA256SUMS", "SHA256SUMS.gpg", "NO_PUBKEY",
     "SHA256SUMS is signed by key {key}, which is not among your keys. Get this key from the "
     "publisher's site, then check again",
     "unknown@example.com", true, false, true},
    {"expired", "SHA256SUMS", "SHA256SUMS.gpg", "EXPKEYSIG",
     "SHA256SUMS is signed by Expired Signer <expired@example.com>, key {key}, but that key "
     "has expired",
     "expired@example.com", true, true, true},
    {"revoked", "SHA256SUMS", "SHA256SUMS.gpg", "REVKEYSIG",
     "SHA256SUMS is signed by Revoked Signer <revoked@example.com>, key {key}, but its owner "
     "has revoked that key: do not trust it",
     "revoked@example.com", true, true, true},
    {"clearsigned", "CHECKSUM", "", "GOODSIG",
     "CHECKSUM is signed by Good Signer <good@example.com>, key {key}", "good@example.com", true,
     false, true},
    {"image", "SHA256SUMS", "x.iso.sig", "GOODSIG",
     "x.iso is signed by Good Signer <good@example.com>, key {key}", "good@example.com", true,
     false, false},
    {"another", "SHA256SUMS", "SHA256SUMS.gpg", "BADSIG",
     "The signature does not match: SHA256SUMS was changed after it was signed", "", true, true,
     true},
    {"garbage", "SHA256SUMS", "SHA256SUMS.gpg", "exit 2",
     "SHA256SUMS.gpg is not a signature of SHA256SUMS that can be checked", "", true, true, true},
    {"huge", "SHA256SUMS", "SHA256SUMS.gpg", "",
     "Cannot read the signature SHA256SUMS.gpg: it is too large to be a signature", "", true, true,
     true},
    {"unsigned", "SHA256SUMS", "", "", "", "", true, false, false},
};

} // namespace

TEST_F(SignedDownloads, TheToolsVerdictIsTheOneTheWindowShows) {
    for (const TSignedCase& c : kCases) {
        const std::string list = In(c, c.list).toStdString();
        const std::optional<TFoundSignature> found =
            c.listSigned ? SignatureOfList(list) : SignatureOverFile(In(c, "x.iso").toStdString());
        EXPECT_EQ(found.has_value(), !c.words.empty()) << c.folder;
        if (found && *c.reference != '\0') {
            EXPECT_NE(ToolVerdict(*found).find(c.reference), std::string::npos) << c.folder;
        }
    }
}

TEST_F(SignedDownloads, TheFirstTabChecksTheSignatureWithTheSum) {
    TSignatureLine* line = Line(frmMainForm->tsCmpSgle);
    const int height = frmMainForm->height();
    for (const TSignedCase& c : kCases) {
        const QString words = Expected(c);
        const bool wantsKey = std::string(c.folder) == "unknown";
        // The sum beside the image, taken from the link.
        PickFirst(In(c, "x.iso"));
        EXPECT_EQ(frmMainForm->lblUseSum->text(),
                  QStringLiteral("Use the SHA-256 sum from ") + c.list +
                      (c.listSigned ? QString() : QStringLiteral(" (not signed)")))
            << c.folder;
        frmMainForm->lblUseSum->clicked();
        Compare();
        ExpectLine(line, c, words, wantsKey);
        ExpectVerdict(c, words);
        // The signature picked as the second file stands for what it signs.
        if (*c.signature != '\0') {
            AnswerNextFileDialog({In(c, c.signature)});
            frmMainForm->cmdBrowseSource->click();
            Compare();
            ExpectLine(line, c, words, wantsKey);
            ExpectVerdict(c, words,
                          c.listSigned ? QStringLiteral("SHA-256") : QStringLiteral("MD5"));
        }
        // A change of either box takes the line away with the verdict, and the room the
        // window made for it.
        frmMainForm->txtSource->setText(QStringLiteral("x"));
        EXPECT_TRUE(line->Text()->isHidden());
        EXPECT_EQ(frmMainForm->height(), height) << c.folder;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SignedDownloads, TheVerifyTabChecksTheListsSignatureBesideTheRun) {
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    TSignatureLine* line = Line(frmMainForm->tsCmpMD5);
    for (const TSignedCase& c : kCases) {
        const QString words = c.listSigned ? Expected(c) : QString();
        const std::vector<TRowSeen> rows = {
            {QStringLiteral("x.iso"),
             c.same ? QStringLiteral("OK (SHA-256)") : QStringLiteral("Different sum (SHA-256)")}};
        const QString status = c.same ? QStringLiteral("1 file compared: 0 failed")
                                      : QStringLiteral("1 file compared: 1 failed");
        VerifyFile(In(c, c.list));
        EXPECT_EQ(Rows(), rows) << c.folder;
        EXPECT_EQ(Status(), status) << c.folder;
        ExpectLine(line, c, words, std::string(c.folder) == "unknown");
        // Under the status line, which keeps its place.
        if (!words.isEmpty()) {
            EXPECT_GE(line->Text()->y(), frmMainForm->lblCmpMD5->geometry().bottom());
        }
        if (*c.signature == '\0')
            continue;
        // The signature given in its place stands for its list; one over the image says
        // who signed the image and reads none of it as a list.
        VerifyFile(In(c, c.signature));
        ExpectLine(line, c, Expected(c), std::string(c.folder) == "unknown");
        if (c.listSigned) {
            EXPECT_EQ(Rows(), rows) << c.folder;
            EXPECT_EQ(Status(), status) << c.folder;
        } else {
            EXPECT_TRUE(Rows().empty());
            EXPECT_EQ(Status(),
                      QStringLiteral("x.iso.sig signs x.iso, which is not a checksum list"));
        }
    }
    EXPECT_TRUE(errors_.empty());
}

// A key the user picks serves that check alone: the signature turns good, and the user's
// keyring stays as it was.
TEST_F(SignedDownloads, UseKeyFileChecksAgainWithThePublishersKey) {
    const TSignedCase& unknown = kCases[2];
    const std::string keyring = ReadFileBytes(downloads_ + "/gnupg/pubring.kbx");
    const QString good =
        QStringLiteral("SHA256SUMS is signed by Unknown Signer "
                       "<unknown@example.com>, key ") +
        QString::fromStdString(GroupedFingerprint(Fingerprint("unknown@example.com")));
    const QString key = QString::fromStdString(downloads_ + "/keys/unknown.asc");

    PickFirst(In(unknown, "x.iso"));
    frmMainForm->lblUseSum->clicked();
    Compare();
    TSignatureLine* compareLine = Line(frmMainForm->tsCmpSgle);
    ExpectLine(compareLine, unknown, Expected(unknown), true);
    // Reached with Tab after Compare.
    frmMainForm->cmdCompare->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), compareLine->UseKeyFile())
        << QApplication::focusWidget()->objectName().toStdString();
    AnswerNextFileDialog({key});
    QTest::mouseClick(compareLine->UseKeyFile(), Qt::LeftButton);
    EXPECT_EQ(CheckedWords(compareLine), good);
    EXPECT_TRUE(compareLine->UseKeyFile()->isHidden());
    EXPECT_EQ(TextColour(frmMainForm->lblResult), kBlue);
    // Compared again, the key picked is gone.
    Compare();
    EXPECT_EQ(CheckedWords(compareLine), Expected(unknown));

    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    VerifyFile(In(unknown, "SHA256SUMS"));
    TSignatureLine* verifyLine = Line(frmMainForm->tsCmpMD5);
    ExpectLine(verifyLine, unknown, Expected(unknown), true);
    AnswerNextFileDialog({});
    QTest::mouseClick(verifyLine->UseKeyFile(), Qt::LeftButton);
    EXPECT_EQ(CheckedWords(verifyLine), Expected(unknown)); // cancelled: nothing changes
    AnswerNextFileDialog({key});
    QTest::mouseClick(verifyLine->UseKeyFile(), Qt::LeftButton);
    EXPECT_EQ(CheckedWords(verifyLine), good);
    EXPECT_EQ(ReadFileBytes(downloads_ + "/gnupg/pubring.kbx"), keyring);
    EXPECT_TRUE(errors_.empty());
}

// A signature picked as the second file whose list gives no sum for the first file says so;
// the list is not hashed as a file, and no "different" shows.
TEST_F(SignedDownloads, ASignedListWithoutTheFirstFileIsNoSecondFile) {
    const std::string good = downloads_ + "/good/";
    scratch_.Write("y.iso", "another download\n");
    scratch_.Write("SHA256SUMS", ReadFileBytes(good + "SHA256SUMS"));
    scratch_.Write("SHA256SUMS.gpg", ReadFileBytes(good + "SHA256SUMS.gpg"));
    PickFirst(folder_.filePath(QStringLiteral("y.iso")));
    AnswerNextFileDialog({folder_.filePath(QStringLiteral("SHA256SUMS.gpg"))});
    frmMainForm->cmdBrowseSource->click();
    Compare();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_.front().toStdString(),
              "SHA256SUMS gives no sum for y.iso."); // the report ends it
    EXPECT_EQ(frmMainForm->lblResult->text(), QStringLiteral("Comparing..."));
    EXPECT_TRUE(Line(frmMainForm->tsCmpSgle)->Text()->isHidden());
    ExpectIdle(frmMainForm->pbCmpSgle);
}
