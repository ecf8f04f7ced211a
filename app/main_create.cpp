// Third tab: hash picked files and save their lines as an MD5 file.
#include "app/main.h"

void TfrmMainForm::SetUpCreateTab() {}
void TfrmMainForm::cmdBrowseMultiClick() {}
void TfrmMainForm::cmdSaveMD5Click() {}
