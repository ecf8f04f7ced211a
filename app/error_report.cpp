/*
 * Passes a message through ErrorReportText, VisibleText and FittedMessage in that order, then
 * hands it to the errorBox seam.
 */
#include "app/error_report.h"

#include "app/error_message.h"
#include "app/fitted_message.h"
#include "app/visible_text.h"
#include "platform/seams.h"

#include <QApplication>
#include <QWidget>

void ShowErrorReport(const std::string& message) {
    const QString text = FittedMessage(VisibleText(QString::fromUtf8(ErrorReportText(message))));
    // activeWindow() is null when no window of the program is active.
    Seams::errorBox(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
}
