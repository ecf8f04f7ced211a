#pragma once
// A file opened for a signature check: a regular file only, opened without blocking so
// that a FIFO answers at once, and no larger than the check takes. The verifier reads it
// through its descriptor, so what was checked is what was opened.

#include <cstdint>
#include <string>

class TOpenedFile {
public:
    // Fails (Failure() says why, in our words) for anything but a regular file of at most
    // mostBytes bytes.
    TOpenedFile(const std::string& path, std::uint64_t mostBytes);
    ~TOpenedFile();
    TOpenedFile(const TOpenedFile&) = delete;
    TOpenedFile& operator=(const TOpenedFile&) = delete;

    bool Opened() const { return fd_ >= 0; }
    const std::string& Failure() const { return failure_; }
    int Descriptor() const { return fd_; }
    std::uint64_t Size() const { return size_; }
    // The name by which a child process that inherits the descriptor opens it.
    std::string ChildPath() const { return "/dev/fd/" + std::to_string(fd_); }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string failure_;
};
