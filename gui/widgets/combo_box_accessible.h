#pragma once
// A combo box with an accessible name as a screen reader meets it: named by that name
// ("Algorithm"), its value the item chosen, its list of items as its child, opened by its
// press action. Qt's own names a combo box by the item chosen on Linux, so the reader
// would say what is chosen and never what is being chosen.

#include <QAccessibleWidget>

class QComboBox;

class TComboBoxAccessible : public QAccessibleWidget {
public:
    explicit TComboBoxAccessible(QComboBox* box);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    QComboBox* Box() const;
};
