/*
 * Both dialogs copy their fields into a request, pass it to Interactions::fileDialog and take an
 * empty answer as cancelled, which leaves fields and current folder alone. A confirmed choice is
 * stored and its folder made current.
 */
#include "gui/shell/file_dialogs.h"

#include "gui/shell/interactions.h"
#include "gui/text/file_name_bytes.h"
#include "platform/path_names.h"

#include <unistd.h>

namespace {

void MakeFoldersCurrent(const std::string& chosenFile) {
    if (FolderPrefixOf(chosenFile).empty())
        return; // a bare name lies in the current folder already
    // If the folder cannot be entered, the current folder stays and the choice still stands.
    [[maybe_unused]] const int ignored = ::chdir(FolderOf(chosenFile).c_str());
}

std::vector<std::string> NamesAsBytes(const QStringList& names) {
    std::vector<std::string> bytes;
    for (const QString& name : names)
        bytes.push_back(FileNameBytes(name));
    return bytes;
}

} // namespace

bool TOpenDialog::Execute(QWidget* parent) {
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::TKind::Open;
    request.title = Title;
    request.filter = Filter;
    request.multiple = MultiSelect;
    request.fileName = FileName;
    const QStringList chosen = Interactions::fileDialog(parent, request);
    if (chosen.isEmpty())
        return false;
    Accept(NamesAsBytes(chosen));
    return true;
}

// chosen must hold at least one name, as the first is read unconditionally; Execute returns before
// this when nothing was chosen.
void TOpenDialog::Accept(const std::vector<std::string>& chosen) {
    FileBytes = chosen;
    Files.clear();
    for (const std::string& name : chosen)
        Files << DecodedFileName(name);
    FileName = Files.front();
    // Uses the bytes, since the decoded name may not lead to the folder.
    MakeFoldersCurrent(chosen.front());
}

bool TSaveDialog::Execute(QWidget* parent) {
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::TKind::Save;
    request.title = Title;
    request.filter = Filter;
    request.defaultExt = DefaultExt;
    request.namesAsTyped = NamesAsTyped;
    request.initialDir = InitialDir;
    request.fileName = FileName.isEmpty() ? OfferedName : FileName;
    const QStringList chosen = Interactions::fileDialog(parent, request);
    if (chosen.isEmpty())
        return false;
    FileName = chosen.front();
    MakeFoldersCurrent(FileNameBytes(FileName));
    return true;
}
