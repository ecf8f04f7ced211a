// The main window's frame: control places before and after a resize, start-up state,
// placement of the secondary windows, the command-line step, the error report and
// closing during a task.
#include "program_fixture.h"

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Chk4Updt.h"
#include "gui/shell/app_cursor.h"
#include "gui/shell/error_report.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

struct TPlace {
    const char* control;
    QRect atStart;
    QRect afterGrowth; // after the window grew by 100 x 60 pixels
};

const TPlace kPlaces[] = {
    {"cmdClose", {334, 296, 75, 25}, {434, 356, 75, 25}},
    {"lblAbout", {14, 302, 29, 13}, {14, 362, 29, 13}},
    {"lblChk4Updt", {56, 302, 40, 13}, {56, 362, 40, 13}},
    {"PageControl1", {8, 8, 401, 281}, {8, 8, 501, 341}},
    {"grp1CmpSingleFile", {8, 24, 377, 65}, {8, 24, 477, 65}},
    {"txtFileNm", {16, 24, 317, 21}, {16, 24, 417, 21}},
    {"cmdBrowseSingle", {336, 22, 25, 25}, {436, 22, 25, 25}},
    {"grp2CmpSingleFile", {8, 104, 377, 65}, {8, 104, 477, 65}},
    {"txtSource", {16, 24, 317, 21}, {16, 24, 417, 21}},
    {"cmdBrowseSource", {336, 22, 25, 25}, {436, 22, 25, 25}},
    {"cmdCompare", {127, 184, 139, 25}, {127, 184, 239, 25}},
    {"lblResult", {8, 216, 377, 13}, {8, 216, 477, 13}},
    {"pbCmpSgle", {8, 236, 377, 14}, {8, 236, 477, 14}},
    {"cmdBrowseMD5", {8, 12, 105, 25}, {8, 12, 105, 25}},
    {"lvMD5Contents", {8, 48, 377, 183}, {8, 48, 477, 243}},
    {"pbCmpMD5", {235, 236, 150, 14}, {235, 296, 250, 14}},
    {"lblCmpMD5", {8, 237, 377, 13}, {8, 297, 477, 13}},
    {"grp1CreateMD5", {8, 8, 377, 57}, {8, 8, 477, 57}},
    {"chkIncPath", {8, 24, 129, 17}, {8, 24, 129, 17}},
    {"cmdBrowseMulti", {8, 72, 105, 25}, {8, 72, 105, 25}},
    {"mmoMD5List", {8, 104, 377, 127}, {8, 104, 477, 187}},
    {"cmdSaveMD5", {128, 72, 105, 25}, {128, 72, 105, 25}},
    {"lblCreateMD5", {8, 237, 377, 13}, {8, 297, 477, 13}}, // under the bar, as on tab 2
    {"pbCreateMD5", {112, 236, 273, 14}, {112, 296, 373, 14}},
};

// Shows every tab once so that each page has been laid out, then returns to the first.
void VisitEveryTab() {
    for (int page = frmMainForm->PageControl1->count() - 1; page >= 0; --page) {
        frmMainForm->PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
    }
}

void ExpectPlaces(QRect TPlace::*which) {
    VisitEveryTab();
    for (const TPlace& place : kPlaces) {
        auto* control = frmMainForm->findChild<QWidget*>(QString::fromLatin1(place.control));
        ASSERT_NE(control, nullptr) << place.control;
        EXPECT_EQ(control->geometry(), place.*which) << place.control;
    }
}

class MainWindowFrame : public TProgramFixture {};

} // namespace

TEST_F(MainWindowFrame, ControlsStandAtTheirPlacesAndFollowTheirAnchors) {
    ShowMainWindow();
    EXPECT_EQ(frmMainForm->size(), QSize(418, 333));
    ExpectPlaces(&TPlace::atStart);

    frmMainForm->resize(518, 393);
    ExpectPlaces(&TPlace::afterGrowth);

    frmMainForm->resize(418, 333);
    ExpectPlaces(&TPlace::atStart);
}

