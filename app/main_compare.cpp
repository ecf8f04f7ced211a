// First tab: compare one file with a typed MD5 sum or with a second file.
#include "app/main.h"

void TfrmMainForm::SetUpCompareTab() {}
void TfrmMainForm::txtFileNmChange() {}
void TfrmMainForm::cmdBrowseSingleClick() {}
void TfrmMainForm::cmdBrowseSourceClick() {}
void TfrmMainForm::Browse(QLineEdit*) {}
void TfrmMainForm::cmdCompareClick() {}
