#include "tasks/listed_path.h"

#include "tasks/text_file_error.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

std::string CurrentFolder() {
    std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    return folder ? std::string(folder.get()) : std::string(".");
}

} // namespace

std::string ListFolderOf(const std::string& md5Path) {
    const std::size_t slash = md5Path.find_last_of('/');
    if (slash == std::string::npos)
        return CurrentFolder();
    std::string folder = md5Path.substr(0, slash + 1); // keeps "/" for a file at the root
    if (folder.front() != '/')
        folder = CurrentFolder() + "/" + folder;
    return folder;
}

TListFolder::TListFolder(const std::string& md5Path) {
    const std::size_t slash = md5Path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : md5Path.substr(0, slash + 1);
    fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Without its folder no relative name of the list can be looked up: the list cannot
    // be read, for the reason the system gave.
    if (fd_ < 0)
        throw EInOutError(errno, md5Path.empty() ? folder : md5Path);
}

TListFolder::~TListFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}
