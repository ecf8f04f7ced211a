#pragma once
// The program's file-open and file-save dialogs. They remember the name chosen at
// their previous successful use, and a confirmed choice makes the chosen file's
// folder the process's current folder.

#include <QString>
#include <QStringList>

class QWidget;

class TOpenDialog {
public:
    QString Title;
    QString Filter = QStringLiteral("All Files (*.*)|*.*");
    bool MultiSelect = false;
    QString FileName;  // the chosen file; after a multiple choice, the first
    QStringList Files; // every chosen file, in the order returned

    // True when the user confirmed a choice.
    bool Execute(QWidget* parent);
    // Takes files chosen without showing the dialog (dropped on the window) as a
    // confirmed choice: they become the chosen files and the first one's folder the
    // current folder.
    void Accept(const QStringList& chosen);
};

class TSaveDialog {
public:
    QString Title;
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
    QString FileName;    // the name chosen at the previous save, offered again
    QString OfferedName; // offered instead while no name has been chosen yet

    bool Execute(QWidget* parent);
};
