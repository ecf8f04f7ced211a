// The About window: its places and settings, the texts composed from the version block
// at creation, closing, the two links, and a version block too short for its reads.
#include "program_fixture.h"

#include "app/program.h"
#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Chk4Updt.h"
#include "info/web_addresses.h"
#include "version_blocks.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the About window of the running program through the global frmAbout, which start-up has
// already created when a test body begins. The version strings travel as a key and value list
// packed into a version block, which the window's constructor reads once to compose its title and
// labels. Other strings therefore need a new window, not just a new block. What the program does
// in response is read back from records such as errors_, openedUrls_ and modalWindows_.
class AboutWindow : public TProgramFixture {
protected:
    // Creates the About window again, reading the version strings handed to it.
    void RecreateAboutWindow(const TKeyValues& strings) {
        // The block has to be in place before the constructor runs; handed over later, it would
        // leave the texts composed from the earlier strings.
        HandVersionBlock(VersionBlockOf(strings));
        // Pointers to the old window's controls dangle from here on, so tests go through frmAbout
        // again after this call.
        delete frmAbout;
        frmAbout = new TfrmAbout();
    }

    static void ExpectTexts(const char* title, const char* info, const char* license) {
        EXPECT_EQ(frmAbout->windowTitle(), QString::fromUtf8(title));
        EXPECT_EQ(frmAbout->lblInfo->text(), QString::fromUtf8(info));
        EXPECT_EQ(frmAbout->lblLicense->text(), QString::fromUtf8(license));
    }
};

TEST_F(AboutWindow, ComposesItsTextsFromTheVersionStrings) {
    EXPECT_TRUE(errors_.empty());
    ExpectTexts("About Marbleck Sumwick",
                "Marbleck Sumwick v2.0.0.18\nCopyright (C) 2026 Marbleck\nWritten by Marbleck.",
                "Released under the MIT License.");
}

