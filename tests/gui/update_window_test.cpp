// The "Check for Updates" window against a real web server on 127.0.0.1: what each
// show displays, the link and the end of the program, a running release that is no
// whole number, how the window closes, and update files and servers of bad input.
#include "binary_bytes.h"
#include "program_fixture.h"
#include "update_messages.h"

#include "gui/dialogs/Chk4Updt.h"
#include "gui/shell/app_cursor.h"
#include "gui/widgets/link_label.h"
#include "local_web_server.h"
#include "platform/executable_path.h"
#include "version_blocks.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace std::chrono_literals;

namespace {

std::string Entry(const std::string& release, const std::string& location,
                  const std::string& fileName = "MKSUMW-2.1.0.zip") {
    return "[" + OwnSection() + "]\r\nRelease=" + release +
           "\r\nDisplayText=Release 2.1.0 is <b>available</b>.\r\nVersion=2.1.0 <i>beta</i>\r\n"
           "Location=" +
           location + "\r\nFileName=" + fileName + "\r\n";
}

// Runs action inside an event loop, as a click is run, and tells whether it asked the
// application to end. The application's loop then runs once so that the request is
// used up and later event loops run again.
bool AsksTheProgramToEnd(const std::function<void()>& action) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, action);
    QTimer::singleShot(2000, &loop, [&loop] { loop.exit(1); });
    const bool ended = loop.exec() == 0;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return ended;
}

class UpdateWindow : public TProgramFixture {
protected:
    void SetUp() override {
        TProgramFixture::SetUp();
        frmChk4Updt->UpdateSite.homePageURL = server_.BaseURL();
        frmChk4Updt->UpdateSite.limits.connectTimeout = 2s;
        frmChk4Updt->UpdateSite.limits.transferTimeout = 3s;
        frmChk4Updt->UpdateSite.limits.lowSpeedTime = 1s;
        // The Updates link's modal show: the window is shown, looked at, then closed.
        whileModal_ = [this](QDialog* dialog) {
            dialog->show();
            visibleAfterShow_ = dialog->isVisible();
            cursorAfterShow_ = AppCursor();
            dialog->hide();
        };
    }
    void Publish(const std::string& text) { server_.Write("products/versions.ini", text); }
    // Clicks "Updates" in the main window and tells how long the check took.
    std::chrono::steady_clock::duration CheckForUpdates() {
        const auto start = std::chrono::steady_clock::now();
        frmMainForm->lblChk4UpdtClick();
        return std::chrono::steady_clock::now() - start;
    }

    void ExpectShown(const QString& info, const QString& available, bool download) {
        EXPECT_EQ(frmChk4Updt->lblInfo->text(), info);
        EXPECT_EQ(frmChk4Updt->lblCurVer->text(), QStringLiteral("2.0.0.18"));
        EXPECT_EQ(frmChk4Updt->lblAvailVer->text(), available);
        EXPECT_EQ(frmChk4Updt->grpDownload->isVisibleTo(frmChk4Updt), download);
        EXPECT_TRUE(visibleAfterShow_);
        EXPECT_EQ(cursorAfterShow_, TAppCursor::Default);
        EXPECT_TRUE(errors_.empty());
    }

    TLocalWebServer server_;
    bool visibleAfterShow_ = false;
    TAppCursor cursorAfterShow_ = TAppCursor::Wait;
};

} // namespace

TEST_F(UpdateWindow, NewerReleaseShowsItsTextsAndTheDownloadGroup) {
    Publish(Entry("6", "https://example.com/files/"));
    CheckForUpdates();
    // Downloaded texts are shown as they are, never as markup.
    ExpectShown(QStringLiteral("Release 2.1.0 is <b>available</b>."),
                QStringLiteral("2.1.0 <i>beta</i>"), true);
    for (QLabel* label : {frmChk4Updt->lblInfo, frmChk4Updt->lblCurVer, frmChk4Updt->lblAvailVer,
                          static_cast<QLabel*>(frmChk4Updt->lblLink)})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    // The available version's label sizes itself to the text.
    EXPECT_GE(frmChk4Updt->lblAvailVer->width(),
              frmChk4Updt->lblAvailVer->fontMetrics().horizontalAdvance(
                  frmChk4Updt->lblAvailVer->text()));
    EXPECT_EQ(AppCursor(), TAppCursor::Default);
    EXPECT_EQ(server_.Requests(), std::vector<std::string>{"/products/versions.ini"});

    EXPECT_TRUE(AsksTheProgramToEnd([] { frmChk4Updt->lblLinkClick(); }));
    EXPECT_EQ(openedUrls_,
              std::vector<QString>{QStringLiteral("https://example.com/files/MKSUMW-2.1.0.zip")});
}

