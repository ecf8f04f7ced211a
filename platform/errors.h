#pragma once
// The failures the program raises. Every message is fixed text, sometimes with a
// file name in it; file names are bytes, so messages are byte strings too.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stream delivered fewer bytes than asked for. systemError is the system's error
// number (errno) when the system refused the read, 0 when the data simply ran out.
class EReadError : public Exception {
public:
    explicit EReadError(int systemError = 0)
        : Exception("Stream read error"), systemError_(systemError) {}
    int SystemError() const { return systemError_; }

private:
    int systemError_;
};

// A stream took fewer bytes than it was given.
class EWriteError : public Exception {
public:
    EWriteError() : Exception("Stream write error") {}
};

// A file could not be opened for reading. systemError is the system's error number
// (errno) when the system refused to open it, 0 when it is no regular file.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const std::string& path, int systemError = 0)
        : Exception("Cannot open file " + path), systemError_(systemError) {}
    int SystemError() const { return systemError_; }

private:
    int systemError_;
};

// A file could not be created or replaced.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& path) : Exception("Cannot create file " + path) {}
};

// A file whose name no line of a checksum list can hold: a line break would split its
// line in two, and a Ctrl-Z would end the file for every reader.
class EUnlistableNameError : public Exception {
public:
    explicit EUnlistableNameError(const std::string& path)
        : Exception("Cannot add file " + path +
                    ": its name holds a line break or Ctrl-Z, which an MD5 file cannot hold") {}
};

// A folder whose files were to be listed could not be read. systemError: the system's
// error number (errno).
class EFolderOpenError : public Exception {
public:
    explicit EFolderOpenError(const std::string& path, int systemError = 0)
        : Exception("Cannot open folder " + path), path_(path), systemError_(systemError) {}
    const std::string& Path() const { return path_; }
    int SystemError() const { return systemError_; }

private:
    std::string path_;
    int systemError_;
};
