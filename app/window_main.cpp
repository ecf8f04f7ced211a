#include "app/window_main.h"

#include "app/application.h"
#include "app/program.h"
#include "windows/main.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

bool HasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

int MksumwWindowMain(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "Marbleck Sumwick is a desktop program and found no display to show its "
                     "window on (DISPLAY is not set).\nTo try it without a display, run it "
                     "under a virtual one: xvfb-run %s\n(xvfb-run comes with the packages xvfb "
                     "and xauth: apt-get install xvfb xauth)\nTo verify a list in the terminal: "
                     "%s --check LIST\n",
                     argv[0], argv[0]);
        return 1;
    }
    TApplication application(argc, argv);
    InitApplication(application);
    // The application object has taken its own options out of argv; what is left is
    // ours, byte for byte.
    std::optional<std::string> firstArgument;
    if (argc > 1)
        firstArgument = argv[1];

    CreateWindows();
    frmMainForm->SetCommandLineArgument(firstArgument);
    frmMainForm->CentreOnScreen();
    frmMainForm->show();
    const int result = TApplication::exec();
    DestroyWindows();
    return result;
}
