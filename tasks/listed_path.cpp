#include "tasks/listed_path.h"

#include <cstdlib>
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

std::string ResolveListedName(const std::string& listFolder, std::string_view listedName) {
    if (!listedName.empty() && listedName.front() == '/')
        return std::string(listedName);
    std::string path = listFolder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += listedName;
    return path;
}
