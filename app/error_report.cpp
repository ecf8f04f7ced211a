#include "app/error_report.h"

#include "app/error_message.h"
#include "platform/seams.h"

#include <QApplication>
#include <QWidget>

void ShowErrorReport(const std::string& message) {
    const QString text = QString::fromUtf8(ErrorReportText(message));
    Seams::errorBox(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
}
