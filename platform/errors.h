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

// What a failed save left of the file it was to replace.
enum class TEarlierFile {
    None,    // there was none, or nothing is known of it
    Kept,    // it holds exactly what it held before the save
    Damaged, // it was changed and could not be put back
};

// A stream took fewer bytes than it was given. A save says what became of the earlier
// file, so that nobody has to guess whether the old list is still good.
class EWriteError : public Exception {
public:
    explicit EWriteError(TEarlierFile earlier = TEarlierFile::None) : Exception(Message(earlier)) {}

private:
    static std::string Message(TEarlierFile earlier) {
        switch (earlier) {
        case TEarlierFile::Kept:
            return "Stream write error. The file was left as it was.";
        case TEarlierFile::Damaged:
            return "Stream write error. The file could not be put back as it was and may "
                   "now be damaged.";
        case TEarlierFile::None:
            break;
        }
        return "Stream write error";
    }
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
