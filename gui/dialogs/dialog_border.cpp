/*
 * Replaces a dialog's window flags, then freezes whatever size it has at the call.
 */
#include "gui/dialogs/dialog_border.h"

#include <QDialog>

void SetDialogBorder(QDialog* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setFixedSize(dialog->size());
}
