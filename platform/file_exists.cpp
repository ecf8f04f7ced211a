#include "platform/file_exists.h"

#include <sys/stat.h>

bool FileExists(const std::string& path) {
    // A name with a NUL byte in it would be cut short by the system: it names nothing.
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}
