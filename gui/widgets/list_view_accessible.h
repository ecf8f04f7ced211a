#pragma once
// What a screen reader learns of a TUniformListView: a list whose children are its rows,
// each named by the text it shows and described by the model's description of it (for
// the verification list, the result in words). Rows are made only when asked for, so a
// list of ten million rows tells its count without ten million objects.

#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QPointer>

#include <unordered_map>

class TUniformListView;

class TListViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TListViewAccessible(TUniformListView* view);
    ~TListViewAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;

    // The list and its rows.
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The same as a table of one column, which carries the selection.
    QAccessibleInterface* cellAt(int row, int column) const override;
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    TUniformListView* View() const;

private:
    bool SelectRow(int row, QItemSelectionModel::SelectionFlags how);
    // Forgets the rows made from firstRow on; a screen reader asks again.
    void ForgetRows(int firstRow);

    mutable std::unordered_map<int, QAccessible::Id> rows_;
};

// Lets Qt's accessibility find the program's own interfaces; installed once.
void InstallAccessibleWidgets();
