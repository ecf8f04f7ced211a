#include "platform/save_leftovers.h"

#include "platform/path_names.h"

#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChanceLength = 8;

// FNV-1a: a short tag that tells the temporaries of one target from those of another in
// the same folder without making their names longer than the system allows.
std::uint32_t NameTag(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool IsChance(std::string_view rest) {
    if (rest.size() != kChanceLength)
        return false;
    for (const char c : rest)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// Removes the file name in the folder folderFd when it is a leftover; the lock taken to
// find out is dropped with the descriptor.
void RemoveIfLeftover(int folderFd, const char* name) {
    // O_NONBLOCK: a FIFO of that name never makes us wait.
    const int fd =
        ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat info {};
    // A save locks its temporary before it writes to it, so an empty one may be a save
    // that has not taken its lock yet.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid() && info.st_nlink == 1 && info.st_size > 0)
        ::unlinkat(folderFd, name, 0);
    ::close(fd);
}

} // namespace

std::string SaveTemporaryPrefix(std::string_view targetName) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(NameTag(targetName)));
    return std::string(".mksumw-") + tag + "-";
}

void RemoveSaveLeftovers(const std::string& target) {
    const std::string prefix = SaveTemporaryPrefix(BareFileName(target));
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
            IsChance(name.substr(prefix.size())))
            RemoveIfLeftover(::dirfd(folder), entry->d_name);
    }
    ::closedir(folder);
}