TEST_F(MainWindowFrame, StartsWithTitleFirstTabAndDesignSizeAsSmallest) {
    ShowMainWindow();
    EXPECT_EQ(frmMainForm->windowTitle(), QStringLiteral("Marbleck Sumwick"));
    // The name of the installed desktop entry, which gives the window its icon on Wayland.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("com.example.marbleck.Sumwick"));
    EXPECT_EQ(frmMainForm->PageControl1->currentIndex(), 0);
    EXPECT_EQ(frmMainForm->minimumSize(), QSize(418, 333));
    EXPECT_EQ(frmMainForm->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_FALSE(frmMainForm->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QStringList tabs = {frmMainForm->PageControl1->tabText(0),
                              frmMainForm->PageControl1->tabText(1),
                              frmMainForm->PageControl1->tabText(2)};
    EXPECT_EQ(tabs, QStringList({"Compare Single File", "Compare from MD5 File", "Create MD5"}));
    EXPECT_EQ(frmMainForm->lblAbout->toolTip(), QStringLiteral("About Sumwick"));
    EXPECT_EQ(frmMainForm->lblChk4Updt->toolTip(),
              QStringLiteral("Check the internet for updates"));
    QWidget* next = frmMainForm->cmdClose->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_TRUE(next == frmMainForm->PageControl1 || next == frmMainForm->PageControl1->tabBar())
        << next->metaObject()->className() << " " << next->objectName().toStdString();
}

TEST_F(MainWindowFrame, SecondaryWindowsAreCentredOverTheMainWindowEachTime) {
    ShowMainWindow();
    const QSize aboutSize = frmAbout->frameGeometry().size();
    frmMainForm->move(100, 80);
    frmMainForm->lblAboutClick();
    const QRect main = frmMainForm->frameGeometry();
    EXPECT_EQ(frmAbout->pos(), QPoint(main.left() + (main.width() - aboutSize.width()) / 2,
                                      main.top() + (main.height() - aboutSize.height()) / 2));

    frmMainForm->move(-300, -250); // a negative place becomes 0
    frmMainForm->lblAboutClick();
    EXPECT_EQ(frmAbout->pos(), QPoint(0, 0));
    ASSERT_EQ(modalWindows_.size(), 2u);
    EXPECT_EQ(modalWindows_[0], frmAbout);
}

TEST_F(MainWindowFrame, UpdatesLinkLeavesTheDefaultPointer) {
    whileModal_ = [](QDialog*) { SetAppCursor(TAppCursor::Wait); };
    frmMainForm->lblChk4UpdtClick();
    ASSERT_EQ(modalWindows_.size(), 1u);
    EXPECT_EQ(modalWindows_[0], frmChk4Updt);
    EXPECT_EQ(AppCursor(), TAppCursor::Default);
}

TEST_F(MainWindowFrame, WithoutArgumentNothingRunsAtActivation) {
    ShowMainWindow();
    EXPECT_EQ(frmMainForm->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(errors_.empty());
}

namespace {

// Another window comes to the front, then the main window once more.
void ActivateAgainAfterAnotherWindow() {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    frmMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMainForm));
}

} // namespace

TEST_F(MainWindowFrame, CommandLineStepRunsOnlyAtTheFirstActivation) {
    frmMainForm->SetStart(
        {TWindowStart::TTask::VerifyList, {folder_.filePath("missing.md5").toStdString()}});
    ShowMainWindow();
    EXPECT_EQ(frmMainForm->PageControl1->currentIndex(), 1);
    const std::size_t errorsAfterFirst = errors_.size();

    frmMainForm->PageControl1->setCurrentIndex(0);
    ASSERT_NO_FATAL_FAILURE(ActivateAgainAfterAnotherWindow());
    EXPECT_EQ(frmMainForm->PageControl1->currentIndex(), 0);
    EXPECT_EQ(errors_.size(), errorsAfterFirst);
}

namespace {

// Keeps the window from learning that it was activated, as without a window manager.
class TActivationsEaten : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::WindowActivate;
    }
};

} // namespace

