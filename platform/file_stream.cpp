#include "platform/file_stream.h"

#include "platform/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr off_t kSmallFile = 64 * 1024;
}

TFileStream::TFileStream(const std::string& path) {
    // O_NONBLOCK so that opening a FIFO never waits for a writer; the type check
    // below refuses it before anything is read.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0)
        throw EFOpenError(path, errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : 0;
        ::close(fd_);
        throw EFOpenError(path, error);
    }
    // O_NONBLOCK stays: it has no effect on reading a regular file. A small file is
    // read in one go, so only larger ones profit from the read-ahead advice; sparing
    // these calls counts when thousands of small files are hashed.
    if (info.st_size > kSmallFile)
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TFileStream::~TFileStream() {
    ::close(fd_);
}

std::int64_t TFileStream::Size() {
    // The offset of the end is the size. Reads go through pread, so moving the
    // descriptor's own offset changes nothing, and lseek is a cheaper call than fstat
    // (the size is asked several times per chunk).
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    return end < 0 ? 0 : end;
}

void TFileStream::ReadBuffer(void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, out + done, count - done, position_);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw EReadError(got < 0 ? errno : 0);
        done += static_cast<std::size_t>(got);
        position_ += got;
    }
}
