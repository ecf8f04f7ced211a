// What a user does with the verification results: Ctrl+C and "Copy" copy the selected
// rows, "Copy failed rows" every failed one, "Save results..." writes the rows shown in list
// order, F3 / Shift+F3 go to the next or previous failed row, round the list's end, from
// any control of the tab, and "Show only failures" hides the rows that passed.
#include "known_sums.h"
#include "verify_tab_fixture.h"

#include "gui/main_window/verify_list_actions.h"
#include "gui/widgets/uniform_list_view.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

class VerifyListActions : public TVerifyTabFixture {
protected:
    void SetUp() override {
        TVerifyTabFixture::SetUp();
        MakeFile("abc.txt", "abc");
        ShowMainWindow();
        frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    }
    // A list of these rows: 'o' a file that matches, 'x' one that is missing.
    void VerifyRows(const std::string& pattern) {
        std::string list;
        for (std::size_t k = 0; k < pattern.size(); ++k)
            list += kAbcSum + " *" + (pattern[k] == 'o' ? "abc.txt" : "gone" + std::to_string(k)) +
                    "\r\n";
        Verify(list);
    }
    TUniformListView* View() const { return frmMainForm->lvMD5Contents; }
    TVerifyListActions* Actions() const { return View()->findChild<TVerifyListActions*>(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        View()->setFocus();
        QTest::keyClick(frmMainForm->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    int Current() const { return View()->currentIndex().row(); }
    static QString Clipboard() { return QApplication::clipboard()->text(); }
};

} // namespace

TEST_F(VerifyListActions, TheContextMenuOffersEachActionWithItsKeys) {
    QStringList offered;
    for (const QAction* action : View()->actions())
        offered << (action->isSeparator()
                        ? QStringLiteral("-")
                        : action->text() + QLatin1Char(' ') + action->shortcut().toString());
    EXPECT_EQ(offered, (QStringList{"Copy Ctrl+C", "Copy failed rows ", "-", "Next failure F3",
                                    "Previous failure Shift+F3", "Show only failures ", "-",
                                    "Save results... "}));
    EXPECT_EQ(View()->contextMenuPolicy(), Qt::ActionsContextMenu);
    // An empty list offers nothing to do.
    for (const QAction* action : View()->actions())
        EXPECT_TRUE(action->isSeparator() || !action->isEnabled()) << action->text().toStdString();
    VerifyRows("ooo");
    EXPECT_TRUE(Actions()->Save->isEnabled());
    EXPECT_FALSE(Actions()->CopyFailedRows->isEnabled());
    EXPECT_FALSE(Actions()->NextFailure->isEnabled());
}

TEST_F(VerifyListActions, CopyPutsTheSelectedRowsOnTheClipboard) {
    const struct {
        std::string rows;
        std::vector<int> selected; // empty: only a current row
        int current;
        QString copied;
    } cases[] = {
        {"ox", {}, 1, "gone1: File not found"},
        {"ox", {0}, 0, "abc.txt: OK"},
        {"oxo", {2, 0}, 2, "abc.txt: OK\nabc.txt: OK"},
        {"xox", {0, 1, 2}, 1, "gone0: File not found\nabc.txt: OK\ngone2: File not found"},
    };
    for (const auto& c : cases) {
        VerifyRows(c.rows);
        QApplication::clipboard()->clear();
        View()->setCurrentIndex(View()->model()->index(c.current, 0));
        View()->selectionModel()->clearSelection();
        for (const int row : c.selected)
            View()->selectionModel()->select(View()->model()->index(row, 0),
                                             QItemSelectionModel::Select);
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(Clipboard(), c.copied) << c.rows;
        QApplication::clipboard()->clear();
        Actions()->Copy->trigger();
        EXPECT_EQ(Clipboard(), c.copied) << c.rows << " from the menu";
    }
}

TEST_F(VerifyListActions, CopyFailedRowsTakesEveryFailedRowInListOrder) {
    const struct {
        std::string rows;
        QString copied; // nothing when no row failed
    } cases[] = {
        {"ooo", ""},
        {"x", "gone0: File not found"},
        {"xoxox", "gone0: File not found\ngone2: File not found\ngone4: File not found"},
    };
    for (const auto& c : cases) {
        VerifyRows(c.rows);
        QApplication::clipboard()->clear();
        Actions()->CopyFailed();
        EXPECT_EQ(Clipboard(), c.copied) << c.rows;
    }
}

TEST_F(VerifyListActions, SaveResultsWritesEveryRowInListOrder) {
    const struct {
        std::string list;
        std::string saved;
    } cases[] = {
        {kAbcSum + " *abc.txt\r\n" + kAbcSum + " *gone\r\n; note\r\nnot a line\r\n",
         "abc.txt: OK\ngone: File not found\nline 4: Not an MD5 line\n"},
        // Names are written byte for byte, escaped as md5sum escapes them.
        {"\\" + kAbcSum + "  a\\\\b\\nc\r\n" + kAbcSum + " *caf\xe9\r\n",
         "\\a\\\\b\\nc: File not found\ncaf\xe9: File not found\n"},
    };
    int round = 0;
    for (const auto& c : cases) {
        Verify(c.list);
        const QString saved = folder_.filePath(QStringLiteral("results%1.txt").arg(round++));
        AnswerNextFileDialog({saved});
        Actions()->Save->trigger();
        ASSERT_FALSE(fileDialogRequests_.empty());
        EXPECT_EQ(fileDialogRequests_.back().title, QStringLiteral("Save results"));
        EXPECT_EQ(fileDialogRequests_.back().defaultExt, QStringLiteral("txt"));
        std::ifstream file(PathBytes(saved), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), c.saved) << c.list;
    }
    // A cancelled dialog writes nothing; a file that cannot be made is reported.
    AnswerNextFileDialog({});
    Actions()->Save->trigger();
    AnswerNextFileDialog({folder_.filePath(QStringLiteral("no folder/results.txt"))});
    Actions()->Save->trigger();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(errors_[0].startsWith(QStringLiteral("Cannot create file")))
        << errors_[0].toStdString();
}

TEST_F(VerifyListActions, F3AndShiftF3GoRoundTheFailedRows) {
    const struct {
        std::string rows;
        int current; // -1: none yet
        bool forward;
        std::vector<int> visited; // the current row after each key; -1: none
    } cases[] = {
        {"oxoox", -1, true, {1, 4, 1}}, {"oxoox", -1, false, {4, 1, 4}},
        {"oxoox", 2, true, {4, 1}},     {"oxoox", 2, false, {1, 4}},
        {"xooo", 0, true, {0, 0}},      {"ooo", 1, true, {1, 1}}, // none failed: nothing moves
        {"ooo", -1, false, {-1}},
    };
    for (const auto& c : cases) {
        VerifyRows(c.rows);
        if (c.current >= 0)
            View()->setCurrentIndex(View()->model()->index(c.current, 0));
        else
            View()->selectionModel()->clearCurrentIndex();
        for (const int expected : c.visited) {
            Key(Qt::Key_F3, c.forward ? Qt::NoModifier : Qt::ShiftModifier);
            EXPECT_EQ(Current(), expected) << c.rows << " from " << c.current;
            if (expected >= 0) {
                EXPECT_TRUE(View()->selectionModel()->isSelected(View()->currentIndex()));
            }
        }
    }
}

TEST_F(VerifyListActions, AFailureFarDownALongListIsScrolledIntoSight) {
    std::string rows(5000, 'o');
    rows[4321] = 'x';
    VerifyRows(rows);
    // Nothing moves by itself at the end of a run.
    EXPECT_EQ(View()->verticalScrollBar()->value(), 0);
    Actions()->NextFailure->trigger();
    EXPECT_EQ(Current(), 4321);
    const QRect place = View()->visualRect(View()->currentIndex());
    EXPECT_TRUE(View()->viewport()->rect().contains(place));
}

// F3 finds the failures from the tab's other controls too, once a run has ended; on another
// tab it leaves the hidden list alone.
TEST_F(VerifyListActions, F3WorksFromAnyControlOfTheTab) {
    VerifyRows("oxoox");
    for (QWidget* control : std::initializer_list<QWidget*>{
             frmMainForm->cmdBrowseMD5, frmMainForm->chkOnlyFailures, frmMainForm->cmdClose,
             frmMainForm->PageControl1->tabBar()}) {
        SCOPED_TRACE(control->objectName().toStdString());
        View()->selectionModel()->clearCurrentIndex();
        control->setFocus();
        QTest::keyClick(frmMainForm->windowHandle(), Qt::Key_F3);
        EXPECT_EQ(Current(), 1);
        QTest::keyClick(frmMainForm->windowHandle(), Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(Current(), 4);
        EXPECT_EQ(QApplication::focusWidget(), control);
    }
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpSgle);
    frmMainForm->cmdCompare->setFocus();
    QTest::keyClick(frmMainForm->windowHandle(), Qt::Key_F3);
    EXPECT_EQ(Current(), 4);
}

// "Show only failures" from the box beside the list and from the context menu: the passed
// rows go and come back in list order, the current row stays, and copy and save take the
// rows shown. A line that is no checksum line, whose row has no name, is named by its line.
TEST_F(VerifyListActions, ShowOnlyFailuresHidesThePassedRowsInListOrder) {
    Verify("; pass, fail, junk\r\n" + kAbcSum + " *abc.txt\r\n" + kAbcSum + " *gone\r\n\r\n" +
           "junk\r\n" + kAbcSum + " *abc.txt\r\n" + kEmptySum + " *abc.txt\r\n");
    const std::vector<TRowSeen> all = {{"abc.txt", "OK"},
                                       {"gone", "File not found"},
                                       {"", "Not an MD5 line"},
                                       {"abc.txt", "OK"},
                                       {"abc.txt", "Different sum"}};
    const std::vector<TRowSeen> failures = {all[1], all[2], all[4]};
    const std::string failuresSaved =
        "gone: File not found\nline 5: Not an MD5 line\nabc.txt: Different sum\n";
    ASSERT_EQ(Rows(), all);
    EXPECT_EQ(frmMainForm->chkOnlyFailures->text(), QStringLiteral("Show only failures (3)"));
    EXPECT_TRUE(frmMainForm->chkOnlyFailures->isEnabled());
    View()->setCurrentIndex(View()->model()->index(4, 0));

    const std::function<void(bool)> switches[] = {
        [](bool on) { frmMainForm->chkOnlyFailures->setChecked(on); },
        [this](bool on) {
            if (Actions()->OnlyFailures->isChecked() != on)
                Actions()->OnlyFailures->trigger();
        },
    };
    int round = 0;
    for (const auto& turn : switches) {
        SCOPED_TRACE(round);
        turn(true);
        EXPECT_TRUE(Actions()->OnlyFailures->isChecked());
        EXPECT_TRUE(frmMainForm->chkOnlyFailures->isChecked());
        EXPECT_EQ(Rows(), failures);
        EXPECT_EQ(Current(), 2);
        View()->selectionModel()->clearSelection();
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(Clipboard(), QStringLiteral("abc.txt: Different sum"));
        View()->setCurrentIndex(View()->model()->index(1, 0));
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(Clipboard(), QStringLiteral("line 5: Not an MD5 line"));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(View());
        EXPECT_EQ(list->child(1)->text(QAccessible::Name),
                  QStringLiteral("line 5: Not an MD5 line"));
        const QString saved = folder_.filePath(QStringLiteral("failures%1.txt").arg(round++));
        AnswerNextFileDialog({saved});
        Actions()->Save->trigger();
        std::ifstream file(PathBytes(saved), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), failuresSaved);
        // Off again: every row, the current one where it was.
        View()->setCurrentIndex(View()->model()->index(2, 0));
        turn(false);
        EXPECT_FALSE(frmMainForm->chkOnlyFailures->isChecked());
        EXPECT_EQ(Rows(), all);
        EXPECT_EQ(Current(), 4);
    }
    // On, it holds for the next run, whose passed rows never show.
    frmMainForm->chkOnlyFailures->setChecked(true);
    VerifyRows("oxo");
    EXPECT_EQ(Rows(), (std::vector<TRowSeen>{{"gone1", "File not found"}}));
    EXPECT_EQ(Status(), QStringLiteral("3 files compared: 1 failed"));
    EXPECT_EQ(frmMainForm->chkOnlyFailures->text(), QStringLiteral("Show only failures (1)"));
    EXPECT_TRUE(errors_.empty());
}
