#include "app/window_main.h"

#include "app/application.h"
#include "app/program.h"
#include "app/window_command_line.h"
#include "gui/main_window/main.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

void SayNoDisplay(const char* program, const std::string& why) {
    std::fprintf(stderr,
                 "Marbleck Sumwick is a desktop program and found no display to show its "
                 "window on (%s).\nTo try it without a display, run it under a virtual one: "
                 "xvfb-run %s\n(xvfb-run comes with the packages xvfb and xauth: apt-get "
                 "install xvfb xauth)\nTo verify a list in the terminal: %s --check LIST\n",
                 why.c_str(), program, program);
}

// The displays the environment names, for the message when none could be opened.
std::string DisplaysNamed() {
    std::string named;
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"})
        if (IsSet(name))
            named += std::string(named.empty() ? "" : ", ") + name + "=" + std::getenv(name);
    return named;
}

// While the application object opens the display. Qt ends the process with an abort when
// no platform can be opened; the program says so in its own words and ends with status 1
// instead. Qt's lines of that time are held back, and shown when the display opened.
struct TOpeningDisplay {
    const char* program = nullptr;
    std::string displays; // as the user named them
    std::vector<QByteArray> heldLines;
};
TOpeningDisplay* opening = nullptr;

void OnMessageWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        SayNoDisplay(opening->program, "none could be opened: " + opening->displays);
        std::fflush(stderr);
        std::_Exit(1);
    }
    opening->heldLines.push_back(qFormatLogMessage(type, context, text).toLocal8Bit());
}

// Qt's choice of platform when the user has made none: on a Wayland desktop its own
// (Qt picks X otherwise, which fails where the desktop offers no X), then X. True when
// the choice was made here.
bool ChoosePlatform() {
    if (IsSet("QT_QPA_PLATFORM") || !IsSet("WAYLAND_DISPLAY"))
        return false;
    ::setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
    return true;
}

} // namespace

int MksumwWindowMain(int argc, char** argv) {
    if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        SayNoDisplay(argv[0], "DISPLAY is not set");
        return 1;
    }
    TOpeningDisplay openingDisplay{argv[0], DisplaysNamed(), {}};
    const bool platformChosenHere = ChoosePlatform();
    // The toolkit reads its options only before the window's own: a file named "-style"
    // given after "--" stays a file name.
    int toolkitArgc = ToolkitArgumentCount(argc, argv);
    const std::vector<std::string> ownArguments(argv + toolkitArgc, argv + argc);
    opening = &openingDisplay;
    const QtMessageHandler previousHandler = qInstallMessageHandler(OnMessageWhileOpening);
    TApplication application(toolkitArgc, argv);
    qInstallMessageHandler(previousHandler);
    opening = nullptr;
    // Where Wayland was tried first and X opened, Qt's lines tell of the Wayland attempt
    // that was expected to fail: they are left out.
    if (!platformChosenHere || QGuiApplication::platformName() != QLatin1String("xcb"))
        for (const QByteArray& line : openingDisplay.heldLines)
            std::fprintf(stderr, "%s\n", line.constData());
    // The programs the window starts (the browser) make their own choice.
    if (platformChosenHere)
        ::unsetenv("QT_QPA_PLATFORM");
    InitApplication(application);
    // The application object has taken its own options out of argv; what is left is
    // ours, byte for byte.
    std::vector<std::string> arguments(argv + std::min(toolkitArgc, 1), argv + toolkitArgc);
    arguments.insert(arguments.end(), ownArguments.begin(), ownArguments.end());
    const TWindowCommandLine commandLine = ReadWindowCommandLine(arguments);
    if (!commandLine.usageError.empty()) {
        std::fprintf(stderr, "MKSUMW: %s\nTry 'MKSUMW --help' for more information.\n",
                     commandLine.usageError.c_str());
        return 1;
    }

    CreateWindows();
    frmMainForm->SetStart(commandLine.start);
    frmMainForm->CentreOnScreen();
    frmMainForm->show();
    const int result = TApplication::exec();
    DestroyWindows();
    return result;
}
