#include "app/application.h"

#include "app/error_report.h"
#include "platform/program_end.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    const TEventDelivery delivery;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorReport(error.what());
    }
    return false;
}
