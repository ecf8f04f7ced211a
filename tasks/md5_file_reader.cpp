#include "tasks/md5_file_reader.h"

#include "tasks/text_file_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = '\x1a';

} // namespace

TMD5FileReader::TMD5FileReader(const std::string& path)
    : path_(path), buffer_(std::make_unique<char[]>(kBufferSize)) {
    // O_NONBLOCK only for the open itself, so that a FIFO without a writer does not
    // hold the program; reading then blocks as for any file.
    do {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        throw EInOutError(errno, path);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

TMD5FileReader::~TMD5FileReader() {
    ::close(fd_);
}

bool TMD5FileReader::Fill() {
    if (next_ < end_)
        return true;
    if (atPhysicalEnd_)
        return false;
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.get(), kBufferSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        throw EInOutError(errno, path_);
    next_ = 0;
    end_ = static_cast<std::size_t>(got);
    atPhysicalEnd_ = got == 0;
    return got > 0;
}

bool TMD5FileReader::ReadLine(std::string& line) {
    line.clear();
    if (!Fill() || Peek() == kCtrlZ)
        return false;
    for (;;) {
        const char* start = buffer_.get() + next_;
        std::size_t length = 0;
        const std::size_t available = end_ - next_;
        while (length < available && start[length] != kCR && start[length] != kLF &&
               start[length] != kCtrlZ)
            ++length;
        line.append(start, length);
        next_ += length;
        if (!Fill())
            return true; // the last line has no line end
        const char stop = Peek();
        if (stop == kCtrlZ)
            return true; // the Ctrl-Z stays unread and ends the file at the next call
        if (stop == kCR || stop == kLF) {
            ++next_;
            if (stop == kCR && Fill() && Peek() == kLF)
                ++next_;
            return true;
        }
    }
}
