#pragma once
// A file opened for hashing: read-only, denying other programs nothing.

#include "platform/stream.h"

#include <fcntl.h>
#include <string>

class TFileStream : public TStream {
public:
    // Opens an existing regular file at position 0. Anything else (missing, unreadable,
    // a folder, FIFO, device or socket) fails at once with "Cannot open file <path>",
    // the path exactly as given. Never blocks, and never opens what is no regular file:
    // opening a FIFO would release a writer waiting for a reader.
    explicit TFileStream(const std::string& path) : TFileStream(AT_FDCWD, path, path) {}
    // The same for name taken from the folder open at folder (a descriptor), which opens
    // names whose full path is longer than the system takes (4,096 bytes); an absolute
    // name is taken as it is. shown: the path in the message.
    TFileStream(int folder, const std::string& name, const std::string& shown);
    // The same for a name that a folder's listing has given as a regular file: the
    // listing has answered what is asked before opening, which is not asked again. Only
    // something put in its place since then can be opened (without blocking), and it is
    // refused at once like anything else that is no regular file.
    struct TListedRegular {};
    TFileStream(int folder, const std::string& name, const std::string& shown, TListedRegular);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int64_t Size() override;
    // The size the system gave when the file was opened, which costs no question.
    std::int64_t SizeWhenOpened() const { return sizeWhenOpened_; }
    std::int64_t Position() override { return position_; }
    void SetPosition(std::int64_t position) override { position_ = position; }
    void ReadBuffer(void* buffer, std::size_t count) override;
    std::size_t Read(void* buffer, std::size_t count) override;

private:
    void Open(int folder, const std::string& name, const std::string& shown);

    int fd_ = -1;
    std::int64_t position_ = 0;
    std::int64_t sizeWhenOpened_ = 0;
};
