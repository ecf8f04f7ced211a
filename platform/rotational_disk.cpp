#include "platform/rotational_disk.h"

#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The flag file's first character, or nothing when it cannot be read.
int ReadFlag(const std::string& path) {
    std::ifstream file(path);
    char flag = 0;
    return file.get(flag) ? flag : -1;
}

} // namespace

bool OnRotationalDisk(const std::string& path, const std::string& sysRoot) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    const std::string device = sysRoot + "/dev/block/" + std::to_string(major(info.st_dev)) + ":" +
                               std::to_string(minor(info.st_dev));
    // A whole disk has the queue itself; a partition's queue is its disk's, one level up.
    int flag = ReadFlag(device + "/queue/rotational");
    if (flag < 0)
        flag = ReadFlag(device + "/../queue/rotational");
    return flag == '1';
}