// A display without a window manager never activates the window: the list named on the
// command line is verified once the window has been shown for a moment all the same.
TEST_F(MainWindowFrame, CommandLineStepRunsOnAWindowNeverActivated) {
    QFile list(folder_.filePath("empty.md5"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    frmMainForm->SetStart({TWindowStart::TTask::VerifyList, {list.fileName().toStdString()}});
    frmMainForm->SetActivationGrace(std::chrono::milliseconds(0));
    TActivationsEaten noWindowManager;
    frmMainForm->installEventFilter(&noWindowManager);
    frmMainForm->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return frmMainForm->PageControl1->currentIndex() == 1; }));
    EXPECT_EQ(frmMainForm->lblCmpMD5->text(), QStringLiteral("0 files compared: 0 failed"));

    // An activation afterwards does not run it again.
    frmMainForm->removeEventFilter(&noWindowManager);
    frmMainForm->PageControl1->setCurrentIndex(0);
    ASSERT_NO_FATAL_FAILURE(ActivateAgainAfterAnotherWindow());
    EXPECT_EQ(frmMainForm->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(errors_.empty());
}

namespace {

// An object whose event handler fails, as a task's handler can.
class TFailingReceiver : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("Cannot open file /x/y"); }
};

} // namespace

TEST_F(MainWindowFrame, FailureLeavingAnEventHandlerIsReportedAndTheProgramGoesOn) {
    TFailingReceiver receiver;
    QEvent event(QEvent::User);
    QApplication::sendEvent(&receiver, &event);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], QStringLiteral("Cannot open file /x/y."));

    // A click handler that throws is reported the same way and the window stays usable.
    auto* button = new QPushButton(frmMainForm);
    QObject::connect(button, &QPushButton::clicked, frmMainForm,
                     [] { RunHandler([] { throw std::runtime_error("Stream read error"); }); });
    button->click();
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_EQ(errors_[1], QStringLiteral("Stream read error."));
    EXPECT_TRUE(frmMainForm->PageControl1->isEnabled());
}

TEST_F(MainWindowFrame, WindowsUseTahomaElevenPixelsHigh) {
    const QFontInfo font(frmMainForm->cmdClose->font());
    EXPECT_EQ(font.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(font.pixelSize(), 11);
}

namespace {

// Answers each modal window from inside its own event loop: records that it was up
// there, then closes it. A window whose loop never ran is not recorded.
class TWindowAnswerer : public QObject {
public:
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show && dialog->isModal()) {
            QTimer::singleShot(0, dialog, [this, dialog] {
                if (!dialog->isVisible())
                    return;
                const auto* box = qobject_cast<QMessageBox*>(dialog);
                seen << (box != nullptr ? box->text() : dialog->objectName());
                dialog->done(QDialog::Accepted);
            });
        }
        return false;
    }
};

} // namespace

// A creation run hashes on worker threads: Close stops it as Esc does and ends the program
// at once, and nothing of the run's end (its error box) appears.
TEST_F(MainWindowFrame, CloseDuringACreationRunEndsTheProgramWithNothingOfTheRunsEnd) {
    const QString big = MakeFile("big.bin", std::string(12 * 65535, 'x'));
    const QString gone = folder_.filePath("gone.bin");
    ShowMainWindow();
    Interactions::Reset(); // the real modal windows and error box
    TWindowAnswerer answerer;
    qApp->installEventFilter(&answerer);
    QTimer watchdog; // ends the loop should the close request be lost
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(30000);
    bool taskReturned = false;
    // The creation run would hash big.bin, then fail on gone.bin; Close is clicked at its
    // first progress step, About after it.
    QMetaObject::invokeMethod(
        frmMainForm,
        [&] {
            QMetaObject::invokeMethod(
                frmMainForm,
                [] {
                    QTest::mouseClick(frmMainForm->cmdClose, Qt::LeftButton);
                    QMetaObject::invokeMethod(
                        frmMainForm, [] { frmMainForm->lblAboutClick(); }, Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
            RunHandler([&] { frmMainForm->CreateFromFiles({PathBytes(big), PathBytes(gone)}); });
            taskReturned = true;
        },
        Qt::QueuedConnection);
    EXPECT_EQ(QApplication::exec(), 0);
    qApp->removeEventFilter(&answerer);
    EXPECT_TRUE(taskReturned);
    EXPECT_FALSE(answerer.seen.contains("Cannot open file " + gone + "."));
    EXPECT_EQ(frmMainForm->lblCreateMD5->text(), QStringLiteral("0 files added"));
    EXPECT_FALSE(frmMainForm->isVisible());
}
