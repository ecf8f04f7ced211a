/*
 * Walks a tree depth first with a stack of its own instead of recursion. levels_ holds the open
 * folders from the top down to the one being read, each with its sorted names and the index of the
 * next one. Next resumes at the deepest level: it returns at a file, has Enter push a level at a
 * folder, and pops a level whose names are used up.
 */
#include "platform/folder_walk.h"

#include "platform/errors.h"
#include "platform/path_names.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

TFolderWalk::TFolderWalk(std::string folder) : folder_(WithoutTrailingSlashes(std::move(folder))) {}

std::optional<std::string> TFolderWalk::Next() {
    if (!started_) {
        started_ = true;
        Enter(std::string(), AT_FDCWD, folder_);
    }
    while (!levels_.empty()) {
        TLevel& level = levels_.back();
        // A level is popped only on the call after its last file was returned, because
        // HoldFolderOfLastFile takes the folder from the top of the stack.
        if (level.next == level.entries.size()) {
            levels_.pop_back();
            continue;
        }
        // The index moves on before the entry is acted on, so after a throw from Enter a further
        // call continues behind the folder that failed.
        const TEntry& entry = level.entries[level.next++];
        const std::string path = level.prefix + entry.key;
        switch (entry.kind) {
        case TKind::File:
            return path;
        // For "b/" under the prefix "a/", the new prefix is "a/b/" and the name opened is "b".
        case TKind::Folder:
            // May move level and entry.
            Enter(path, level.folder->fd, entry.key.substr(0, entry.key.size() - 1));
            break;
        case TKind::Other:
            ++skipped_;
            KeepPassedOver(passedOver_, {path, entry.why});
            break;
        }
    }
    return std::nullopt;
}

TFolderWalk::TDescriptor::~TDescriptor() {
    if (fd >= 0)
        close(fd);
}

// The level is pushed last, once its listing is complete, so a throw leaves the stack as it was.
void TFolderWalk::Enter(std::string prefix, int parent, const std::string& name) {
    std::string path = folder_; // for the message only
    // "/data" with the prefix "a/b/" gives "/data/a/b"; the top folder "/" gets no second slash.
    if (!prefix.empty()) {
        if (path != "/")
            path += '/';
        path.append(prefix, 0, prefix.size() - 1);
    }
    // Beneath the top, O_NOFOLLOW keeps a folder swapped for a link meanwhile out.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (prefix.empty() ? 0 : O_NOFOLLOW);
    const int opened = openat(parent, name.c_str(), flags);
    if (opened < 0)
        throw EFolderOpenError(path, errno);
    auto folder = std::make_shared<const TDescriptor>(opened);
    // The listing reads from a descriptor of its own; the folder's stays for what is in it.
    const int listed = fcntl(folder->fd, F_DUPFD_CLOEXEC, 0);
    std::unique_ptr<DIR, TDirCloser> dir(listed < 0 ? nullptr : fdopendir(listed));
    if (!dir) {
        // Saved first, as close may change errno. A failed fdopendir has not taken the descriptor
        // over, so it is closed here.
        const int error = errno;
        if (listed >= 0)
            close(listed);
        throw EFolderOpenError(path, error);
    }
    TLevel level{std::move(prefix), std::move(folder), {}, 0};
    for (;;) {
        // readdir returns null both at the end and on an error, and only an error sets errno.
        errno = 0;
        const dirent* found = readdir(dir.get());
        if (found == nullptr) {
            if (errno != 0)
                throw EFolderOpenError(path, errno);
            break;
        }
        const std::string_view name = found->d_name;
        if (name == "." || name == "..")
            continue;
        mode_t mode = DTTOIF(found->d_type);
        // Some file systems leave the type out of the listing, so the entry itself is asked,
        // without following a link.
        if (found->d_type == DT_UNKNOWN) {
            struct stat status {};
            // Gone meanwhile: passed over.
            mode = fstatat(dirfd(dir.get()), found->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
                       ? status.st_mode
                       : 0;
        }
        // The "/" takes part in the sort: "a-b" comes before "a/" and "a0" after it, just as the
        // paths beneath them do.
        if (S_ISREG(mode))
            level.entries.push_back({std::string(name), TKind::File});
        else if (S_ISDIR(mode))
            level.entries.push_back({std::string(name) + '/', TKind::Folder});
        else
            level.entries.push_back({std::string(name), TKind::Other, WhyPassedOver(mode)});
    }
    // std::string compares as unsigned bytes, as a sort in the C locale does.
    std::sort(level.entries.begin(), level.entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.key < b.key; });
    levels_.push_back(std::move(level));
}
