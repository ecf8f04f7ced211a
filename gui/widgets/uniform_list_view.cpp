/*
 * Shows a one-column list by arithmetic on a single row height, storing nothing per row, so its
 * cost does not grow with the number of rows. The vertical scroll bar counts rows, not pixels: its
 * value is the first row shown, and painting, hit testing and selection derive places from it. The
 * height is measured on demand and kept in rowHeight_, where 0 means it must be measured again.
 * Whatever changes the height, the row count or the header width has to be followed by
 * updateGeometries(), which sets the scroll ranges from them.
 */
#include "gui/widgets/uniform_list_view.h"

#include "gui/widgets/list_view_accessible.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

TUniformListView::TUniformListView(QWidget* parent)
    : QAbstractItemView(parent), header_(new QHeaderView(Qt::Horizontal, this)) {
    InstallAccessibleWidgets();
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionBehavior(SelectRows);
    horizontalScrollBar()->setSingleStep(20);
    // The width of the header is the width of the rows, so a resized section changes the
    // horizontal scroll range.
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
}

void TUniformListView::setModel(QAbstractItemModel* model) {
    QAbstractItemView::setModel(model);
    // The header needs the model before updateGeometries() reads its length.
    header_->setModel(model);
    rowHeight_ = 0;
    updateGeometries();
}

int TUniformListView::RowCount() const {
    return model() == nullptr ? 0 : model()->rowCount(rootIndex());
}

QModelIndex TUniformListView::RowIndex(int row) const {
    return model()->index(row, 0, rootIndex());
}

int TUniformListView::RowHeight() const {
    if (rowHeight_ == 0) {
        // Every row is as high as the first; before there is one, as text or a picture.
        int height = std::max(fontMetrics().height(), iconSize().height());
        if (RowCount() > 0) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            height = itemDelegate()->sizeHint(option, RowIndex(0)).height();
        }
        // At least 1, because other methods divide by the row height.
        rowHeight_ = std::max(height, 1);
    }
    return rowHeight_;
}

int TUniformListView::FirstRowShown() const {
    return verticalScrollBar()->value();
}

int TUniformListView::RowsPerPage() const {
    // Counts whole rows: 205 pixels at 20 each give 10. The minimum of 1 keeps paging and
    // scrolling moving in a viewport lower than one row.
    return std::max(viewport()->height() / RowHeight(), 1);
}

QRect TUniformListView::RowRect(int row) const {
    // Computed in 64 bits, since 200,000,000 rows of 20 pixels exceed an int. Clamping to half the
    // int range leaves room to add the row height to the top.
    const qint64 top = static_cast<qint64>(row - FirstRowShown()) * RowHeight();
    const int clampedTop = static_cast<int>(std::clamp<qint64>(top, INT_MIN / 2, INT_MAX / 2));
    return QRect(-horizontalOffset(), clampedTop, header_->length(), RowHeight());
}

QRect TUniformListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex())
        return {};
    return RowRect(index.row());
}

void TUniformListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid())
        return;
    const int row = index.row();
    const int first = FirstRowShown();
    const int page = RowsPerPage();
    QScrollBar* bar = verticalScrollBar();
    switch (hint) {
    // Scrolls as little as possible. With first 100 and a page of 10, row 95 becomes the top row,
    // and row 112 sets the bar to 103, so that rows 103 to 112 show.
    case EnsureVisible:
        if (row < first)
            bar->setValue(row);
        else if (row >= first + page)
            bar->setValue(row - page + 1);
        break;
    case PositionAtTop:
        bar->setValue(row);
        break;
    case PositionAtBottom:
        // May go below 0 or past the end; the scroll bar limits the value to its range.
        bar->setValue(row - page + 1);
        break;
    case PositionAtCenter:
        bar->setValue(row - page / 2);
        break;
    }
}

QModelIndex TUniformListView::indexAt(const QPoint& point) const {
    // A negative y has to be refused before the division, which rounds toward zero: -5 / 20 is 0
    // and would hit the first row shown.
    if (point.y() < 0 || point.x() + horizontalOffset() >= header_->length())
        return {};
    const qint64 row = FirstRowShown() + point.y() / RowHeight();
    if (row >= RowCount())
        return {};
    return RowIndex(static_cast<int>(row));
}

QModelIndex TUniformListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = RowCount();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current row, whichever key was pressed leads to the first row.
    if (!current.isValid())
        return RowIndex(0);
    qint64 row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= RowsPerPage();
        break;
    case MovePageDown:
        row += RowsPerPage();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        return current;
    }
    // A step past either end stops there: page up from row 3 with a page of 10 gives -7, which
    // becomes 0.
    return RowIndex(static_cast<int>(std::clamp<qint64>(row, 0, count - 1)));
}

int TUniformListView::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

int TUniformListView::verticalOffset() const {
    // In pixels, unlike the scroll bar's value, and capped where a long list would overflow an
    // int.
    const qint64 offset = static_cast<qint64>(FirstRowShown()) * RowHeight();
    return static_cast<int>(std::min<qint64>(offset, INT_MAX));
}

