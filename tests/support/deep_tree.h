#pragma once
// Folders nested deeper than the longest path the system takes (4,096 bytes): made,
// written and entered through descriptors and relative steps, since no full path
// reaches them. A scratch folder removes them again.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// levels folder names of length letters each, joined by "/": "aaa/aaa/...".
inline std::string NestedFolders(int levels, std::size_t length, char letter) {
    std::string path;
    for (int k = 0; k < levels; ++k)
        path += (k == 0 ? "" : "/") + std::string(length, letter);
    return path;
}

// Writes bytes to relativeFile beneath base, making its folders on the way.
inline void WriteDeepFile(const std::filesystem::path& base, const std::string& relativeFile,
                          const std::string& bytes) {
    int folder = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0) << base;
    std::size_t start = 0;
    for (std::size_t slash; (slash = relativeFile.find('/', start)) != std::string::npos;
         start = slash + 1) {
        const std::string name = relativeFile.substr(start, slash - start);
        ::mkdirat(folder, name.c_str(), 0755);
        const int next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        ASSERT_GE(next, 0) << name;
        folder = next;
    }
    const int file = ::openat(folder, relativeFile.substr(start).c_str(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::close(folder);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(file);
}

// A shell command that enters relativeFolder one step at a time, then runs command.
inline std::string EnteringStepByStep(const std::string& relativeFolder,
                                      const std::string& command) {
    std::string steps;
    std::size_t start = 0;
    for (std::size_t slash;; start = slash + 1) {
        slash = relativeFolder.find('/', start);
        steps += "cd -P '" + relativeFolder.substr(start, slash - start) + "' && ";
        if (slash == std::string::npos)
            break;
    }
    return steps + command;
}

// Removes the tree name in the folder open at parent, through descriptors.
inline void RemoveTreeAt(int parent, const std::string& name) {
    const int folder =
        ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        ::unlinkat(parent, name.c_str(), 0);
        return;
    }
    ::fchmod(folder, 0700);
    DIR* listing = ::fdopendir(folder);
    std::vector<std::string> names;
    while (const dirent* entry = listing != nullptr ? ::readdir(listing) : nullptr)
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    for (const std::string& inside : names)
        RemoveTreeAt(::dirfd(listing), inside);
    ::closedir(listing);
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

// A tree beneath base, removed with all it holds when the object goes (a scratch folder
// cannot remove what no full path reaches).
class TDeepTree {
public:
    TDeepTree(std::filesystem::path base, std::string top)
        : base_(std::move(base)), top_(std::move(top)) {}
    ~TDeepTree() {
        const int base = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        RemoveTreeAt(base, top_);
        ::close(base);
    }
    TDeepTree(const TDeepTree&) = delete;
    TDeepTree& operator=(const TDeepTree&) = delete;

private:
    std::filesystem::path base_;
    std::string top_;
};
