/*
 * Verify writes a list into the test's folder and has the main form compare from it; Rows and
 * Status read what the list's model and the label then hold. The output operator lets a failed
 * comparison of rows print readable values.
 */
#include "verify_tab_fixture.h"

#include "gui/main_window/main.h"
#include "gui/shell/app_cursor.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

std::ostream& operator<<(std::ostream& out, const TRowSeen& row) {
    out << "{" << row.caption.left(80).toStdString();
    // The full length is given when a caption is cut, so that long names that differ only later
    // can still be told apart by size.
    if (row.caption.size() > 80)
        out << "... (" << row.caption.size() << " characters)";
    return out << ", " << row.words.toStdString() << "}";
}

std::vector<TRowSeen> TVerifyTabFixture::Rows() const {
    std::vector<TRowSeen> rows;
    const QAbstractItemModel* model = frmMainForm->lvMD5Contents->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QString caption = model->data(index, Qt::DisplayRole).toString();
        const QString words = model->data(index, Qt::AccessibleDescriptionRole).toString();
        // The tooltip: the whole name, wrappable where it is long, then the words.
        QString tip = model->data(index, Qt::ToolTipRole).toString();
        // U+200B is the zero-width space, an invisible place to wrap; without it the tooltip must
        // match exactly. Every call of Rows checks this for each row.
        EXPECT_EQ(tip.remove(QChar(0x200B)), caption + QLatin1Char('\n') + words);
        rows.push_back({caption, words});
    }
    return rows;
}

QString TVerifyTabFixture::Status() const {
    return frmMainForm->lblCmpMD5->text();
}

std::string TVerifyTabFixture::Path(const QString& name) const {
    return PathBytes(folder_.filePath(name));
}

void TVerifyTabFixture::VerifyFile(const QString& name) {
    frmMainForm->CompareFromMD5File(Path(name));
}

void TVerifyTabFixture::Verify(const std::string& listBytes) {
    // Each call overwrites the same file, so one test can verify several lists in turn.
    MakeFile(QStringLiteral("list.md5"), listBytes);
    VerifyFile(QStringLiteral("list.md5"));
}
