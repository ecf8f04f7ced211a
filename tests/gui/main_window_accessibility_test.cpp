// What a screen reader learns through Qt's accessibility interfaces: the verification
// list as a list of rows with their names and results, the current and selected row as
// the user moves, a list of a million rows that tells its count without a million objects,
// and a name and role for every control of the three tabs and the two other windows.
#include "known_sums.h"
#include "verify_tab_fixture.h"

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Chk4Updt.h"
#include "gui/widgets/uniform_list_view.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <utility>
#include <vector>

namespace {

// One row as a screen reader hears it. The defaulted equality compares all three fields, so whole
// lists of rows can be checked with a single EXPECT_EQ.
struct TRowHeard {
    QString name;
    QString description;
    QAccessible::Role role;
    bool operator==(const TRowHeard&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the rows when a
// comparison fails, instead of raw bytes. The role comes out as its number.
std::ostream& operator<<(std::ostream& out, const TRowHeard& row) {
    return out << "{" << row.name.toStdString() << ", " << row.description.toStdString() << ", "
               << row.role << "}";
}

class MainWindowAccessibility : public TVerifyTabFixture {
protected:
    // Asks for the interface each time rather than keeping a pointer. Qt's accessibility cache
    // owns what is returned, so callers must not delete it.
    static QAccessibleInterface* List() {
        return QAccessible::queryAccessibleInterface(frmMainForm->lvMD5Contents);
    }
    // Reads the rows in list order and checks the tree both ways on the way: a child must name the
    // list as its parent, and the list must find that child again at the same index. The checks
    // are EXPECT and not ASSERT, because ASSERT works only in functions that return void.
    static std::vector<TRowHeard> RowsHeard() {
        std::vector<TRowHeard> rows;
        QAccessibleInterface* list = List();
        for (int k = 0; k < list->childCount(); ++k) {
            QAccessibleInterface* row = list->child(k);
            EXPECT_EQ(row->parent(), list);
            EXPECT_EQ(list->indexOfChild(row), k);
            rows.push_back(
                {row->text(QAccessible::Name), row->text(QAccessible::Description), row->role()});
        }
        return rows;
    }
};

// A model of many rows, each named by its number.
class TNumbersModel : public QAbstractListModel {
public:
    explicit TNumbersModel(int rows) : rows_(rows) {}
    // A flat list has no rows below a row, so a valid parent gives 0; only the root has the full
    // count.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows_;
    }
    // The text is made from the row number when asked for, so a million rows take no storage.
    // Roles other than the display role get an empty QVariant.
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row())) : QVariant();
    }

private:
    int rows_;
};

// A stand-in whose only use is the number the accessibility cache gives it.
class TProbe : public QAccessibleInterface {
public:
    // The overrides from here on exist because the base class declares them pure virtual. They
    // give the emptiest answers, and the null object ties the probe to no QObject.
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return {}; }
};

// How many interfaces the cache has been given since: the cache numbers them in turn.
QAccessible::Id NextCacheNumber() {
    // Registering hands the probe to the cache, and deleting by number both removes and frees it,
    // so it needs no delete of its own. Afterwards the id is used just as a number.
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(new TProbe);
    QAccessible::deleteAccessibleInterface(id);
    return id;
}

} // namespace