TEST_F(AboutWindow, ControlsStandAtTheirPlaces) {
    struct TPlace {
        QWidget* control;
        QRect place;
    };
    // Each place is x, y, width, height. The logo, the home page link and the OK button share a
    // right edge: 232 + 136, 228 + 140 and 293 + 75 all give 368.
    const TPlace places[] = {
        {frmAbout->imgMarbleck, {232, 8, 136, 40}}, {frmAbout->Bevel2, {6, 56, 364, 2}},
        {frmAbout->lblInfo, {8, 58, 361, 55}},      {frmAbout->lblLicense, {8, 118, 361, 27}},
        {frmAbout->imgPayPal, {8, 151, 62, 31}},    {frmAbout->lblHomePage, {228, 160, 140, 13}},
        {frmAbout->Bevel1, {6, 184, 364, 2}},       {frmAbout->cmdOK, {293, 195, 75, 25}},
    };
    for (const TPlace& place : places)
        EXPECT_EQ(place.control->geometry(), place.place)
            << place.control->objectName().toStdString();
    EXPECT_EQ(frmAbout->size(), QSize(377, 230));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(frmAbout->minimumSize(), frmAbout->maximumSize());
    // The hint combines the minimize and maximize bits, so a single one of them set fails this.
    EXPECT_FALSE(frmAbout->windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST_F(AboutWindow, ControlsHaveTheirSettings) {
    EXPECT_EQ(frmAbout->lblHomePage->text(), QStringLiteral("Go to Marbleck home page..."));
    EXPECT_TRUE(frmAbout->lblHomePage->alignment() & Qt::AlignRight);
    EXPECT_TRUE(frmAbout->lblHomePage->toolTip().isEmpty());
    EXPECT_EQ(frmAbout->imgPayPal->toolTip(),
              QStringLiteral("If you would like to contribute and help ensure further development "
                             "of this product, please make a donation via PayPal"));
    EXPECT_EQ(frmAbout->cmdOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(frmAbout->cmdOK->isDefault());
    for (QWidget* control :
         {static_cast<QWidget*>(frmAbout->cmdOK), static_cast<QWidget*>(frmAbout->imgPayPal),
          static_cast<QWidget*>(frmAbout->lblHomePage)})
        EXPECT_EQ(control->cursor().shape(), Qt::PointingHandCursor)
            << control->objectName().toStdString();
    // The search is recursive, so a control added later that accepts the focus fails here too.
    for (QWidget* control : frmAbout->findChildren<QWidget*>()) {
        if (control != frmAbout->cmdOK) {
            EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << control->objectName().toStdString();
        }
    }
    EXPECT_TRUE(frmAbout->lblInfo->wordWrap());
    EXPECT_TRUE(frmAbout->lblInfo->alignment() & Qt::AlignVCenter);
    EXPECT_TRUE(frmAbout->lblLicense->wordWrap());
}

TEST_F(AboutWindow, ShowsBothPictures) {
    const QPixmap logo = frmAbout->imgMarbleck->pixmap();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(136, 40));
    EXPECT_TRUE(frmAbout->imgMarbleck->hasScaledContents());
    const QPixmap donate = frmAbout->imgPayPal->pixmap();
    ASSERT_FALSE(donate.isNull());
    EXPECT_EQ(donate.size(), QSize(62, 31));
}

TEST_F(AboutWindow, EnterEscAndOkCloseTheModalWindowAndTheTextsStay) {
    // The real modal display, answered by a key or a click once it is up.
    const std::pair<const char*, std::function<void()>> closers[] = {
        {"Enter", [] { QTest::keyClick(frmAbout, Qt::Key_Return); }},
        {"Esc", [] { QTest::keyClick(frmAbout, Qt::Key_Escape); }},
        {"OK", [] { QTest::mouseClick(frmAbout->cmdOK, Qt::LeftButton); }},
    };
    for (const auto& [name, closeWindow] : closers) {
        // The hook refers to this round's name and closeWindow, so it is valid only until the
        // round ends and each round installs its own.
        Interactions::showModal = [&](QDialog* dialog) {
            // Queued before exec() because that call blocks; the zero timer fires only once the
            // dialog's event loop runs.
            QTimer::singleShot(0, dialog, closeWindow);
            QTimer guard; // ends a modal display that the key or click did not end
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, dialog, [dialog, name = name] {
                ADD_FAILURE() << name << " left the window open";
                // Hiding a dialog ends its exec(), so a failed closer costs five seconds instead
                // of hanging the test run.
                dialog->hide();
            });
            guard.start(5000);
            dialog->exec();
        };
        frmMainForm->lblAboutClick();
        EXPECT_FALSE(frmAbout->isVisible()) << name;
    }
    EXPECT_EQ(frmAbout->windowTitle(), QStringLiteral("About Marbleck Sumwick"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(AboutWindow, LinksOpenTheirAddressesAndTheWindowStaysOpen) {
    frmAbout->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmAbout));
    // The logo is not a link: a click on it must open nothing.
    QTest::mouseClick(frmAbout->imgMarbleck, Qt::LeftButton);
    EXPECT_TRUE(openedUrls_.empty());
    QTest::mouseClick(frmAbout->lblHomePage, Qt::LeftButton);
    QTest::mouseClick(frmAbout->imgPayPal, Qt::LeftButton);
    // Stops the test on a wrong count, since the next lines index both entries.
    ASSERT_EQ(openedUrls_.size(), 2u);
    EXPECT_EQ(openedUrls_[0].toStdString(), HomePageURL);
    EXPECT_EQ(openedUrls_[1].toStdString(), DonationURL);
    EXPECT_TRUE(frmAbout->isVisible());
    frmAbout->hide();
}

TEST_F(AboutWindow, EmptyCommentsShowAsUnknown) {
    // The key stays with an empty value, so the list keeps its length and no other string moves.
    const TKeyValues strings = TestVersionStringsExcept({}, {{"Comments", ""}});
    RecreateAboutWindow(strings);
    EXPECT_TRUE(errors_.empty());
    ExpectTexts("About Marbleck Sumwick",
                "Marbleck Sumwick v2.0.0.18\nCopyright (C) 2026 Marbleck\n(unknown)",
                "Released under the MIT License.");
}

TEST_F(AboutWindow, MissingKeyMovesTheLaterStringsWithoutAnError) {
    // The window reads its strings by index. With one key gone, each later string moves down one
    // place: the title gets "2.0.0", and the third info line gets "5" from index 10, now at index
    // 9.
    const TKeyValues strings = TestVersionStringsExcept({"InternalName"});
    RecreateAboutWindow(strings);
    EXPECT_TRUE(errors_.empty());
    ExpectTexts("About 2.0.0", "2.0.0 v2.0.0.18\nReleased under the MIT License.\n5", "MKSUMW.exe");
}

TEST_F(AboutWindow, ShortListFailsAtTheFirstMissingIndexAndKeepsTheRest) {
    // Two strings fewer leave indexes 0 to 8, so the read of index 9 fails.
    const TKeyValues strings = TestVersionStringsExcept({"Comments", "Release"});
    RecreateAboutWindow(strings);
    EXPECT_EQ(errors_, std::vector<QString>{QStringLiteral("List index out of bounds (9)")});
    // The title was set before the failing read; both labels still hold their design texts, so the
    // info text is not filled in piece by piece.
    ExpectTexts("About Marbleck Sumwick", "Info", "License ");
}

// Started without any version data: the index error is reported once and the program
// runs on with the About window in its design state.
class AboutWindowWithoutVersionData : public AboutWindow {
protected:
    void SetUp() override {
        // Cleared before the base SetUp, because the program starts and creates its windows in
        // there.
        versionBlock_.clear();
        AboutWindow::SetUp();
    }
};

TEST_F(AboutWindowWithoutVersionData, ReportsTheIndexErrorOnceAtStartUp) {
    // Index 7 is the title's string and the first one read, so an empty list fails there and even
    // the title keeps its design text.
    EXPECT_EQ(errors_, std::vector<QString>{QStringLiteral("List index out of bounds (7)")});
    ASSERT_NE(frmAbout, nullptr);
    ASSERT_NE(frmChk4Updt, nullptr);
    ExpectTexts("frmAbout", "Info", "License ");
    frmMainForm->lblAboutClick();
    ASSERT_EQ(modalWindows_.size(), 1u);
    // Showing the window composes nothing anew, so the count stays at the one error from start-up.
    EXPECT_EQ(errors_.size(), 1u);
}

} // namespace
