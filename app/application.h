#pragma once
// The application object. A failure that escapes an event handler is caught where
// the event was delivered and shown by the default error report. The end of the
// program, once asked for, comes when the delivery of the event that asked has ended.

#include <QApplication>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
