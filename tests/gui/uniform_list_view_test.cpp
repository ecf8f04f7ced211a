// The list view of uniform rows: where rows are, keys, clicks and rows that arrive while
// the list is scrolled elsewhere, on a model with a million rows.
#include "gui/widgets/uniform_list_view.h"

#include <QAbstractListModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks a list view's row geometry, key handling, hit testing and scroll position against a flat
// model of a million rows. The model stores just a row count and makes each text from the row
// number, so its size costs no memory. Each test gets a fresh model and a shown view from the
// fixture, moves the view by key, click or scroll call, then compares the current row and row
// rectangles with row numbers worked out by hand.
class TNumbersModel : public QAbstractListModel {
public:
    explicit TNumbersModel(int rows) : rows_(rows) {}
    void Append(int count) {
        // The last row given is inclusive: 500,000 rows added to 1,000,000 are announced as
        // 1,000,000 to 1,499,999. The count must be at least 1, and rows_ may change only between
        // the begin and end calls.
        beginInsertRows(QModelIndex(), rows_, rows_ + count - 1);
        rows_ += count;
        endInsertRows();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row())) : QVariant();
    }
    QVariant headerData(int, Qt::Orientation, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Number")) : QVariant();
    }

private:
    int rows_;
};

class UniformListView : public ::testing::Test {
protected:
    void SetUp() override {
        view_.setModel(&model_);
        view_.resize(300, 200);
        view_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    }
    int Current() const { return view_.currentIndex().row(); }
    // A row cut off by the viewport's edge does not count: its whole rectangle must lie inside.
    bool InSight(int row) const {
        const QRect place = view_.visualRect(model_.index(row, 0));
        return view_.viewport()->rect().contains(place);
    }
    // Declared before the view, so it is destroyed after it.
    TNumbersModel model_{1'000'000};
    TUniformListView view_;
};

} // namespace

TEST_F(UniformListView, KeysMoveTheCurrentRowAndKeepItInSight) {
    const struct {
        Qt::Key key;
        int row; // -1: one page below the row before; the first row is current at the start
    } steps[] = {{Qt::Key_Down, 1},     {Qt::Key_Down, 2}, {Qt::Key_End, 999'999},
                 {Qt::Key_Up, 999'998}, {Qt::Key_Home, 0}, {Qt::Key_PageDown, -1}};
    int before = 0;
    for (const auto& step : steps) {
        QTest::keyClick(view_.viewport(), step.key);
        // The page step is used as a number of rows: Page Down after Home must land on row 0 +
        // pageStep().
        const int expected =
            step.row >= 0 ? step.row : before + view_.verticalScrollBar()->pageStep();
        EXPECT_EQ(Current(), expected) << step.key;
        EXPECT_TRUE(InSight(Current())) << step.key;
        before = Current();
    }
}

TEST_F(UniformListView, AClickSelectsTheRowUnderThePointer) {
    view_.scrollTo(model_.index(500'000, 0), QAbstractItemView::PositionAtTop);
    const QRect third = view_.visualRect(model_.index(500'002, 0));
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(Current(), 500'002);
    EXPECT_TRUE(view_.selectionModel()->isRowSelected(500'002, QModelIndex()));
    EXPECT_EQ(view_.indexAt(third.center()).row(), 500'002);
    // Same height as a row, but right of the last column, where no index may be found.
    EXPECT_FALSE(view_.indexAt(QPoint(view_.header()->length() + 1, third.center().y())).isValid());
}

TEST_F(UniformListView, RowsAddedAtTheEndLeaveTheRowsInSightWhereTheyAre) {
    view_.scrollTo(model_.index(10, 0), QAbstractItemView::PositionAtTop);
    const QRect before = view_.visualRect(model_.index(10, 0));
    model_.Append(500'000);
    EXPECT_EQ(view_.visualRect(model_.index(10, 0)), before);
    view_.scrollToBottom();
    EXPECT_TRUE(InSight(1'499'999));
    // One page above the last row is just out of sight: the last pageStep() rows fill the view.
    EXPECT_FALSE(InSight(1'499'999 - view_.verticalScrollBar()->pageStep()));
}
