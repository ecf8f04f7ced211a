/*
 * Cuts paths at their last slash. FolderPrefixOf and BareFileName cut at the same place, so their
 * results joined give the path back.
 */
#include "platform/path_names.h"

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // In "/a" the slash is at 0, and cutting there would leave an empty name.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FolderPrefixOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string_view BareFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
