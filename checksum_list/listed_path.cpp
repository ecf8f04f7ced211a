#include "checksum_list/listed_path.h"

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
}

TListFolder::~TListFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}
