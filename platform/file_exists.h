#pragma once
// Whether a name leads to a file or a folder. A name without a folder is taken relative
// to the current folder, and links are followed.

#include <string>

// True when path names a file that exists; a folder is no file.
bool FileExists(const std::string& path);

// True when path names a regular file: no folder, FIFO, device or socket.
bool RegularFileExists(const std::string& path);

// True when path names a folder that exists.
bool FolderExists(const std::string& path);
