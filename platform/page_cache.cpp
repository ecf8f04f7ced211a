#include "platform/page_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

bool FirstBlockNeedsDisk(int folder, const std::string& path) {
    // Non-blocking, so that a FIFO put in the way does not hold the caller.
    const int fd = ::openat(folder, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    bool needsDisk = false;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        char block[4096];
        iovec piece{block, sizeof block};
        // RWF_NOWAIT fails with EAGAIN instead of waiting for the disk.
        needsDisk = ::preadv2(fd, &piece, 1, 0, RWF_NOWAIT) <= 0;
    }
    ::close(fd);
    return needsDisk;
}
