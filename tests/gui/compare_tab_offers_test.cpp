// The first tab's offers of a published sum (found beside the first file, on the clipboard,
// in the second box) and the sums a comparison computed, through the real tab.
#include "program_fixture.h"

#include "gui/shell/short_clipboard_text.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QUrl>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string kDownload = "the bytes of a download\n";
const std::string kOtherBytes = "another file\n";

std::string Hex(const std::string& bytes, QCryptographicHash::Algorithm algorithm) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), algorithm)
        .toHex()
        .toStdString();
}
const std::string kMD5 = Hex(kDownload, QCryptographicHash::Md5);
const std::string kSha256 = Hex(kDownload, QCryptographicHash::Sha256);
const std::string kSha512 = Hex(kDownload, QCryptographicHash::Sha512);
const std::string kBlake2 = Hex(kDownload, QCryptographicHash::Blake2b_512);
const std::string kWrong256 = Hex(kOtherBytes, QCryptographicHash::Sha256);

std::string Line(const std::string& sum, const std::string& name) {
    return sum + "  " + name + "\n";
}

struct TNeighbour {
    std::string name;
    std::string bytes; // "/": a folder; "|": a FIFO
};

class CompareTabOffers : public TProgramFixture {
protected:
    void SetUp() override {
        TProgramFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    // x.iso in a folder of its own with the neighbours given; returns its path.
    QString Download(const std::string& folder, const std::vector<TNeighbour>& neighbours) {
        const fs::path path = scratch_.Path() / folder;
        scratch_.Write(folder + "/x.iso", kDownload);
        for (const TNeighbour& neighbour : neighbours) {
            if (neighbour.bytes == "/")
                fs::create_directory(path / neighbour.name);
            else if (neighbour.bytes == "|")
                EXPECT_EQ(::mkfifo((path / neighbour.name).c_str(), 0600), 0);
            else
                scratch_.Write(folder + "/" + neighbour.name, neighbour.bytes);
        }
        return QString::fromStdString((path / "x.iso").string());
    }
    // Picks the first file and waits until the lists beside it have been read.
    void PickFirst(const QString& path) {
        QSignalSpy shown(frmMainForm, &TfrmMainForm::sumBesideFirstFileShown);
        AnswerNextFileDialog({path});
        frmMainForm->cmdBrowseSingle->click();
        EXPECT_TRUE(shown.wait()) << path.toStdString();
    }
    // The note beside the link, or nothing when it is hidden.
    std::string Note() const {
        QLabel* note = frmMainForm->lblSumsDisagree;
        EXPECT_EQ(note->accessibleName(), note->toolTip());
        // The line shows what the note says within its width.
        EXPECT_LE(note->fontMetrics().horizontalAdvance(note->text()), note->width());
        EXPECT_EQ(note->text().isEmpty(), note->toolTip().isEmpty());
        // A screen reader on the link, the tab stop beside the note, reads the note too.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(frmMainForm->lblUseSum)
                      ->text(QAccessible::Description),
                  note->toolTip());
        return note->isHidden() ? std::string() : note->toolTip().toStdString();
    }
    // The link's text, or nothing when it is hidden.
    std::string Offer() const {
        return frmMainForm->lblUseSum->isHidden() ? std::string()
                                                  : frmMainForm->lblUseSum->text().toStdString();
    }
    QString Verdict() {
        EXPECT_TRUE(frmMainForm->cmdCompare->isEnabled());
        frmMainForm->cmdCompare->click();
        return frmMainForm->lblResult->text();
    }
};

struct TOfferCase {
    const char* what;
    std::vector<TNeighbour> neighbours;
    const char* offer; // empty: none
    std::string box;   // after a click on the link
    const char* verdict;
};

} // namespace

