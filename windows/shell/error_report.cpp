/*
 * Puts error texts into a message box whose parent is the active window and whose title is the
 * application's name. Each function prepares its text differently before the same call.
 */
#include "windows/shell/error_report.h"

#include "info/error_message.h"
#include "windows/shell/interactions.h"
#include "windows/text/fitted_message.h"
#include "windows/text/visible_text.h"
#include "windows/text/wrappable_text.h"

#include <QApplication>
#include <QWidget>

void ShowErrorReport(const std::string& message) {
    const QString text = FittedMessage(VisibleText(QString::fromUtf8(ErrorReportText(message))));
    Interactions::errorBox(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
}

void ShowErrorReportLines(const QString& message) {
    // The message passes through UTF-8 both ways, so its non-ASCII characters are kept.
    const QString text = WrappableText(QString::fromUtf8(ErrorReportText(message.toStdString())));
    Interactions::errorBox(QApplication::activeWindow(), QCoreApplication::applicationName(), text);
}
