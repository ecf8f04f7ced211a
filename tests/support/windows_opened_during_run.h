#pragma once
// The windows a user may open from the main window while a run goes: About and Updates,
// each with the handler a click on its link runs.

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Chk4Updt.h"
#include "gui/main_window/main.h"

#include <array>

struct TWindowOpenedDuringRun {
    const char* name;
    void (TfrmMainForm::*click)();
    QDialog* window;
};

inline std::array<TWindowOpenedDuringRun, 2> WindowsOpenedDuringRun() {
    return {{{"About", &TfrmMainForm::lblAboutClick, frmAbout},
             {"Updates", &TfrmMainForm::lblChk4UpdtClick, frmChk4Updt}}};
}