TEST_F(UpdateWindow, SameOrOlderReleaseSaysTheLatestIsInstalled) {
    for (const char* release : {"5", "4"}) {
        Publish(Entry(release, "https://example.com/files/"));
        CheckForUpdates();
        SCOPED_TRACE(release);
        ExpectShown(kLatest, QStringLiteral("2.1.0 <i>beta</i>"), false);
    }
}

TEST_F(UpdateWindow, FileWithoutThisProgramsEntryShowsTheRetrievalMessage) {
    Publish("[MKSUMW-other.exe]\r\nRelease=9\r\nVersion=9.0\r\n");
    CheckForUpdates();
    ExpectShown(kCouldNotRetrieve, QStringLiteral("-"), false);
}

TEST_F(UpdateWindow, FailedFetchShowsTheRetrievalMessage) {
    Publish(Entry("6", "https://example.com/files/"));
    frmChk4Updt->UpdateSite.homePageURL =
        "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    CheckForUpdates();
    ExpectShown(kCouldNotRetrieve, QStringLiteral("-"), false);
}

TEST_F(UpdateWindow, SecondShowWithTheServerGoneReplacesTheTexts) {
    Publish(Entry("6", "https://example.com/files/"));
    CheckForUpdates();
    ExpectShown(QStringLiteral("Release 2.1.0 is <b>available</b>."),
                QStringLiteral("2.1.0 <i>beta</i>"), true);
    server_.Stop();
    CheckForUpdates();
    ExpectShown(kCouldNotRetrieve, QStringLiteral("-"), false);
    // The last link found stays, though it cannot be clicked while the group is hidden.
    EXPECT_TRUE(AsksTheProgramToEnd([] { frmChk4Updt->lblLinkClick(); }));
    EXPECT_EQ(openedUrls_.size(), 1u);
}

