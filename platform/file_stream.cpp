#include "platform/file_stream.h"

#include "platform/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileStream::TFileStream(int folder, const std::string& name, const std::string& shown) {
    // Asked before anything is opened: opening a FIFO would release a writer waiting
    // for its reader, which then dies of SIGPIPE once we close it unread.
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, 0) != 0)
        throw EFOpenError(shown, errno);
    if (!S_ISREG(info.st_mode))
        throw EFOpenError(shown, S_ISDIR(info.st_mode) ? EISDIR : 0);
    Open(folder, name, shown);
}

TFileStream::TFileStream(int folder, const std::string& name, const std::string& shown,
                         TListedRegular) {
    Open(folder, name, shown);
}

void TFileStream::Open(int folder, const std::string& name, const std::string& shown) {
    // O_NONBLOCK so that a FIFO swapped in since the question never makes us wait; the
    // descriptor is asked again, and only a regular file is kept.
    struct stat info {};
    fd_ = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0)
        throw EFOpenError(shown, errno);
    const bool asked = ::fstat(fd_, &info) == 0;
    if (!asked || !S_ISREG(info.st_mode)) {
        const int error = !asked ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
        ::close(fd_);
        throw EFOpenError(shown, error);
    }
    sizeWhenOpened_ = info.st_size;
    // O_NONBLOCK stays: it has no effect on reading a regular file. No read-ahead advice
    // either: the kernel already reads ahead of a file read from start to end, and on a
    // cold file the advice made hashing no faster.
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
    for (std::size_t done = 0; done < count;) {
        const std::size_t got = Read(out + done, count - done);
        if (got == 0)
            throw EReadError();
        done += got;
    }
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
    ssize_t got;
    do {
        got = ::pread(fd_, buffer, count, position_);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        throw EReadError(errno);
    position_ += got;
    return static_cast<std::size_t>(got);
}
