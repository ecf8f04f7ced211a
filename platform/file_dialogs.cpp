/*
 * Both dialogs fill a request from their own fields and hand it to Seams::fileDialog. An empty
 * list back means no choice and leaves the fields and the current folder untouched; otherwise the
 * answer overwrites FileName, from which the next request is filled.
 */
#include "platform/file_dialogs.h"

#include "platform/seams.h"

#include <QDir>
#include <QFileInfo>

namespace {

void MakeFoldersCurrent(const QString& chosenFile) {
    // This holds for the whole process: relative paths used later, on whatever thread, start from
    // here.
    QDir::setCurrent(QFileInfo(chosenFile).absolutePath());
}

} // namespace

bool TOpenDialog::Execute(QWidget* parent) {
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::TKind::Open;
    request.title = Title;
    request.filter = Filter;
    request.multiple = MultiSelect;
    request.fileName = FileName;
    const QStringList chosen = Seams::fileDialog(parent, request);
    if (chosen.isEmpty())
        return false;
    Accept(chosen);
    return true;
}

// Needs at least one name, since front() is taken unasked; Execute has ruled out the empty list
// beforehand.
void TOpenDialog::Accept(const QStringList& chosen) {
    Files = chosen;
    FileName = chosen.front();
    MakeFoldersCurrent(FileName);
}

bool TSaveDialog::Execute(QWidget* parent) {
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::TKind::Save;
    request.title = Title;
    request.filter = Filter;
    request.defaultExt = DefaultExt;
    request.initialDir = InitialDir;
    request.fileName = FileName.isEmpty() ? OfferedName : FileName;
    const QStringList chosen = Seams::fileDialog(parent, request);
    if (chosen.isEmpty())
        return false;
    FileName = chosen.front();
    MakeFoldersCurrent(FileName);
    return true;
}