TEST_F(CompareTabOffers, TheSumBesideTheDownload) {
    std::string others;
    while (others.size() < 50'000'000)
        others += Line(kWrong256, "other-" + std::to_string(others.size()) + ".iso");
    const TOfferCase cases[] = {
        {"its own list",
         {{"x.iso.sha256", Line(kSha256, "x.iso")}},
         "Use the SHA-256 sum from x.iso.sha256 (not signed)",
         kSha256,
         "The SHA-256 sums are the same!"},
        {"SHA256SUMS among others",
         {{"SHA256SUMS",
           Line(kWrong256, "y.iso") + Line(kSha256, "x.iso") + Line(kWrong256, "z.iso")}},
         "Use the SHA-256 sum from SHA256SUMS (not signed)",
         kSha256,
         "The SHA-256 sums are the same!"},
        {"a wrong sum listed",
         {{"SHA256SUMS", Line(kWrong256, "x.iso")}},
         "Use the SHA-256 sum from SHA256SUMS (not signed)",
         kWrong256,
         "The SHA-256 sums are different!"},
        {"SHA256SUMS not listing it", {{"SHA256SUMS", Line(kSha256, "y.iso")}}, "", "", ""},
        {"MD5SUMS and SHA512SUMS",
         {{"MD5SUMS", Line(kMD5, "x.iso")}, {"SHA512SUMS", Line(kSha512, "x.iso")}},
         "Use the SHA-512 sum from SHA512SUMS (not signed)",
         kSha512,
         "The SHA-512 sums are the same!"},
        {"B2SUMS",
         {{"B2SUMS", Line(kBlake2, "x.iso")}},
         "Use the BLAKE2b-512 sum from B2SUMS (not signed)",
         kBlake2,
         "The BLAKE2b-512 sums are the same!"},
        {"a FIFO named SHA256SUMS", {{"SHA256SUMS", "|"}}, "", "", ""},
        {"a folder named SHA256SUMS", {{"SHA256SUMS", "/"}}, "", "", ""},
        {"a list whose name would reorder the link",
         {{"\xE2\x80\xAE"
           "dm5.md5",
           Line(kMD5, "x.iso")}},
         "Use the MD5 sum from <U+202E>dm5.md5 (not signed)",
         kMD5,
         "The MD5 sums are the same!"},
        {"50 MB of SHA256SUMS listing it last",
         {{"SHA256SUMS", others + Line(kSha256, "x.iso")}},
         "",
         "",
         ""},
    };
    int folder = 0;
    for (const TOfferCase& c : cases) {
        SCOPED_TRACE(c.what);
        PickFirst(Download("case" + std::to_string(++folder), c.neighbours));
        EXPECT_EQ(Offer(), c.offer);
        if (Offer().empty())
            continue;
        frmMainForm->lblUseSum->clicked();
        EXPECT_EQ(frmMainForm->txtSource->text().toStdString(), c.box);
        EXPECT_EQ(Offer(), "");
        EXPECT_EQ(Verdict(), QString::fromLatin1(c.verdict));
        frmMainForm->txtSource->clear();
    }
}

