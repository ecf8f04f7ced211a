#include "checksum_list/text_file_error.h"

#include "platform/file_exists.h"
#include "platform/path_names.h"

#include <cerrno>

std::string InOutErrorMessage(int systemError, const std::string& path) {
    switch (systemError) {
    case ENOENT:
        // The system gives one number for a missing file and a missing folder on its
        // way; the two have different messages here.
        return FolderExists(FolderOf(path)) ? "File not found" : "Invalid filename";
    case ENOTDIR:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(systemError);
    }
}

EInOutError::EInOutError(int systemError, const std::string& path)
    : Exception(InOutErrorMessage(systemError, path)), systemError_(systemError) {}

ENotAListFileError::ENotAListFileError(const std::string& path, bool isFolder)
    : Exception("Cannot read " + path +
                (isFolder ? ": it is a folder" : ": it is not a regular file")),
      isFolder_(isFolder) {}
