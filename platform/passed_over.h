#pragma once
// What a walk of a folder passes over instead of listing it, and why, in the words users
// read: a symbolic link, which is never followed, or a file that is no regular file.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct TPassedOver {
    std::string path; // bytes as the file system names it
    const char* why;  // "symbolic link", "FIFO", "device", "socket" or "not a regular file"
};

// Of the many a large tree may hold, only this many are kept to be named.
constexpr std::size_t kPassedOverNamed = 20;

// Why an entry of this type (st_mode) is passed over.
const char* WhyPassedOver(mode_t mode);

// Keeps item in kept while fewer than kPassedOverNamed are.
void KeepPassedOver(std::vector<TPassedOver>& kept, TPassedOver item);
