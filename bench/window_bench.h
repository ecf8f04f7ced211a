#pragma once
// What the window benchmarks share: the program's windows, made and shown, with the error
// boxes written to standard error and counted; and a wait for a signature's verdict.

#include "app/program.h"
#include "gui/main_window/main.h"
#include "gui/main_window/signature_line.h"
#include "gui/shell/interactions.h"

#include <QEventLoop>

#include <cstdio>

// The number of error boxes shown so far.
inline int& ShowWindowsForBench() {
    static int errors = 0;
    Interactions::errorBox = [](QWidget*, const QString&, const QString& text) {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        ++errors;
    };
    CreateWindows();
    frmMainForm->show();
    return errors;
}

// Waits in the event loop until the check of the line's signature, if any, has ended.
inline void AwaitSignatureVerdict(TSignatureLine* line) {
    if (!line->Found() || line->Verdict())
        return;
    QEventLoop checked;
    QObject::connect(line, &TSignatureLine::checked, &checked, &QEventLoop::quit);
    checked.exec();
}
