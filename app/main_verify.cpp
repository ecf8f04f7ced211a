// Second tab: verify every file that an MD5 file lists.
#include "app/main.h"

void TfrmMainForm::SetUpVerifyTab() {}
void TfrmMainForm::cmdBrowseMD5Click() {}
void TfrmMainForm::CompareFromMD5File(const std::string&) {}
