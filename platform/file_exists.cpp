#include "platform/file_exists.h"

#include <optional>
#include <sys/stat.h>

namespace {

// The kind of what path names, nothing when it names nothing.
std::optional<mode_t> KindOf(const std::string& path) {
    // A name with a NUL byte in it would be cut short by the system: it names nothing.
    if (path.empty() || path.find('\0') != std::string::npos)
        return std::nullopt;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mode & S_IFMT;
}

} // namespace

bool FileExists(const std::string& path) {
    const std::optional<mode_t> kind = KindOf(path);
    return kind && *kind != S_IFDIR;
}

bool RegularFileExists(const std::string& path) {
    return KindOf(path) == S_IFREG;
}

bool FolderExists(const std::string& path) {
    return KindOf(path) == S_IFDIR;
}
