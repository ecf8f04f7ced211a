/*
 * Shows error texts in a box over the active window, titled with the application's name; the two
 * functions differ in how they prepare the text.
 */
#include "windows/error_report.h"

#include "windows/error_message.h"
#include "windows/fitted_message.h"
#include "windows/interactions.h"
#include "windows/visible_text.h"
#include "windows/wrappable_text.h"

#include <QApplication>
#include <QWidget>

void ShowErrorReport(const std::string& message) {
    const QString text = FittedMessage(VisibleText(QString::fromUtf8(ErrorReportText(message))));
    Interactions::errorBox(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
}

void ShowErrorReportLines(const QString& message) {
    // toStdString gives UTF-8, which fromUtf8 reads back, so characters beyond ASCII survive.
    const QString text = WrappableText(QString::fromUtf8(ErrorReportText(message.toStdString())));
    Interactions::errorBox(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
}
