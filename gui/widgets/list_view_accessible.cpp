/*
 * Describes the list view to screen readers through two kinds of object: one for the list, made by
 * the factory when Qt asks for it, and one for each row, made by child() on first request. Row
 * objects are registered with Qt, and rows_ maps a row number to the id Qt gave, so the same row
 * gives the same object until ForgetRows drops it. A row keeps no text or state of its own but
 * reads the view and its model at each question. Model changes and the list's destructor end in
 * ForgetRows, which keeps rows_ and Qt's registry in step.
 */
#include "gui/widgets/list_view_accessible.h"

#include "gui/widgets/combo_box_accessible.h"
#include "gui/widgets/link_accessible.h"
#include "gui/widgets/link_label.h"
#include "gui/widgets/uniform_list_view.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QItemSelectionModel>

#include <algorithm>
#include <vector>

namespace {

// A screen reader asking for every selected row of a huge selection gets the first of them.
constexpr int kMostSelectedCellsListed = 1000;

// One row of the list. It refers to the view by row number only, so it stays valid
// while rows are added at the end; the list forgets it when rows go.
class TListRowAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    TListRowAccessible(TUniformListView* view, int row) : view_(view), row_(row) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isValid() const override {
        // A screen reader may hold a row longer than the view, its model or the row itself lasts,
        // so the methods that read the model test this first.
        return view_ != nullptr && view_->model() != nullptr &&
               row_ < view_->model()->rowCount(view_->rootIndex());
    }
    // A row has no QObject behind it; Qt knows it by its registered id alone.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent()->window(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            // What the row shows, unless the model says how it is read out.
            const QVariant spoken = Index().data(Qt::AccessibleTextRole);
            return (spoken.isValid() ? spoken : Index().data(Qt::DisplayRole)).toString();
        }
        case QAccessible::Description:
            return Index().data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.focusable = true;
        // The selection and the focus are separate: a row can be current without being selected,
        // and it counts as focused only while the view has the keyboard focus.
        state.selected = isSelected();
        state.focused = view_->hasFocus() && view_->currentIndex() == Index();
        if (!view_->isEnabled())
            state.disabled = true;
        // A row scrolled out of the viewport still exists as a child and is merely marked
        // invisible.
        if (!view_->viewport()->rect().intersects(view_->visualRect(Index())))
            state.invisible = true;
        return state;
    }
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect place = view_->visualRect(Index());
        // visualRect is relative to the viewport, while a screen reader expects screen
        // coordinates.
        return QRect(view_->viewport()->mapToGlobal(place.topLeft()), place.size());
    }

    // As a cell of a table of one column.
    bool isSelected() const override {
        return view_->selectionModel() != nullptr && view_->selectionModel()->isSelected(Index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // Focusing a row makes it the current row, as a click would.
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& name) override {
        if (name == setFocusAction() && isValid()) {
            // With the focus set first, the view's currentChanged can find it and report the new
            // row as focused; without focus it reports nothing.
            view_->setFocus();
            view_->setCurrentIndex(Index());
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QModelIndex Index() const { return view_->model()->index(row_, 0, view_->rootIndex()); }

    // Becomes null when the view is destroyed, which makes isValid() false instead of leaving a
    // dangling pointer.
    QPointer<TUniformListView> view_;
    const int row_;
};

// Qt calls this with the object's class name and, while it gets null, with the names of its base
// classes in turn, so a class derived from one of these is matched too. The name also vouches for
// the casts. Qt keeps the interface it receives, so a combo box needs its accessible name before
// it is first asked for.
QAccessibleInterface* ProgramAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TUniformListView"))
        return new TListViewAccessible(static_cast<TUniformListView*>(object));
    if (className == QLatin1String("TLinkLabel"))
        return new TLinkAccessible(static_cast<TLinkLabel*>(object));
    // Combo boxes without a name of their own (those of Qt's dialogs) stay Qt's.
    if (className == QLatin1String("QComboBox") &&
        !static_cast<QWidget*>(object)->accessibleName().isEmpty())
        return new TComboBoxAccessible(static_cast<QComboBox*>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleWidgets() {
    // The initializer of a static local runs once, however many widgets call this from their
    // constructors; the comma expression only gives it a value to store.
    static const bool installed = (QAccessible::installFactory(ProgramAccessible), true);
    (void)installed;
}

TListViewAccessible::TListViewAccessible(TUniformListView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

TListViewAccessible::~TListViewAccessible() {
    // Qt's registry, not this object, holds the rows, so they must be removed from it here. Row
    // numbers start at 0, so this covers every entry.
    ForgetRows(0);
}

TUniformListView* TListViewAccessible::View() const {
    return static_cast<TUniformListView*>(widget());
}

void* TListViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Offering the table interface is what lets a screen reader reach the selection methods.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TListViewAccessible::text(QAccessible::Text t) const {
    // A list without an accessible name is named by the header of its first column.
    if (t == QAccessible::Name && View()->accessibleName().isEmpty())
        return columnDescription(0);
    return QAccessibleWidget::text(t);
}

int TListViewAccessible::rowCount() const {
    const TUniformListView* view = View();
    return view->model() == nullptr ? 0 : view->model()->rowCount(view->rootIndex());
}

int TListViewAccessible::childCount() const {
    return rowCount();
}

QAccessibleInterface* TListViewAccessible::child(int index) const {
    // The check against the current count keeps objects from being made for rows the model does
    // not have.
    if (index < 0 || index >= rowCount())
        return nullptr;
    const auto known = rows_.find(index);
    if (known != rows_.end())
        return QAccessible::accessibleInterface(known->second);
    auto* row = new TListRowAccessible(View(), index);
    // Registering hands the row to Qt, which deletes it when ForgetRows gives the id back;
    // deleting it directly would leave a dead entry in the registry.
    rows_.emplace(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int TListViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const TListRowAccessible*>(child);
    // Rows of another list view have the same type, so the row's table must be this very list.
    if (row == nullptr || row->table() != this)
        return -1;
    return row->rowIndex();
}

QAccessibleInterface* TListViewAccessible::childAt(int x, int y) const {
    const TUniformListView* view = View();
    // The point comes in screen coordinates; one that hits no row gives null.
    const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* TListViewAccessible::focusChild() const {
    const QModelIndex current = View()->currentIndex();
    return View()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

QAccessibleInterface* TListViewAccessible::cellAt(int row, int column) const {
    return column == 0 ? child(row) : nullptr;
}

QString TListViewAccessible::columnDescription(int column) const {
    const QAbstractItemModel* model = View()->model();
    return model == nullptr ? QString() : model->headerData(column, Qt::Horizontal).toString();
}

// Adds up the heights of the ranges without visiting their rows: ranges 0 to 9 and 20 to 24 give
// 10 + 5 = 15, and a selection of millions in one range costs one addition.
int TListViewAccessible::selectedCellCount() const {
    const QItemSelectionModel* selection = View()->selectionModel();
    if (selection == nullptr)
        return 0;
    int count = 0;
    for (const QItemSelectionRange& range : selection->selection())
        count += range.height();
    return count;
}

// Can be shorter than selectedCellCount() says, since the list is capped while the count is not.
QList<int> TListViewAccessible::selectedRows() const {
    QList<int> rows;
    const QItemSelectionModel* selection = View()->selectionModel();
    if (selection == nullptr)
        return rows;
    // The cap applies in the order of the ranges, before sorting: if 5000 to 5999 comes ahead of 0
    // to 9, the result is 5000 to 5999 alone.
    for (const QItemSelectionRange& range : selection->selection())
        for (int row = range.top(); row <= range.bottom() && rows.size() < kMostSelectedCellsListed;
             ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<QAccessibleInterface*> TListViewAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    // Each row listed here gets an accessible object, so the cap in selectedRows() also bounds how
    // many one call can create.
    for (const int row : selectedRows())
        cells.push_back(child(row));
    return cells;
}

bool TListViewAccessible::isRowSelected(int row) const {
    const TUniformListView* view = View();
    return view->selectionModel() != nullptr && view->model() != nullptr &&
           view->selectionModel()->isRowSelected(row, view->rootIndex());
}

bool TListViewAccessible::selectRow(int row) {
    // Replaces the whole selection, whereas unselectRow takes out one row and leaves the others
    // selected.
    return SelectRow(row, QItemSelectionModel::ClearAndSelect);
}

bool TListViewAccessible::unselectRow(int row) {
    return SelectRow(row, QItemSelectionModel::Deselect);
}

bool TListViewAccessible::SelectRow(int row, QItemSelectionModel::SelectionFlags how) {
    TUniformListView* view = View();
    // rowCount() is 0 without a model, so passing this check also means that model() below is not
    // null.
    if (row < 0 || row >= rowCount() || view->selectionModel() == nullptr)
        return false;
    // Works on the selection model alone; the current row stays where it is.
    view->selectionModel()->select(view->model()->index(row, 0, view->rootIndex()), how);
    return true;
}

// Qt calls this for a table model change event sent for the view. A change at row 5 shifts the
// numbers from 5 on, so rows 0 to 4 keep their objects and later ones are forgotten. Rows added at
// the end therefore cost no object. Changed data needs nothing, as rows read their text when
// asked.
void TListViewAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    switch (event->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::ModelReset:
        ForgetRows(0);
        break;
    case QAccessibleTableModelChangeEvent::RowsInserted:
    case QAccessibleTableModelChangeEvent::RowsRemoved:
        ForgetRows(event->firstRow());
        break;
    default:
        break;
    }
}

void TListViewAccessible::ForgetRows(int firstRow) {
    // The ids are collected first and deleted after the loop, so rows_ holds none of them by the
    // time their objects are destroyed.
    std::vector<QAccessible::Id> gone;
    for (auto known = rows_.begin(); known != rows_.end();) {
        if (known->first >= firstRow) {
            gone.push_back(known->second);
            // The map has no order, so the scan covers it entirely; erase returns the next entry,
            // which keeps the loop valid.
            known = rows_.erase(known);
        } else {
            ++known;
        }
    }
    for (const QAccessible::Id id : gone)
        QAccessible::deleteAccessibleInterface(id);
}