bool TUniformListView::isIndexHidden(const QModelIndex&) const {
    return false;
}

void TUniformListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
    const int count = RowCount();
    if (count == 0 || selectionModel() == nullptr)
        return;
    const QRect area = rect.normalized();
    const auto rowAt = [&](int y) {
        // A y above the viewport counts as the row just before the first one shown, so a drag
        // beyond the top edge reaches one row further. The clamp ends a drag below the last row at
        // that row.
        const qint64 row = FirstRowShown() + (y < 0 ? -1 : y / RowHeight());
        return static_cast<int>(std::clamp<qint64>(row, 0, count - 1));
    };
    selectionModel()->select(
        QItemSelection(RowIndex(rowAt(area.top())), RowIndex(rowAt(area.bottom()))), flags);
}

QRegion TUniformListView::visualRegionForSelection(const QItemSelection& selection) const {
    const int first = FirstRowShown();
    // One row more than a page, to include a row cut off by the bottom edge.
    const int last = first + RowsPerPage();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex())
            continue;
        // Each range is cut to the rows on screen and adds one rectangle, however many rows it
        // spans.
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom)
            region += RowRect(top).united(RowRect(bottom));
    }
    return region;
}

void TUniformListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int count = RowCount();
    // Draws only the rows the event's rectangle touches: with row 100 on top and rows of 20
    // pixels, y from 40 to 99 gives rows 102 to 104.
    const int first = FirstRowShown() + std::max(event->rect().top(), 0) / RowHeight();
    const int last = std::min<qint64>(
        count - 1, FirstRowShown() + static_cast<qint64>(event->rect().bottom()) / RowHeight());
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = RowIndex(row);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = RowRect(row);
        if (selectionModel() != nullptr && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        if (!isEnabled())
            option.state &= ~QStyle::State_Enabled;
        itemDelegate()->paint(&painter, option, index);
    }
}

void TUniformListView::scrollContentsBy(int dx, int) {
    header_->setOffset(horizontalOffset());
    if (dx != 0 && !header_->isHidden())
        header_->update();
    // The vertical distance arrives in rows, not pixels, so the viewport is repainted instead of
    // being shifted by it.
    viewport()->update();
}

void TUniformListView::updateGeometries() {
    // Changing the margins can resize the viewport, which calls this method again; the flag ends
    // that inner call at once.
    if (placingHeader_)
        return;
    placingHeader_ = true;
    const int headerHeight = header_->isHidden() ? 0 : header_->sizeHint().height();
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    // The header belongs to the view, not the viewport, and sits in the margin just opened above
    // it.
    header_->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    placingHeader_ = false;

    QScrollBar* vertical = verticalScrollBar();
    // The largest value is the first row of the last page: 1000 rows with 10 to a page give 990.
    vertical->setRange(0, std::max(RowCount() - RowsPerPage(), 0));
    vertical->setPageStep(RowsPerPage());
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(header_->length() - area.width(), 0));
    horizontal->setPageStep(area.width());
    header_->setOffset(horizontalOffset());
    QAbstractItemView::updateGeometries();
}

void TUniformListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent != rootIndex())
        return;
    // The height is taken from row 0, so a new first row, including the first in an empty list,
    // calls for a new measurement.
    if (start == 0)
        rowHeight_ = 0;
    updateGeometries();
    // Rows added below the visible part change the scroll range only, so a list growing at its end
    // is not repainted each time.
    if (start <= FirstRowShown() + RowsPerPage())
        viewport()->update();
}

void TUniformListView::reset() {
    QAbstractItemView::reset();
    rowHeight_ = 0;
    updateGeometries();
    viewport()->update();
}

void TUniformListView::changeEvent(QEvent* event) {
    // Cleared before the base class reacts, so that a layout it starts measures with the new font
    // or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        rowHeight_ = 0;
    QAbstractItemView::changeEvent(event);
}

namespace {

void TellScreenReader(TUniformListView* view, QAccessible::Event what, int row) {
    QAccessibleEvent event(view, what);
    // The child number is the row number, which TListViewAccessible::child() turns into the row's
    // object.
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void TUniformListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    // While the view lacks the focus, a new current row is not announced; focusInEvent tells it
    // once the focus arrives.
    if (QAccessible::isActive() && current.isValid() && hasFocus())
        TellScreenReader(this, QAccessible::Focus, current.row());
}

// Only the first row of each change is told, as Qt's own views do: a selection of
// millions of rows costs no more than one of a single row.
void TUniformListView::selectionChanged(const QItemSelection& selected,
                                        const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    // Rows selected and rows deselected are separate events, so one change can send both.
    if (!selected.isEmpty())
        TellScreenReader(this, QAccessible::SelectionAdd, selected.first().top());
    if (!deselected.isEmpty())
        TellScreenReader(this, QAccessible::SelectionRemove, deselected.first().top());
}

void TUniformListView::focusInEvent(QFocusEvent* event) {
    QAbstractItemView::focusInEvent(event);
    if (QAccessible::isActive() && currentIndex().isValid())
        TellScreenReader(this, QAccessible::Focus, currentIndex().row());
}
