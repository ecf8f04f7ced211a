/*
 * Asks the system for the current folder and joins relative paths to it as text.
 */
#include "platform/current_folder.h"

#include <cstdlib>
#include <memory>
#include <unistd.h>

std::string CurrentFolder() {
    std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    return folder ? std::string(folder.get()) : std::string(".");
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return path;
    std::string::size_type start = 0;
    // Extra slashes go too, or the rest would begin with one: from "/home", ".//./a" gives
    // "/home/a".
    while (path.compare(start, 2, "./") == 0) {
        start += 2;
        while (start < path.size() && path[start] == '/')
            ++start;
    }
    const std::string folder = CurrentFolder();
    return folder + (folder.ends_with('/') ? "" : "/") + path.substr(start);
}
