#pragma once
// The program's file-open and file-save dialogs. They remember the name chosen at
// their previous successful use, and a confirmed choice makes the chosen file's
// folder the process's current folder.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

class TOpenDialog {
public:
    QString Title;
    QString Filter = QStringLiteral("All Files (*.*)|*.*");
    bool MultiSelect = false;
    QString FileName;  // the chosen file as shown; after a multiple choice, the first
    QStringList Files; // every chosen file as shown, in the order returned
    // Every chosen file byte for byte as the file system names it, in the same order.
    // Shown, a name that is not UTF-8 has replacement characters and names no file.
    std::vector<std::string> FileBytes;

    // True when the user confirmed a choice.
    bool Execute(QWidget* parent);
    // Takes files chosen without showing the dialog (dropped on the window), as full
    // paths byte for byte, as a confirmed choice: they become the chosen files and the
    // first one's folder the current folder.
    void Accept(const std::vector<std::string>& chosen);
};

class TSaveDialog {
public:
    QString Title;
    QString Filter;
    QString DefaultExt;
    QStringList NamesAsTyped; // names typed without extension that keep none, any case
    QString InitialDir;
    QString FileName;    // the name chosen at the previous save, offered again
    QString OfferedName; // offered instead while no name has been chosen yet

    bool Execute(QWidget* parent);
};
