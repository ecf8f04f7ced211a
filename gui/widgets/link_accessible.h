#pragma once
// A TLinkLabel as a screen reader meets it: a link named by its text (or by its
// accessible name, for a picture), described by its hint, that can be pressed.

#include <QAccessibleWidget>

class TLinkLabel;

class TLinkAccessible : public QAccessibleWidget {
public:
    explicit TLinkAccessible(TLinkLabel* link);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
};
