#pragma once
// What a user can do with the verification results: copy the selected rows (Ctrl+C) or
// every failed row, save the rows shown to a text file, go to the next (F3) or previous
// (Shift+F3) failed row, going round the list's end, from anywhere in the window while the
// list shows, and show only the failed rows. The list's context menu offers the same.
// Nothing here runs unless the user asks.

#include "gui/shell/file_dialogs.h"

#include <QObject>

class QAbstractItemView;
class QAction;
class TVerifyListModel;

class TVerifyListActions : public QObject {
    Q_OBJECT
public:
    // Owned by view; model holds its rows.
    TVerifyListActions(QAbstractItemView* view, TVerifyListModel* model);

    void CopySelected();
    void CopyFailed();
    void SaveResults();
    void GoToFailure(int step);
    // Shows only the failed rows, or every row again; the current row stays where it shows.
    void ShowOnlyFailures(bool only);

    QAction* Copy = nullptr;
    QAction* CopyFailedRows = nullptr;
    QAction* NextFailure = nullptr;
    QAction* PreviousFailure = nullptr;
    QAction* OnlyFailures = nullptr; // checkable
    QAction* Save = nullptr;

    // Where "Save results..." asks for the file.
    TSaveDialog ResultsDialog;

private:
    void UpdateActions();

    QAbstractItemView* view_;
    TVerifyListModel* model_;
};
