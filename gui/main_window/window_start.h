#pragma once
// What the main window does once it first shows, as its command line asks: verify a
// list on the second tab, take a file into the first box of the first tab as if picked,
// or list files and folders on the third tab as if dropped.

#include <string>
#include <vector>

struct TWindowStart {
    enum class TTask { None, VerifyList, CompareFile, CreateList };
    TTask task = TTask::None;
    // Byte for byte: the list as named; the file and the items as full paths.
    std::vector<std::string> paths;
};
