#pragma once

class QDialog;

// A dialog border: fixed at the window's design size, the close box as the only
// title-bar button.
void SetDialogBorder(QDialog* dialog);
