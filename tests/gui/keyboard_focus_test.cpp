// The keyboard alone: after a task started by a key, the focus is back on the control
// that started it (the tab strip when that control is disabled now), never on Close;
// About and Updates are reached with Tab and open with Enter or Space; Enter in the
// second box of the first tab compares; Enter presses the focused button, as Space does.
#include "known_sums.h"
#include "program_fixture.h"

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Chk4Updt.h"
#include "tasks/task_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

class KeyboardFocus : public TProgramFixture {
protected:
    void SetUp() override {
        TProgramFixture::SetUp();
        abc_ = MakeFile("abc.txt", "abc");
        MakeFile("list.md5", kAbcSum + " *abc.txt\r\n");
        ShowMainWindow();
    }
    // A key as the window system delivers it, to whichever control has the focus.
    void Press(Qt::Key key) { QTest::keyClick(frmMainForm->windowHandle(), key); }
    QString abc_;
};

} // namespace

TEST_F(KeyboardFocus, AfterATaskTheFocusIsBackWhereTheKeyWas) {
    const struct {
        const char* what;
        int page;
        QWidget* start;
        Qt::Key key;
        QStringList dialogAnswer; // empty: no dialog
    } cases[] = {
        {"Compare", 0, frmMainForm->cmdCompare, Qt::Key_Space, {}},
        {"Enter in the second box", 0, frmMainForm->txtSource, Qt::Key_Return, {}},
        {"Select MD5 file",
         1,
         frmMainForm->cmdBrowseMD5,
         Qt::Key_Space,
         {folder_.filePath("list.md5")}},
        {"Select files", 2, frmMainForm->cmdBrowseMulti, Qt::Key_Space, {abc_}},
    };
    frmMainForm->ShowPickedFile(frmMainForm->txtFileNm, PathBytes(abc_));
    frmMainForm->txtSource->setText(QString::fromStdString(kAbcSum));
    for (const auto& c : cases) {
        frmMainForm->PageControl1->setCurrentIndex(c.page);
        if (!c.dialogAnswer.isEmpty())
            AnswerNextFileDialog(c.dialogAnswer);
        frmMainForm->lblResult->clear();
        c.start->setFocus();
        Press(c.key);
        EXPECT_EQ(QApplication::focusWidget(), c.start) << c.what;
        if (c.page == 0) {
            EXPECT_EQ(frmMainForm->lblResult->text(), QStringLiteral("The MD5 sums are the same!"))
                << c.what;
        }
        EXPECT_TRUE(frmMainForm->PageControl1->isEnabled()) << c.what;
    }
    EXPECT_EQ(frmMainForm->lblCmpMD5->text(), QStringLiteral("1 file compared: 0 failed"));
    EXPECT_EQ(frmMainForm->lblCreateMD5->text(), QStringLiteral("1 file added"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(KeyboardFocus, DuringATaskTheFocusIsOffCloseAndAControlDisabledSinceGivesItToTheTabs) {
    frmMainForm->PageControl1->setCurrentIndex(1);
    frmMainForm->cmdBrowseMD5->setFocus();
    TaskWindow()->EnableTabs(false);
    EXPECT_NE(QApplication::focusWidget(), frmMainForm->cmdClose);
    frmMainForm->cmdBrowseMD5->setEnabled(false);
    TaskWindow()->EnableTabs(true);
    EXPECT_EQ(QApplication::focusWidget(), frmMainForm->PageControl1->tabBar());
}

TEST_F(KeyboardFocus, EnterAndTheKeypadsEnterPressTheFocusedButton) {
    frmMainForm->ShowPickedFile(frmMainForm->txtFileNm, PathBytes(abc_));
    frmMainForm->txtSource->setText(QString::fromStdString(kAbcSum));
    frmMainForm->CreateFromFiles({PathBytes(abc_)});
    ASSERT_TRUE(frmMainForm->cmdSaveMD5->isEnabled());
    const struct {
        int page;
        QPushButton* button;
        bool opensDialog;
    } buttons[] = {
        {0, frmMainForm->cmdBrowseSingle, true}, {0, frmMainForm->cmdBrowseSource, true},
        {0, frmMainForm->cmdCompare, false},     {1, frmMainForm->cmdBrowseMD5, true},
        {2, frmMainForm->cmdBrowseMulti, true},  {2, frmMainForm->cmdSaveMD5, true},
        {0, frmMainForm->cmdClose, false},
    };
    // Close would end the program, and with it the event loops of the tests after this one:
    // only its press is counted.
    QObject::disconnect(frmMainForm->cmdClose, &QPushButton::clicked, frmMainForm, nullptr);
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button->objectName().toStdString());
        frmMainForm->PageControl1->setCurrentIndex(b.page);
        int clicks = 0;
        const QMetaObject::Connection counting =
            QObject::connect(b.button, &QPushButton::clicked, [&clicks] { ++clicks; });
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            if (b.opensDialog)
                AnswerNextFileDialog({}); // cancelled
            b.button->setFocus();
            Press(key);
        }
        QObject::disconnect(counting);
        EXPECT_EQ(clicks, 2);
    }
    EXPECT_EQ(fileDialogRequests_.size(), std::size_t{10});
    EXPECT_TRUE(errors_.empty());
}

// The link takes the sum in the box and hands the focus to Compare, which Enter presses.
TEST_F(KeyboardFocus, EnterTakesTheSumInTheBoxThenCompares) {
    frmMainForm->ShowPickedFile(frmMainForm->txtFileNm, PathBytes(abc_));
    frmMainForm->txtSource->setText(QString::fromStdString(kAbcSum + "  abc.txt"));
    ASSERT_TRUE(frmMainForm->lblUseSum->isVisible());
    frmMainForm->lblUseSum->setFocus();
    Press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), frmMainForm->cmdCompare);
    Press(Qt::Key_Return);
    EXPECT_EQ(frmMainForm->lblResult->text(), QStringLiteral("The MD5 sums are the same!"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(KeyboardFocus, EnterInTheSecondBoxComparesOnlyWhenCompareMay) {
    frmMainForm->txtSource->setText(QStringLiteral("not a sum"));
    frmMainForm->txtSource->setFocus();
    Press(Qt::Key_Return);
    EXPECT_TRUE(frmMainForm->lblResult->text().isEmpty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(KeyboardFocus, TabReachesAboutAndUpdatesWhichOpenWithEnterAndSpace) {
    // Close first and the tab strip second, as at start; the links after the tab's controls.
    EXPECT_EQ(QApplication::focusWidget(), frmMainForm->cmdClose);
    QList<QWidget*> reached;
    for (int k = 0; k < 12 && !reached.contains(frmMainForm->cmdClose); ++k) {
        Press(Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    ASSERT_GE(reached.size(), 3);
    EXPECT_EQ(reached.front(), frmMainForm->PageControl1->tabBar());
    const qsizetype about = reached.indexOf(frmMainForm->lblAbout);
    ASSERT_GE(about, 0);
    EXPECT_EQ(reached.value(about + 1), frmMainForm->lblChk4Updt);
    EXPECT_EQ(reached.value(about + 2), frmMainForm->cmdClose);

    frmMainForm->lblAbout->setFocus();
    Press(Qt::Key_Return);
    frmMainForm->lblChk4Updt->setFocus();
    Press(Qt::Key_Space);
    EXPECT_EQ(modalWindows_, (std::vector<QDialog*>{frmAbout, frmChk4Updt}));
}