// pkg.iso and Pkg.iso are two files: the sum of one is never offered for the other. Lists
// beside the file that give different sums for it are named in a note beside the link,
// which offers the file's own list.
TEST_F(CompareTabOffers, OnlyTheFilesOwnSumAndWhenListsDisagree) {
    const fs::path pair = scratch_.Path() / "pair";
    scratch_.Write("pair/pkg.iso", kOtherBytes);
    scratch_.Write("pair/Pkg.iso", kDownload);
    // The sum alone, as its own list may hold it.
    scratch_.Write("pair/pkg.iso.sha256", Hex(kOtherBytes, QCryptographicHash::Sha256) + "\n");
    PickFirst(QString::fromStdString((pair / "Pkg.iso").string()));
    EXPECT_EQ(Offer(), "");
    PickFirst(QString::fromStdString((pair / "pkg.iso").string()));
    EXPECT_EQ(Offer(), "Use the SHA-256 sum from pkg.iso.sha256 (not signed)");
    EXPECT_EQ(Note(), "");

    const std::string kWrong512 = Hex(kOtherBytes, QCryptographicHash::Sha512);
    struct TDisagreeCase {
        std::vector<TNeighbour> neighbours;
        const char* note;
    };
    const TDisagreeCase cases[] = {
        {{{"x.iso.sha256", kSha256}, {"SHA256SUMS", Line(kWrong256, "x.iso")}},
         "x.iso.sha256 and SHA256SUMS give different sums; using x.iso.sha256"},
        {{{"x.iso.sha256", kSha256}, {"CHECKSUM", "SHA512 (x.iso) = " + kWrong512 + "\n"}},
         "CHECKSUM also gives a SHA-512 sum; using the SHA-256 sum from x.iso.sha256"},
        {{{"x.iso.sha256", kSha256}, {"SHA256SUMS", Line(kSha256, "x.iso")}}, ""},
    };
    int folder = 0;
    for (const TDisagreeCase& c : cases) {
        SCOPED_TRACE(c.note);
        PickFirst(Download("disagree" + std::to_string(++folder), c.neighbours));
        EXPECT_EQ(Offer(), "Use the SHA-256 sum from x.iso.sha256 (not signed)");
        EXPECT_EQ(Note(), c.note);
        // The note goes with the link.
        frmMainForm->lblUseSum->clicked();
        EXPECT_EQ(frmMainForm->txtSource->text().toStdString(), kSha256);
        EXPECT_EQ(Note(), "");
        frmMainForm->txtSource->clear();
    }
}

