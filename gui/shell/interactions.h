#pragma once
// Everything that waits for a person or leaves the program: file dialogs, the error
// message box, modal windows and the web browser. Each is a replaceable function so
// that tests can answer in place of a person.

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

struct TFileDialogRequest {
    enum class TKind { Open, Save };
    TKind kind = TKind::Open;
    QString title;
    QString filter;        // pairs of display text and pattern, every item separated by "|"
    bool multiple = false; // open only
    QString fileName;      // offered in the name field
    QString initialDir;    // empty: the dialog's own choice
    QString defaultExt;    // save only: added to a name typed without extension
    // Save only: names, in any letter case, that are kept as typed, without defaultExt.
    QStringList namesAsTyped;
};

namespace Interactions {

// Shows a file dialog; returns the chosen full paths, empty when cancelled.
extern std::function<QStringList(QWidget* parent, const TFileDialogRequest& request)> fileDialog;
// Shows the error box: title, plain text, error icon, one OK button.
extern std::function<void(QWidget* parent, const QString& title, const QString& text)> errorBox;
// Shows a window modally and returns when it has closed.
extern std::function<void(QDialog* dialog)> showModal;
// Asks the desktop to open a web address; the outcome is not examined.
extern std::function<void(const QString& url)> openUrl;

// Puts the real implementations back.
void Reset();

} // namespace Interactions
