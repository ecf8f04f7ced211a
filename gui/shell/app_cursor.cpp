/*
 * Keeps at most one override on Qt's cursor stack: SetAppCursor empties the stack before pushing
 * the wait pointer, and AppCursor reports any override as Wait.
 */
#include "gui/shell/app_cursor.h"

#include <QCursor>
#include <QGuiApplication>

void SetAppCursor(TAppCursor cursor) {
    while (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();
    if (cursor == TAppCursor::Wait)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TAppCursor AppCursor() {
    return QGuiApplication::overrideCursor() != nullptr ? TAppCursor::Wait : TAppCursor::Default;
}