// Lists with long names: the line shortens the names, never what the note says, and the
// tooltip keeps the whole note.
TEST_F(CompareTabOffers, ANoteOfLongListNamesShortensTheNames) {
    const fs::path folder = scratch_.Path() / "long";
    const std::string download = "x.iso" + std::string(60, '-');
    scratch_.Write("long/" + download, kDownload);
    scratch_.Write("long/" + download + ".sha256", kSha256 + "\n");
    scratch_.Write("long/SHA256SUMS", Line(kWrong256, download));
    PickFirst(QString::fromStdString((folder / download).string()));
    const std::string whole =
        download + ".sha256 and SHA256SUMS give different sums; using " + download + ".sha256";
    EXPECT_EQ(Note(), whole);
    const QString shown = frmMainForm->lblSumsDisagree->text();
    EXPECT_TRUE(shown.contains(QStringLiteral(" and "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral(" give different sums; using ")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
}

// The lists beside the file are read on a worker thread: the pick returns before any
// offer, and a later pick's result is the only one ever shown.
TEST_F(CompareTabOffers, TheListsAreReadOffTheWindowsThread) {
    const QString listed = Download("listed", {{"x.iso.sha256", Line(kSha256, "x.iso")}});
    const QString alone = Download("alone", {});
    QSignalSpy shown(frmMainForm, &TfrmMainForm::sumBesideFirstFileShown);
    AnswerNextFileDialog({listed});
    frmMainForm->cmdBrowseSingle->click();
    EXPECT_EQ(Offer(), "");
    ASSERT_TRUE(shown.wait());
    EXPECT_EQ(Offer(), "Use the SHA-256 sum from x.iso.sha256 (not signed)");

    // Picked one after the other before either search has told its result.
    QGuiApplication::clipboard()->clear();
    shown.clear();
    AnswerNextFileDialog({alone});
    frmMainForm->cmdBrowseSingle->click();
    AnswerNextFileDialog({listed});
    frmMainForm->cmdBrowseSingle->click();
    AnswerNextFileDialog({alone});
    frmMainForm->cmdBrowseSingle->click();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(Offer(), "");
}

TEST_F(CompareTabOffers, TheSumOnTheClipboardWhenNoneIsBesideTheFile) {
    const QString download = Download("alone", {});
    const std::string withSum =
        Download("listed", {{"x.iso.md5", Line(kMD5, "x.iso")}}).toStdString();
    struct TClipboardCase {
        std::string clipboard;
        const char* offer;
    };
    const TClipboardCase cases[] = {
        {kSha256, "Use the SHA-256 sum from the clipboard"},
        {" \t" + kSha256 + "\r\n", "Use the SHA-256 sum from the clipboard"},
        {kSha256 + "\n" + kSha256, ""},
        // Only a short clipboard is looked at: a sum followed by blanks up to the bound is
        // offered, one blank more and it is not.
        {kSha256 + std::string(kMostClipboardBytes - kSha256.size(), ' '),
         "Use the SHA-256 sum from the clipboard"},
        {kSha256 + std::string(kMostClipboardBytes - kSha256.size() + 1, ' '), ""},
        {"Thank you for downloading", ""},
        {"", ""},
    };
    for (const TClipboardCase& c : cases) {
        SCOPED_TRACE(c.clipboard);
        QGuiApplication::clipboard()->setText(QString::fromStdString(c.clipboard));
        frmMainForm->txtSource->clear();
        PickFirst(QString::fromStdString(withSum)); // the list beside it wins
        EXPECT_EQ(Offer(), "Use the MD5 sum from x.iso.md5 (not signed)");
        PickFirst(download);
        EXPECT_EQ(Offer(), c.offer);
        if (Offer().empty())
            continue;
        frmMainForm->lblUseSum->clicked();
        EXPECT_EQ(frmMainForm->txtSource->text().toStdString(), kSha256);
        EXPECT_EQ(Verdict(), QStringLiteral("The SHA-256 sums are the same!"));
    }

    // A sum copied after the file was picked is offered while the second box is empty.
    frmMainForm->txtSource->clear();
    QGuiApplication::clipboard()->clear();
    PickFirst(download);
    EXPECT_EQ(Offer(), "");
    QGuiApplication::clipboard()->setText(QString::fromStdString(kMD5));
    EXPECT_EQ(Offer(), "Use the MD5 sum from the clipboard");
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_EQ(Offer(), "");
    frmMainForm->txtSource->setText(QStringLiteral("typed"));
    QGuiApplication::clipboard()->setText(QString::fromStdString(kMD5));
    EXPECT_EQ(Offer(), "");
}

TEST_F(CompareTabOffers, TheSumInTheSecondBox) {
    const QString download = Download("box", {});
    const std::string folder = (scratch_.Path() / "box").string();
    const std::string lists = scratch_.Write("box/x.iso.sha256", Line(kSha256, "x.iso"));
    const std::string notListing = scratch_.Write("box/y.iso.sha256", Line(kSha256, "y.iso"));
    struct TBoxCase {
        std::string box;
        const char* offer;
        bool enabled;        // "3. Compare!" before a click, as without the link
        const char* verdict; // without a click; empty: not compared
    };
    const TBoxCase cases[] = {
        {" " + kSha256, "Use the sum in the box", false, ""},
        {kSha256 + "\r\n", "Use the sum in the box", false, ""},
        {Line(kSha256, "x.iso"), "Use the sum in the box", false, ""},
        {"SHA256 (x.iso) = " + kSha256, "Use the sum in the box", false, ""},
        {lists, "Use the SHA-256 sum from x.iso.sha256 (not signed) instead", true,
         "The MD5 sums are different!"},
        {notListing, "", true, "The MD5 sums are different!"},
        {kSha256, "", true, "The SHA-256 sums are the same!"},
        {"not a sum", "", false, ""},
    };
    PickFirst(download);
    for (const TBoxCase& c : cases) {
        SCOPED_TRACE(c.box);
        frmMainForm->txtSource->setText(QString::fromStdString(c.box));
        EXPECT_EQ(Offer(), c.offer);
        EXPECT_EQ(frmMainForm->cmdCompare->isEnabled(), c.enabled);
        if (*c.verdict) {
            EXPECT_EQ(Verdict(), QString::fromLatin1(c.verdict));
        }
        if (Offer().empty())
            continue;
        frmMainForm->lblUseSum->clicked();
        EXPECT_EQ(frmMainForm->txtSource->text().toStdString(), kSha256);
        EXPECT_EQ(Verdict(), QStringLiteral("The SHA-256 sums are the same!"));
    }
}

TEST_F(CompareTabOffers, TheLinkGoesWhenEitherBoxChangesAndTakesTheKeyboard) {
    ShowMainWindow();
    const QString listed = Download("a", {{"SHA256SUMS", Line(kSha256, "x.iso")}});
    const QString alone = Download("b", {});
    PickFirst(listed);
    ASSERT_FALSE(Offer().empty());
    QTest::keyClick(frmMainForm->txtSource, Qt::Key_X);
    EXPECT_EQ(Offer(), "");

    frmMainForm->txtSource->clear();
    PickFirst(alone);
    EXPECT_EQ(Offer(), "");

    // A file dropped on the first box is looked up beside as a picked one.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(listed)});
    const QPoint at(2, 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frmMainForm->txtFileNm, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QSignalSpy shown(frmMainForm, &TfrmMainForm::sumBesideFirstFileShown);
    QApplication::sendEvent(frmMainForm->txtFileNm, &drop);
    EXPECT_TRUE(shown.wait());
    EXPECT_EQ(frmMainForm->txtFileNm->text(), listed);
    EXPECT_EQ(Offer(), "Use the SHA-256 sum from SHA256SUMS (not signed)");
    PickFirst(alone);

    // Tab reaches the link after the second "..." while it shows; Space takes the sum.
    PickFirst(listed);
    frmMainForm->cmdBrowseSource->setFocus();
    QTest::keyClick(frmMainForm->cmdBrowseSource, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frmMainForm->lblUseSum);
    QTest::keyClick(frmMainForm->lblUseSum, Qt::Key_Space);
    EXPECT_EQ(frmMainForm->txtSource->text().toStdString(), kSha256);
    EXPECT_EQ(QApplication::focusWidget(), frmMainForm->cmdCompare);
}

TEST_F(CompareTabOffers, TheComputedSumsInTheTooltipAndCopied) {
    const QString download = Download("sums", {});
    const QString other = MakeFile(QStringLiteral("other"), kOtherBytes);
    const std::string otherMD5 = Hex(kOtherBytes, QCryptographicHash::Md5);
    struct TSumsCase {
        QString box;
        QString tooltip;
    };
    const TSumsCase cases[] = {
        {QString::fromStdString(kSha256), QString::fromStdString("SHA-256 of x.iso: " + kSha256)},
        {QString::fromStdString(kWrong256), QString::fromStdString("SHA-256 of x.iso: " + kSha256)},
        {download, QString::fromStdString("MD5 of x.iso: " + kMD5 + "\nMD5 of x.iso: " + kMD5)},
        {other, QString::fromStdString("MD5 of x.iso: " + kMD5 + "\nMD5 of other: " + otherMD5)},
    };
    PickFirst(download);
    QLabel* verdict = frmMainForm->lblResult;
    EXPECT_EQ(verdict->contextMenuPolicy(), Qt::NoContextMenu);
    for (const TSumsCase& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        frmMainForm->txtSource->setText(c.box);
        EXPECT_EQ(verdict->toolTip(), QString());
        Verdict();
        EXPECT_EQ(verdict->toolTip(), c.tooltip);
        EXPECT_EQ(verdict->accessibleDescription(), c.tooltip);
        ASSERT_EQ(verdict->contextMenuPolicy(), Qt::ActionsContextMenu);
        ASSERT_EQ(verdict->actions().size(), 1);
        EXPECT_EQ(verdict->actions().front()->text(), QStringLiteral("Copy sum"));
        verdict->actions().front()->trigger();
        // The first file's sum: the digits after the first ": ".
        const QString firstSum =
            c.tooltip.section(QLatin1Char('\n'), 0, 0).section(QStringLiteral(": "), 1);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), firstSum);
    }
    frmMainForm->txtSource->clear();
    EXPECT_EQ(verdict->toolTip(), QString());
    EXPECT_EQ(verdict->contextMenuPolicy(), Qt::NoContextMenu);
}
