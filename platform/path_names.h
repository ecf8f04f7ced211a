#pragma once
// The parts of a path, taken apart at its slashes. Paths are bytes; nothing here asks the
// file system.

#include <string>
#include <string_view>

// The folder part of path: "." when it names no folder, "/" for a name at the root.
std::string FolderOf(const std::string& path);

// The path up to and including its last "/"; empty when it has none.
std::string FolderPrefixOf(const std::string& path);

// The part of a path after its last "/"; the whole path when it has none.
std::string_view BareFileName(std::string_view path);

// The path without the "/" that may end a folder's name ("/" itself stays).
std::string WithoutTrailingSlashes(std::string path);