TEST_F(MainWindowAccessibility, TheResultListIsAListOfItsRowsWithTheirResultsInWords) {
    MakeFile("abc.txt", "abc");
    MakeFile("changed.txt", "abd");
    ShowMainWindow();
    // One line for each result: a matching file, a file whose content "abd" does not give the sum
    // of "abc", a file that was never made, a line without a sum, and a folder in place of a file.
    Verify(kAbcSum + " *abc.txt\r\n" + kAbcSum + " *changed.txt\r\n" + kAbcSum +
           " *missing.txt\r\nthis line holds no checksum at all, only words\r\n" + kAbcSum +
           " *.\r\n");
    QAccessibleInterface* list = List();
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Results"));
    // The fourth name is what is left of the line after 34 characters, the width of 32 hex digits,
    // a space and an asterisk: "this line holds no checksum at all" is exactly that long, so ",
    // only words" remains.
    const std::vector<TRowHeard> expected = {
        {"abc.txt", "OK", QAccessible::ListItem},
        {"changed.txt", "Different sum", QAccessible::ListItem},
        {"missing.txt", "File not found", QAccessible::ListItem},
        {", only words", "Not an MD5 line", QAccessible::ListItem},
        {".", "Cannot read", QAccessible::ListItem},
    };
    EXPECT_EQ(RowsHeard(), expected);
    EXPECT_EQ(list->tableInterface()->rowCount(), 5);
    EXPECT_EQ(list->tableInterface()->columnDescription(0), QStringLiteral("Filename"));

    // A new run forgets the rows of the last one.
    Verify(kAbcSum + " *abc.txt\r\n");
    EXPECT_EQ(RowsHeard(), (std::vector<TRowHeard>{{"abc.txt", "OK", QAccessible::ListItem}}));
}

TEST_F(MainWindowAccessibility, TheCurrentAndTheSelectedRowAreKnown) {
    MakeFile("abc.txt", "abc");
    ShowMainWindow();
    Verify(kAbcSum + " *abc.txt\r\n" + kAbcSum + " *missing.txt\r\n");
    // The page must be in front before setFocus, because a widget on a hidden page cannot hold the
    // focus and the key below goes to whichever control has it.
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    TUniformListView* view = frmMainForm->lvMD5Contents;
    view->setFocus();
    // Starts from row 0, so that a single Down must end on row 1.
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(frmMainForm->windowHandle(), Qt::Key_Down);

    QAccessibleInterface* list = List();
    EXPECT_EQ(list->focusChild(), list->child(1));
    EXPECT_TRUE(list->child(1)->state().focused);
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
    // The exact list also proves that the selection moved and did not grow to rows 0 and 1.
    EXPECT_EQ(list->tableInterface()->selectedRows(), QList<int>{1});
}

