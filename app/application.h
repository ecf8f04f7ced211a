#pragma once
// The application object. A failure that escapes an event handler is caught where
// the event was delivered and shown by the default error report.

#include <QApplication>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
