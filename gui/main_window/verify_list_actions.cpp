/*
 * Creates the actions of the verification list, wires each to its handler and greys out those that
 * have nothing to work on. Row numbers here are positions in the model as shown, so copying,
 * saving and stepping follow the failures filter without further care. Only switching that filter
 * renumbers the rows, so ShowOnlyFailures carries the current row across by its place among all
 * rows added. Copying and saving run through Handler, which reports what they throw; the other
 * slots are connected directly.
 */
#include "gui/main_window/verify_list_actions.h"

#include "gui/main_window/verify_list_model.h"
#include "gui/shell/app_cursor.h"
#include "gui/shell/error_report.h"
#include "gui/text/file_name_bytes.h"
#include "platform/atomic_file_write.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>

#include <algorithm>
#include <vector>

namespace {

// The view owns the action, and adding it there puts it in the context menu and makes its shortcut
// work. The shortcut answers only while the view or a child of it has the focus; empty keys leave
// the action without one.
QAction* NewAction(QAbstractItemView* view, const QString& text, const QKeySequence& keys) {
    auto* action = new QAction(text, view);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
    return action;
}

QAction* NewSeparator(QAbstractItemView* view) {
    auto* separator = new QAction(view);
    separator->setSeparator(true);
    view->addAction(separator);
    return separator;
}

} // namespace

TVerifyListActions::TVerifyListActions(QAbstractItemView* view, TVerifyListModel* model)
    : QObject(view), view_(view), model_(model) {
    Copy = NewAction(view, QStringLiteral("Copy"), QKeySequence::Copy);
    CopyFailedRows = NewAction(view, QStringLiteral("Copy failed rows"), {});
    NewSeparator(view);
    NextFailure = NewAction(view, QStringLiteral("Next failure"), QKeySequence(Qt::Key_F3));
    PreviousFailure =
        NewAction(view, QStringLiteral("Previous failure"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    // F3 finds the failures from any control while the list shows, not only from the list.
    NextFailure->setShortcutContext(Qt::WindowShortcut);
    PreviousFailure->setShortcutContext(Qt::WindowShortcut);
    OnlyFailures = NewAction(view, QStringLiteral("Show only failures"), {});
    OnlyFailures->setCheckable(true);
    NewSeparator(view);
    Save = NewAction(view, QStringLiteral("Save results..."), {});
    // The view builds its menu from its own actions in the order they were added, so the order of
    // the calls above is the order of the menu.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);

    ResultsDialog.Title = QStringLiteral("Save results");
    ResultsDialog.Filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    ResultsDialog.DefaultExt = QStringLiteral("txt");

    connect(Copy, &QAction::triggered, this, Handler(this, &TVerifyListActions::CopySelected));
    connect(CopyFailedRows, &QAction::triggered, this,
            Handler(this, &TVerifyListActions::CopyFailed));
    connect(NextFailure, &QAction::triggered, this, [this] { GoToFailure(1); });
    connect(PreviousFailure, &QAction::triggered, this, [this] { GoToFailure(-1); });
    connect(Save, &QAction::triggered, this, Handler(this, &TVerifyListActions::SaveResults));
    // Unlike triggered, toggled also fires when code sets the check mark, and it carries the new
    // state.
    connect(OnlyFailures, &QAction::toggled, this, &TVerifyListActions::ShowOnlyFailures);

    // The list's batches and the user's clicks change what can be done; each costs a
    // few comparisons, however long the list.
    connect(model, &QAbstractItemModel::rowsInserted, this, &TVerifyListActions::UpdateActions);
    connect(model, &QAbstractItemModel::modelReset, this, &TVerifyListActions::UpdateActions);
    // The view must have its model by now: setModel() gives it a new selection model, and a
    // connection made earlier would stay with the old one.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TVerifyListActions::UpdateActions);
    UpdateActions();
}

void TVerifyListActions::UpdateActions() {
    const bool anyRow = model_->rowCount() > 0;
    const bool anyFailure = anyRow && model_->Failures() > 0;
    Copy->setEnabled(anyRow && view_->currentIndex().isValid());
    CopyFailedRows->setEnabled(anyFailure);
    NextFailure->setEnabled(anyFailure);
    PreviousFailure->setEnabled(anyFailure);
    // Stays enabled while the filter is on, even if it hides every row; otherwise the user could
    // not switch it off again.
    OnlyFailures->setEnabled(anyRow || model_->OnlyFailures());
    Save->setEnabled(anyRow);
}

void TVerifyListActions::ShowOnlyFailures(bool only) {
    const QModelIndex current = view_->currentIndex();
    // Taken before the model resets, which clears the current index. With failures at list rows 2
    // and 5, filtered row 1 is list row 5 and becomes row 5 once all rows show. A matched row that
    // gets hidden yields -1, and no row is made current.
    const int listRow = current.isValid() ? model_->ListRowOf(current.row()) : -1;
    model_->ShowOnlyFailures(only);
    const int row = listRow >= 0 ? model_->RowOf(listRow) : -1;
    if (row < 0)
        return;
    const QModelIndex index = model_->index(row, 0);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
}

// The selected rows in list order, or the current row when none is selected.
void TVerifyListActions::CopySelected() {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    if (rows.empty() && view_->currentIndex().isValid())
        rows.push_back(view_->currentIndex().row());
    if (rows.empty())
        return;
    // Ranges come in the order the selection was built up, not in list order.
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const int row : rows)
        lines << model_->ResultLine(row);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TVerifyListActions::CopyFailed() {
    QStringList lines;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->Failed(row))
            lines << model_->ResultLine(row);
    // Without a failed row the clipboard keeps what it held.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TVerifyListActions::GoToFailure(int step) {
    const QModelIndex current = view_->currentIndex();
    // With no current row the search starts just outside the list, so that the first step lands on
    // an end: of 10 rows, -1 leads to row 0 going forward and 10 to row 9 going back.
    const int from = current.isValid() ? current.row() : (step > 0 ? -1 : model_->rowCount());
    const int row = model_->NextFailure(from, step);
    if (row < 0)
        return;
    const QModelIndex index = model_->index(row, 0);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
}

void TVerifyListActions::SaveResults() {
    if (!ResultsDialog.Execute(view_->window()))
        return;
    // Set only after the dialog has closed. If the write throws, the pointer is restored during
    // unwinding, before Handler shows the error.
    TWaitPointer wait;
    WriteFileAtomically(FileNameBytes(ResultsDialog.FileName), model_->ResultsFileText());
}