TEST_F(MainWindowAccessibility, AMillionRowsAreCountedWithoutAMillionObjects) {
    // Declared before the view, so it is destroyed after it and the view never points to a dead
    // model.
    TNumbersModel model(1'000'000);
    TUniformListView view;
    view.setModel(&model);
    view.resize(300, 200);
    // Taken before the first query for the view, so that the list's own interface is counted too.
    const QAccessible::Id before = NextCacheNumber();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    EXPECT_EQ(list->childCount(), 1'000'000);
    EXPECT_EQ(list->child(999'999)->text(QAccessible::Name), QStringLiteral("999999"));
    // Asking twice for a row must give the same object; a new one each time would add to the cache
    // with every question.
    EXPECT_EQ(list->child(999'999), list->child(999'999));
    // Rows run from 0 to 999,999, so the count itself is the first index past the end.
    EXPECT_EQ(list->child(1'000'000), nullptr);
    // The list, its last row and the two probes.
    EXPECT_LE(NextCacheNumber() - before, 4u);
}

TEST_F(MainWindowAccessibility, EveryControlHasANameAndARole) {
    ShowMainWindow();
    std::vector<QWidget*> controls;
    // findChildren goes through all descendants but leaves out the windows themselves. Widgets
    // without an object name, or with one starting with "qt_", which Qt gives its internal parts,
    // are passed over.
    for (QWidget* window : std::initializer_list<QWidget*>{frmMainForm, frmAbout, frmChk4Updt})
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
                controls.push_back(widget);
    // Keeps the loop below from passing merely because the search found few or no controls.
    ASSERT_GT(controls.size(), 30u);
    for (QWidget* control : controls) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(heard, nullptr) << control->objectName().toStdString();
        // Lines between parts of a window say nothing.
        const auto* frame = qobject_cast<QFrame*>(control);
        if (frame != nullptr && frame->frameShape() == QFrame::HLine)
            continue;
        const QString name = heard->text(QAccessible::Name);
        const auto* label = qobject_cast<QLabel*>(control);
        // A label with no text yet (a status line before any run) says nothing.
        if (label == nullptr || !label->text().isEmpty() || !label->pixmap().isNull()) {
            EXPECT_FALSE(name.trimmed().isEmpty()) << control->objectName().toStdString();
        }
        // A button that shows just dots needs a name of its own, or the dots would be all that is
        // heard.
        EXPECT_NE(name, QStringLiteral("...")) << control->objectName().toStdString();
        EXPECT_NE(heard->role(), QAccessible::NoRole) << control->objectName().toStdString();
    }

    const struct {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    } expected[] = {
        {frmMainForm->cmdBrowseSingle, QAccessible::Button, "Select first file"},
        {frmMainForm->cmdBrowseSource, QAccessible::Button, "Select second file"},
        {frmMainForm->txtFileNm, QAccessible::EditableText, "First file"},
        {frmMainForm->txtSource, QAccessible::EditableText, "MD5 sum or second file"},
        {frmMainForm->lblAbout, QAccessible::Link, "About"},
        {frmMainForm->lblChk4Updt, QAccessible::Link, "Updates"},
        {frmMainForm->pbCmpSgle, QAccessible::ProgressBar, "Progress"},
        {frmMainForm->pbCmpMD5, QAccessible::ProgressBar, "Progress"},
        {frmMainForm->pbCreateMD5, QAccessible::ProgressBar, "Progress"},
        {frmMainForm->mmoMD5List, QAccessible::EditableText, "MD5 lines"},
        {frmMainForm->lvMD5Contents, QAccessible::List, "Results"},
        {frmMainForm->cboAlgorithm, QAccessible::ComboBox, "Algorithm"},
        {frmMainForm->tsCmpSgle, QAccessible::Client, "Compare Single File"},
        {frmMainForm->tsCmpMD5, QAccessible::Client, "Compare from MD5 File"},
        {frmMainForm->tsCreateMD5, QAccessible::Client, "Create MD5"},
        {frmAbout->lblHomePage, QAccessible::Link, "Go to Marbleck home page..."},
        {frmAbout->imgPayPal, QAccessible::Link, "Donate with PayPal"},
        {frmChk4Updt->lblLink, QAccessible::Link, "==>>DOWNLOAD UPDATE!<<=="},
    };
    for (const auto& control : expected) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control.control);
        EXPECT_EQ(heard->role(), control.role) << control.name;
        EXPECT_EQ(heard->text(QAccessible::Name), QString::fromUtf8(control.name));
    }
    // The algorithm box is named by what it chooses, which its visible label says, and tells
    // what is chosen as its value; its items are its child.
    QAccessibleInterface* algorithm =
        QAccessible::queryAccessibleInterface(frmMainForm->cboAlgorithm);
    EXPECT_EQ(algorithm->text(QAccessible::Value), QStringLiteral("MD5"));
    // An ASSERT, because the next line uses child 0.
    ASSERT_EQ(algorithm->childCount(), 1);
    // Compared with the box's own count, so adding an algorithm does not break the test.
    EXPECT_EQ(algorithm->child(0)->childCount(), frmMainForm->cboAlgorithm->count());
    // isHidden tells whether the label itself was hidden, whichever tab page is in front;
    // isVisible would also depend on the page.
    EXPECT_FALSE(frmMainForm->lblAlgorithm->isHidden());
    EXPECT_EQ(frmMainForm->lblAlgorithm->text(), QStringLiteral("Algorithm:"));
    EXPECT_EQ(frmMainForm->lblAlgorithm->buddy(), frmMainForm->cboAlgorithm);
    // A link says what it does and is pressed as a screen reader presses it.
    QAccessibleInterface* about = QAccessible::queryAccessibleInterface(frmMainForm->lblAbout);
    EXPECT_EQ(about->text(QAccessible::Description), QStringLiteral("About Sumwick"));
    EXPECT_TRUE(about->state().focusable);
    // Goes through the action interface, with no mouse or key event. The comparison after it wants
    // About as the one window opened in this test.
    about->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(modalWindows_, std::vector<QDialog*>{frmAbout});
}
