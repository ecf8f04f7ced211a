/*
 * Turns a std::exception thrown during event delivery into an error report and a false result.
 */
#include "app/application.h"

#include "gui/shell/error_report.h"
#include "gui/shell/program_end.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Declared outside the try, so it also spans the report shown in the catch.
    const TEventDelivery delivery;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorReport(error.what());
    }
    return false;
}
