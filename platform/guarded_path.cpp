#include "platform/guarded_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool OnlyRootAndUserMayChange(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    const bool owner = info.st_uid == 0 || info.st_uid == ::geteuid();
    // In a folder that everyone may write but whose sticky bit is set (/tmp), only an
    // entry's owner may rename or remove it: what lies below is judged by its own owner.
    const bool sticky = S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0;
    return owner && (sticky || (info.st_mode & (S_IWGRP | S_IWOTH)) == 0);
}

} // namespace

std::optional<std::string> PathOthersMayChange(const std::string& realPath) {
    if (realPath.empty() || realPath.front() != '/')
        return realPath;
    // Each folder on the way, then the file: "/", "/usr", "/usr/lib", ...
    for (std::size_t end = 0; end != std::string::npos;) {
        const std::size_t next = realPath.find('/', end + 1);
        const std::string step = end == 0 ? "/" : realPath.substr(0, end);
        if (!OnlyRootAndUserMayChange(step))
            return step;
        end = next;
    }
    if (!OnlyRootAndUserMayChange(realPath))
        return realPath;
    return std::nullopt;
}
