#pragma once

#include <string>

// True when path names a file that exists; a folder is no file. A name without a folder
// is taken relative to the current folder, and links are followed.
bool FileExists(const std::string& path);
