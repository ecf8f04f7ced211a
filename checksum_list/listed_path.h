#pragma once
// Where a name listed in a checksum list points: relative names are taken from the folder
// of the list that lists them, so a list verifies wherever the program runs from.

#include <string>

// The absolute folder of the list at listPath (bytes), worked out once, before the
// verification starts, so that nothing done meanwhile can move it.
std::string ListFolderOf(const std::string& listPath);

// The folder of a checksum list, held open while its list is verified: the names in the list
// are opened from it (openat), however long the folder's path, and nothing done meanwhile
// (a change of the current folder) can move it.
class TListFolder {
public:
    // listPath: the list's path, absolute or from the current folder; empty for a list on
    // standard input, whose names are taken from the current folder. Throws EInOutError
    // when the folder cannot be opened.
    explicit TListFolder(const std::string& listPath);
    ~TListFolder();
    TListFolder(const TListFolder&) = delete;
    TListFolder& operator=(const TListFolder&) = delete;

    // The folder's descriptor, for openat and fstatat.
    int Descriptor() const { return fd_; }

private:
    int fd_;
};
