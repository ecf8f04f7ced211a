/*
 * Opens a file and keeps the descriptor only after it has passed the checks of kind and size.
 */
#include "signature/opened_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TOpenedFile::TOpenedFile(const std::string& path, std::uint64_t mostBytes) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failure_ = std::strerror(errno);
        return;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so a file swapped in under that name changes
    // nothing.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        failure_ = "it is not a regular file";
        ::close(fd);
        return;
    }
    if (static_cast<std::uint64_t>(info.st_size) > mostBytes) {
        failure_ = "it is too large to be a signature";
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Set last: until here Opened() stays false and the destructor has nothing to close.
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
}

TOpenedFile::~TOpenedFile() {
    if (fd_ >= 0)
        ::close(fd_);
}
