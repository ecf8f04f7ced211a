#pragma once
// A one-column list under a header, whose rows all have the same height. Knowing that,
// it never lays rows out: where a row is follows from its number, so adding rows costs
// the same at ten rows as at ten million, and painting costs only the rows in sight.
// It scrolls by whole rows. A screen reader reads it as a list of its rows
// (windows/list_view_accessible.h).

#include <QAbstractItemView>

class QHeaderView;

class TUniformListView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit TUniformListView(QWidget* parent = nullptr);

    QHeaderView* header() const { return header_; }
    void setModel(QAbstractItemModel* model) override;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void reset() override;
    void changeEvent(QEvent* event) override;
    // A screen reader hears of the current and the selected row.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int RowCount() const;
    int RowHeight() const;
    int FirstRowShown() const;
    // Rows that fit wholly in the viewport, at least one.
    int RowsPerPage() const;
    QRect RowRect(int row) const;
    QModelIndex RowIndex(int row) const;

    QHeaderView* header_;
    bool placingHeader_ = false; // the viewport margins change while the header is placed
    mutable int rowHeight_ = 0;  // 0: to be measured
};
