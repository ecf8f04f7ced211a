#pragma once
// The default error report: every failure that leaves an event handler ends here.
// It shows a message box titled with the application title and the program goes on.

#include <QString>

#include <exception>
#include <string>
#include <utility>

void ShowErrorReport(const std::string& message);

// The same for a message of several lines made of visible text already (names passed
// through VisibleText): its line breaks stay, and it is not shortened in the middle.
void ShowErrorReportLines(const QString& message);

// Runs an event handler and reports whatever it throws, so that no exception ever
// unwinds through the window system's event dispatch.
template <class THandler> void RunHandler(THandler&& handler) {
    try {
        std::forward<THandler>(handler)();
    } catch (const std::exception& error) {
        ShowErrorReport(error.what());
    }
}

// A slot for connect(): calls member on object inside RunHandler.
template <class TObject, class TMember> auto Handler(TObject* object, TMember member) {
    return [object, member] { RunHandler([&] { (object->*member)(); }); };
}
