/*
 * Presents a label as a link whose press action emits the label's own clicked signal, so handlers
 * need not know whether a mouse, a key or a screen reader pressed it.
 */
#include "gui/widgets/link_accessible.h"

#include "gui/widgets/link_label.h"

TLinkAccessible::TLinkAccessible(TLinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

QString TLinkAccessible::text(QAccessible::Text t) const {
    const auto* link = static_cast<const TLinkLabel*>(widget());
    if (t == QAccessible::Name && link->accessibleName().isEmpty())
        return link->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State TLinkAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    return state;
}

QStringList TLinkAccessible::actionNames() const {
    return {pressAction()};
}

void TLinkAccessible::doAction(const QString& name) {
    // The signal is emitted directly, without passing through input events, so a disabled link has
    // to be refused here.
    if (name == pressAction() && widget()->isEnabled())
        emit static_cast<TLinkLabel*>(widget())->clicked();
}
