// The real open dialog of each tab, in a folder of files with and without a dot in
// their names: what its filters list and that what it lists can be picked.
#include "modal_answers.h"
#include "program_fixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The names the dialog lists in its folder, once it has read them all.
QStringList Listed(QFileDialog* dialog, qsizetype expected) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    auto read = [&] {
        names.clear();
        const QAbstractItemModel* model = view->model();
        const QModelIndex folder = view->rootIndex();
        for (int row = 0; row < model->rowCount(folder); ++row)
            names << model->index(row, 0, folder).data().toString();
        return names.size() >= expected;
    };
    static_cast<void>(QTest::qWaitFor(read, 5000)); // the comparison tells what was missing
    names.sort();
    return names;
}

QStringList FilterTexts(QFileDialog* dialog) {
    const auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QStringList texts;
    for (int k = 0; k < combo->count(); ++k)
        texts << combo->itemText(k);
    return texts;
}

class FileDialogs : public TProgramFixture {
protected:
    void SetUp() override {
        TProgramFixture::SetUp();
        // The real file dialogs; the rest stays answered by the test.
        const auto errorBox = Interactions::errorBox;
        const auto showModal = Interactions::showModal;
        const auto openUrl = Interactions::openUrl;
        Interactions::Reset();
        Interactions::errorBox = errorBox;
        Interactions::showModal = showModal;
        Interactions::openUrl = openUrl;
        for (const char* name : {"README", "a.txt", "list.md5"})
            MakeFile(QString::fromLatin1(name), "abc");
        QDir::setCurrent(folder_.path());
        ShowMainWindow();
    }
};

const QStringList kEveryFile = {"README", "a.txt", "list.md5"};

} // namespace

TEST_F(FileDialogs, AllFilesListsNamesWithoutADotTooAndMD5FilesOnlyLists) {
    const struct {
        const char* what;
        QWidget* tab;
        QPushButton* button;
        QStringList filters;
        QStringList listedFirst;         // with the first filter
        QStringList listedLast;          // with the last filter
        std::function<QString()> picked; // where the tab shows the file picked
        QString pickedShows;
    } cases[] = {
        {"first tab",
         frmMainForm->tsCmpSgle,
         frmMainForm->cmdBrowseSingle,
         {"All Files (*.*)"},
         kEveryFile,
         kEveryFile,
         [] { return frmMainForm->txtFileNm->text(); },
         folder_.filePath("README")},
        {"second tab",
         frmMainForm->tsCmpMD5,
         frmMainForm->cmdBrowseMD5,
         {"MD5 Files (*.md5)", "Checksum lists", "All Files (*.*)"},
         {"list.md5"},
         kEveryFile,
         [] { return frmMainForm->lblCmpMD5->text(); },
         "1 file compared: 1 failed"},
        {"third tab",
         frmMainForm->tsCreateMD5,
         frmMainForm->cmdBrowseMulti,
         {"All Files (*.*)"},
         kEveryFile,
         kEveryFile,
         [] { return frmMainForm->mmoMD5List->toPlainText(); },
         "900150983cd24fb0d6963f7d28e17f72 *README"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmMainForm->PageControl1->setCurrentWidget(c.tab);
        // Offered again, the file picked before would be listed whatever the filter.
        frmMainForm->OpenDialog1->FileName.clear();
        QStringList filters, listedFirst, listedLast;
        const TModalAnswers answers({[&](QDialog* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            filters = FilterTexts(dialog);
            listedFirst = Listed(dialog, c.listedFirst.size());
            dialog->selectNameFilter(dialog->nameFilters().constLast());
            listedLast = Listed(dialog, c.listedLast.size());
            // As a user types the name and presses Open.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("README"));
            shown->accept();
        }});
        c.button->click();
        EXPECT_EQ(filters, c.filters);
        EXPECT_EQ(listedFirst, c.listedFirst);
        EXPECT_EQ(listedLast, c.listedLast);
        EXPECT_EQ(c.picked(), c.pickedShows);
        EXPECT_TRUE(errors_.empty());
    }
}
