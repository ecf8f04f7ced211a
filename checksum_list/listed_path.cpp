#include "checksum_list/listed_path.h"

#include "platform/current_folder.h"
#include "platform/path_names.h"

#include "checksum_list/text_file_error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::string ListFolderOf(const std::string& listPath) {
    std::string folder = FolderPrefixOf(listPath); // keeps "/" for a file at the root
    if (folder.empty())
        return CurrentFolder();
    if (folder.front() != '/')
        folder = CurrentFolder() + "/" + folder;
    return folder;
}

TListFolder::TListFolder(const std::string& listPath) {
    const std::string prefix = FolderPrefixOf(listPath);
    const std::string folder = prefix.empty() ? "." : prefix;
    fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Without its folder no relative name of the list can be looked up: the list cannot
    // be read, for the reason the system gave.
    if (fd_ < 0)
        throw EInOutError(errno, listPath.empty() ? folder : listPath);
}

TListFolder::~TListFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}
