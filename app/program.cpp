#include "app/program.h"

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Chk4Updt.h"
#include "gui/main_window/main.h"
#include "gui/shell/fonts.h"

#include <QApplication>

static void InitBuiltInResources() {
    Q_INIT_RESOURCE(resources);
}

void InitApplication(QApplication& application) {
    InitBuiltInResources();
    // The application title. Not the display name: Qt would append that to every
    // window title.
    QApplication::setApplicationName(QStringLiteral("Marbleck Sumwick"));
    // The desktop entry's name: a Wayland desktop takes the window's name and icon in its
    // task bar from the entry it names.
    QGuiApplication::setDesktopFileName(QStringLiteral(MKSUMW_APP_ID));
    InstallProgramFonts();
    application.setFont(WindowFont());
    application.setWindowIcon(QIcon(QStringLiteral(":/images/MKSUMW.png")));
}

void CreateWindows() {
    frmMainForm = new TfrmMainForm();
    frmAbout = new TfrmAbout();
    frmChk4Updt = new TfrmChk4Updt();
}

void DestroyWindows() {
    delete frmChk4Updt;
    frmChk4Updt = nullptr;
    delete frmAbout;
    frmAbout = nullptr;
    delete frmMainForm;
    frmMainForm = nullptr;
}
