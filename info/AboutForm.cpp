/*
 * Gives the dialog its title and a size the user cannot change.
 */
#include "info/AboutForm.h"

TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("frmAbout"));
    setFixedSize(377, 230);
}
