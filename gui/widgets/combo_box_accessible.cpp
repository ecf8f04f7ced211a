/*
 * Overrides the value, the single child and the opening actions of a combo box, and leaves other
 * requests to QAccessibleWidget.
 */
#include "gui/widgets/combo_box_accessible.h"

#include <QAbstractItemView>
#include <QComboBox>

TComboBoxAccessible::TComboBoxAccessible(QComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox) {}

QComboBox* TComboBoxAccessible::Box() const {
    // The cast holds because the constructor takes nothing but a QComboBox.
    return static_cast<QComboBox*>(widget());
}

QString TComboBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Box()->currentText();
    return QAccessibleWidget::text(t);
}

int TComboBoxAccessible::childCount() const {
    return 1;
}

QAccessibleInterface* TComboBoxAccessible::child(int index) const {
    // The item view of the popup is the one child, so an index other than 0 gives null.
    return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
}

int TComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Compares the widget behind the interface, not the interface pointer.
    return child != nullptr && child->object() == Box()->view() ? 0 : -1;
}

QStringList TComboBoxAccessible::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void TComboBoxAccessible::doAction(const QString& name) {
    if (name == showMenuAction() || name == pressAction())
        Box()->showPopup();
    else
        QAccessibleWidget::doAction(name);
}
