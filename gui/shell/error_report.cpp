/*
 * Shows error messages in a box over the active window, after ErrorReportText has worded them.
 * ShowErrorReport makes the text visible and fits it to the box; ShowErrorReportLines only makes
 * it wrappable.
 */
#include "gui/shell/error_report.h"

#include "gui/shell/interactions.h"
#include "gui/text/fitted_message.h"
#include "gui/text/visible_text.h"
#include "gui/text/wrappable_text.h"
#include "info/error_message.h"

#include <QApplication>
#include <QWidget>

void ShowErrorReport(const std::string& message) {
    const QString text = FittedMessage(VisibleText(QString::fromUtf8(ErrorReportText(message))));
    Interactions::errorBox(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
}

void ShowErrorReportLines(const QString& message) {
    const QString text = WrappableText(QString::fromUtf8(ErrorReportText(message.toStdString())));
    Interactions::errorBox(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
}
