#pragma once
// Failures of reading a checksum list, with the messages the program shows for them.

#include "platform/errors.h"

#include <string>

// The list could not be opened or read. The message is chosen by the system's
// error number: "File not found", "Invalid filename" (a folder on the path is missing),
// "Too many open files", "File access denied", or "I/O error <number>" otherwise.
class EInOutError : public Exception {
public:
    EInOutError(int systemError, const std::string& path);
    // The system's error number (errno) that caused the failure.
    int SystemError() const { return systemError_; }

private:
    int systemError_;
};

// The MD5 file is a folder, a FIFO, a device or a socket: "Cannot read <path>: it is a
// folder" or "Cannot read <path>: it is not a regular file". Refused before anything
// is read, since such a thing may never end or never answer.
class ENotAListFileError : public Exception {
public:
    ENotAListFileError(const std::string& path, bool isFolder);
    bool IsFolder() const { return isFolder_; }

private:
    bool isFolder_;
};

// The message for a failure with the system's error number systemError on path.
std::string InOutErrorMessage(int systemError, const std::string& path);
