#pragma once
// The process's current folder, and names taken from it. Paths are bytes.

#include <string>

// The current folder as an absolute path; "." when the system cannot tell it.
std::string CurrentFolder();

// path as an absolute path: a relative one is taken from the current folder ("./"
// before it left out), an absolute or empty one is returned as it is. Nothing else of
// the path changes: links are not followed, "." and ".." within it stay.
std::string AbsolutePath(const std::string& path);
