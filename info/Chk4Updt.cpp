/*
 * Gives the dialog its title and a size the user cannot change.
 */
#include "info/Chk4Updt.h"

TfrmChk4Updt* frmChk4Updt = nullptr;

TfrmChk4Updt::TfrmChk4Updt(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Check for Updates"));
    setFixedSize(376, 342);
}