TEST_F(UpdateWindow, UpdateFilesThatAreNoUsefulSettingsGiveTheirFirstValuesOrNoneAtAll) {
    const std::string section = "[" + OwnSection() + "]\r\n";
    const struct {
        const char* what;
        std::string file;
        QString info;
        QString available;
    } cases[] = {
        // Without a release number for this program the file tells nothing.
        {"empty", "", kCouldNotRetrieve, "-"},
        {"binary", BinaryBytes(4096), kCouldNotRetrieve, "-"},
        {"an error page", "<html><body>Service unavailable</body></html>", kCouldNotRetrieve, "-"},
        {"binary after the entry", section + "Release=4\r\nVersion=1.9\r\n" + BinaryBytes(4096),
         kLatest, "1.9"},
        {"duplicate section: the first counts",
         section + "Release=4\r\nVersion=1.9\r\n" + section + "Release=6\r\nVersion=2.1\r\n",
         kLatest, "1.9"},
        {"duplicate key: the first counts",
         section + "Release=6\r\nRelease=4\r\nVersion=2.1\r\nVersion=1.9\r\nDisplayText=new\r\n",
         "new", "2.1"},
        {"Release abc", section + "Release=abc\r\nVersion=2.1\r\n", kLatest, "2.1"},
        {"Release -1", section + "Release=-1\r\nVersion=2.1\r\n", kLatest, "2.1"},
        {"Release beyond 32 bits", section + "Release=99999999999999999999\r\nVersion=2.1\r\n",
         kLatest, "2.1"},
        {"Release 0x", section + "Release=0x\r\nVersion=2.1\r\n", kLatest, "2.1"},
        {"Release 0xFFFFFFFF", section + "Release=0xFFFFFFFF\r\nVersion=2.1\r\n", kLatest, "2.1"},
        {"Release with blanks around", section + "Release= 2 \r\nVersion=2.1\r\n", kLatest, "2.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Publish(c.file);
        CheckForUpdates();
        ExpectShown(c.info, c.available, c.info != kLatest && c.info != kCouldNotRetrieve);
    }
}

TEST_F(UpdateWindow, UpdateFileOfOneMebibyteIsRefusedAsNotRetrieved) {
    Publish("[" + OwnSection() + "]\r\nRelease=6\r\n" + std::string(1024 * 1024, ';'));
    CheckForUpdates();
    ExpectShown(kCouldNotRetrieve, "-", false);
}

TEST_F(UpdateWindow, ServersThatMisbehaveGiveTheRetrievalMessageWithinTheTimeOuts) {
    const std::string newer = "[" + OwnSection() + "]\r\nRelease=6\r\nVersion=2.1\r\n";
    Publish(newer);
    // Where a redirect to a file: address would lead: a newer release, never to be read.
    server_.Write("local/products/versions.ini", newer);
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

TEST_F(UpdateWindow, OnlyWebLinksAreOpenedAndTheProgramEndsEveryTime) {
    const struct {
        const char* location;
        const char* fileName;
        bool opened;
    } cases[] = {
        {"https://example.com/files/", "MKSUMW-2.1.0.zip", true},
        {"http://example.com/files/", "MKSUMW-2.1.0.zip", true},
        {"HTTPS://Example.com:8443", "/MKSUMW.zip", true},
        {"", "", false},
        {"file:///usr/bin/", "xterm", false},
        {"/usr/bin/", "xterm", false},
        {"", "calc.exe", false},
        {"javascript:", "alert(1)", false},
        {"ftp://example.com/", "MKSUMW.zip", false},
        {"https://", "/MKSUMW.zip", false},
        {"example.com/files/", "MKSUMW.zip", false},
        // An "@" in the file name is opened byte for byte; after a "/" it stays in the path.
        {"https://example.com/files/", "user@MKSUMW.zip", true},
        // Without the "/", what stands before the "@" is a user name, and the host is the
        // one after it: the update file names the host, as it does in every link.
        {"https://example.com", "@downloads.example.org/MKSUMW.zip", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.location) + c.fileName);
        openedUrls_.clear();
        Publish(Entry("6", c.location, c.fileName));
        CheckForUpdates();
        ASSERT_TRUE(frmChk4Updt->grpDownload->isVisibleTo(frmChk4Updt));
        frmChk4Updt->show();
        EXPECT_TRUE(
            AsksTheProgramToEnd([] { QTest::mouseClick(frmChk4Updt->lblLink, Qt::LeftButton); }));
        frmChk4Updt->hide();
        const std::vector<QString> expected{QString::fromUtf8(c.location) +
                                            QString::fromUtf8(c.fileName)};
        EXPECT_EQ(openedUrls_, c.opened ? expected : std::vector<QString>());
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(UpdateWindow, RunningReleaseThatIsNoIntegerIsReportedAndTheWindowStillShows) {
    Publish(Entry("6", "https://example.com/files/"));
    HandVersionBlock(VersionBlockOf(TestVersionStringsExcept({}, {{"Release", "five"}})));
    CheckForUpdates();
    EXPECT_EQ(errors_,
              std::vector<QString>{QStringLiteral("'five' is not a valid integer value.")});
    // Shown with the texts it held before, the download group as at design, and the
    // normal pointer; nothing was fetched.
    EXPECT_TRUE(visibleAfterShow_);
    EXPECT_EQ(cursorAfterShow_, TAppCursor::Default);
    EXPECT_EQ(frmChk4Updt->lblInfo->text(), QString());
    EXPECT_EQ(frmChk4Updt->lblAvailVer->text(), QString());
    EXPECT_TRUE(frmChk4Updt->grpDownload->isVisibleTo(frmChk4Updt));
    EXPECT_TRUE(server_.Requests().empty());

    // An empty value reads as "(unknown)"; the texts of an earlier check stay.
    HandVersionBlock(VersionBlockOf(kTestVersionStrings));
    Publish(Entry("5", "https://example.com/files/"));
    CheckForUpdates();
    HandVersionBlock(VersionBlockOf(TestVersionStringsExcept({}, {{"Release", ""}})));
    CheckForUpdates();
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_EQ(errors_[1], QStringLiteral("'(unknown)' is not a valid integer value."));
    EXPECT_EQ(frmChk4Updt->lblInfo->text(), kLatest);
    EXPECT_FALSE(frmChk4Updt->grpDownload->isVisibleTo(frmChk4Updt));
}

TEST_F(UpdateWindow, ControlsStandAtTheirPlacesWithTheirTexts) {
    Publish(Entry("6", "https://example.com/files/"));
    CheckForUpdates();
    struct TPlace {
        QWidget* control;
        QRect place;
    };
    const TPlace places[] = {
        {frmChk4Updt->grpUpdtInfo, {8, 8, 361, 105}}, {frmChk4Updt->lblInfo, {8, 24, 345, 65}},
        {frmChk4Updt->grpVersion, {8, 120, 361, 81}}, {frmChk4Updt->grpDownload, {8, 208, 361, 89}},
        {frmChk4Updt->Label6, {8, 24, 345, 27}},      {frmChk4Updt->lblLink, {8, 58, 345, 13}},
        {frmChk4Updt->cmdClose, {294, 306, 75, 25}},
    };
    for (const TPlace& place : places)
        EXPECT_EQ(place.control->geometry(), place.place)
            << place.control->objectName().toStdString();
    for (QWidget* label : {frmChk4Updt->Label2, frmChk4Updt->lblCurVer})
        EXPECT_EQ(label->y(), 24) << label->objectName().toStdString();
    for (QWidget* label : {frmChk4Updt->Label3, frmChk4Updt->lblAvailVer})
        EXPECT_EQ(label->y(), 48) << label->objectName().toStdString();
    EXPECT_EQ(frmChk4Updt->Label2->x(), 8);
    EXPECT_EQ(frmChk4Updt->lblCurVer->x(), 192);
    EXPECT_EQ(frmChk4Updt->size(), QSize(376, 342));
    EXPECT_EQ(frmChk4Updt->minimumSize(), frmChk4Updt->maximumSize());
    EXPECT_FALSE(frmChk4Updt->windowFlags() & Qt::WindowMinMaxButtonsHint);

    EXPECT_EQ(frmChk4Updt->windowTitle(), QStringLiteral("Check for Updates"));
    EXPECT_EQ(frmChk4Updt->grpUpdtInfo->title(), QStringLiteral("Update Information"));
    EXPECT_EQ(frmChk4Updt->grpVersion->title(), QStringLiteral("Version"));
    EXPECT_EQ(frmChk4Updt->grpDownload->title(), QStringLiteral("Download"));
    EXPECT_EQ(frmChk4Updt->Label2->text(), QStringLiteral("Currently installed version:"));
    EXPECT_EQ(frmChk4Updt->Label3->text(), QStringLiteral("Available version:"));
    EXPECT_EQ(frmChk4Updt->Label6->text(),
              QStringLiteral("Click on the link below to exit this application and download "
                             "the update."));
    EXPECT_EQ(frmChk4Updt->lblLink->text(), QStringLiteral("==>>DOWNLOAD UPDATE!<<=="));
    EXPECT_TRUE(frmChk4Updt->lblLink->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(frmChk4Updt->lblLink->toolTip().isEmpty());
    EXPECT_EQ(frmChk4Updt->lblLink->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(frmChk4Updt->cmdClose->text(), QStringLiteral("&Close"));
    EXPECT_EQ(frmChk4Updt->cmdClose->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(frmChk4Updt->cmdClose->isDefault());
    EXPECT_TRUE(frmChk4Updt->lblInfo->wordWrap());
    EXPECT_TRUE(frmChk4Updt->Label6->wordWrap());
    for (QWidget* control : frmChk4Updt->findChildren<QWidget*>()) {
        if (control != frmChk4Updt->cmdClose) {
            EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << control->objectName().toStdString();
        }
    }
}

TEST_F(UpdateWindow, EnterAltCAndCloseCloseTheWindowButEscDoesNot) {
    Publish(Entry("5", "https://example.com/files/"));
    // The real modal display, answered by a key or a click once it is up.
    const std::pair<const char*, std::function<void()>> closers[] = {
        {"Enter", [] { QTest::keyClick(frmChk4Updt, Qt::Key_Return); }},
        {"Alt+C", [] { QTest::keyClick(frmChk4Updt, Qt::Key_C, Qt::AltModifier); }},
        {"Close", [] { QTest::mouseClick(frmChk4Updt->cmdClose, Qt::LeftButton); }},
        {"Esc", [] { QTest::keyClick(frmChk4Updt, Qt::Key_Escape); }},
    };
    for (const auto& [name, closeWindow] : closers) {
        bool stillOpen = false;
        // Alt+C clicks Close a moment after the key (a mnemonic's click is animated): the
        // window has a second to close. Once it has, no timer of this one is left to fire
        // into the next.
        Interactions::showModal = [&, closeWindow = closeWindow](QDialog* dialog) {
            QTimer::singleShot(0, dialog, closeWindow);
            QTimer deadline;
            deadline.setSingleShot(true);
            QObject::connect(&deadline, &QTimer::timeout, dialog, [&stillOpen, dialog] {
                stillOpen = true;
                dialog->hide();
            });
            deadline.start(1000);
            dialog->exec();
        };
        frmMainForm->lblChk4UpdtClick();
        EXPECT_EQ(stillOpen, std::string(name) == "Esc") << name;
        EXPECT_FALSE(frmChk4Updt->isVisible()) << name;
    }
    EXPECT_EQ(frmChk4Updt->lblInfo->text(), kLatest);
    EXPECT_TRUE(errors_.empty());
}
