#include "platform/atomic_file_write.h"

#include "platform/errors.h"
#include "platform/path_names.h"
#include "platform/save_leftovers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// The system's own limit on links followed in a row.
constexpr int kMaxLinksFollowed = 40;

// In a folder that everybody may write to and that keeps others' names (like /tmp), a
// link is followed only when it belongs to us or to the folder's owner: the rule the
// system applies when it follows links itself, so that nobody can plant a link there
// that sends our save into a file of theirs choosing.
bool MayFollow(const struct stat& link, const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

// The file a save really writes: the end of a chain of symbolic links, also when that
// end does not exist yet (the save then creates it, as an editor does). Throws
// EFCreateError(path) for a link that may not be followed and for links that go round
// in a circle.
std::string FinalTarget(const std::string& path) {
    std::string target = path;
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        std::error_code error;
        const std::string next = std::filesystem::read_symlink(target, error).string();
        if (error || next.empty() || !MayFollow(info, FolderOf(target)))
            throw EFCreateError(path);
        target = next.front() == '/' ? next : FolderOf(target) + "/" + next;
    }
    throw EFCreateError(path);
}

// A new file with a name of its own beside target, created with the default permissions
// and locked before anything is written to it, so that no other save takes it for a
// leftover (save_leftovers.h). Returns -1 with errno set when the folder takes no new file.
int CreateTemporaryFile(const std::string& target, std::string& name) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device entropy;
    std::uniform_int_distribution<int> pick(0, 35);
    const std::string prefix = FolderOf(target) + "/" + SaveTemporaryPrefix(BareFileName(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (int k = 0; k < 8; ++k)
            name += kDigits[pick(entropy)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Where the file system has no locks, the leftovers are never removed.
            ::flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Holds the lock of a temporary on a descriptor of its own until the temporary is gone,
// after the descriptor it was written through has been closed.
class TTemporaryLock {
public:
    explicit TTemporaryLock(int fd) : fd_(::fcntl(fd, F_DUPFD_CLOEXEC, 0)) {}
    ~TTemporaryLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TTemporaryLock(const TTemporaryLock&) = delete;
    TTemporaryLock& operator=(const TTemporaryLock&) = delete;

private:
    int fd_;
};

// Writes bytes at the start of fd; returns how many of them were written before a
// failure (a call that fails has written nothing).
std::size_t WriteFromStart(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    return done;
}

// Writes bytes to the new file fd and closes it; throws EWriteError(earlier) when that
// fails.
void WriteAndClose(int fd, std::string_view bytes, TEarlierFile earlier) {
    const bool written = WriteFromStart(fd, bytes) == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written)
        throw EWriteError(earlier);
}

// Opens the existing regular file target for an in-place write; throws
// EFCreateError(path) when it cannot.
int OpenInPlace(const std::string& path, const std::string& target) {
    // O_NONBLOCK: should a FIFO have taken the file's place, it never makes us wait.
    // For reading too: the old bytes are kept, to be put back should the write fail.
    const int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        return fd;
    if (fd >= 0)
        ::close(fd);
    throw EFCreateError(path);
}

// Every byte of the open file fd; false when it cannot be read to its end.
bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// Makes room on disk for size bytes of fd before any byte of it changes, so that a full
// disk fails the save while the file is still whole; the file's size stays as it is. On a
// file system that cannot reserve room the save goes on, guarded by the copy of the old
// bytes alone.
bool ReserveRoom(int fd, std::size_t size, std::size_t oldSize) {
    if (size <= oldSize || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(oldSize),
                                       static_cast<off_t>(size - oldSize)) == 0)
        return true;
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

// Puts the old bytes back over the first changed bytes of fd and gives the file its old
// size again; true once that is on disk.
bool PutBack(int fd, std::string_view old, std::size_t changed) {
    const std::string_view overwritten = old.substr(0, std::min(changed, old.size()));
    return WriteFromStart(fd, overwritten) == overwritten.size() &&
           ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
}

// Writes bytes over the existing regular file target: the same file, with its owner,
// links and permissions. Not atomic, but a failure leaves the old bytes: room for the new
// ones is reserved before the first byte changes, a shorter file is cut to size only
// after the new bytes are written, and should anything fail before they are on disk the
// old bytes are put back.
void WriteInPlace(const std::string& path, const std::string& target, std::string_view bytes) {
    const int fd = OpenInPlace(path, target);
    std::string old;
    if (!ReadAll(fd, old)) {
        ::close(fd);
        throw EWriteError(TEarlierFile::Kept);
    }
    if (!ReserveRoom(fd, bytes.size(), old.size())) {
        // What was reserved before the disk filled is given back.
        ::ftruncate(fd, static_cast<off_t>(old.size()));
        ::close(fd);
        throw EWriteError(TEarlierFile::Kept);
    }
    const std::size_t written = WriteFromStart(fd, bytes);
    std::size_t changed = written; // how far from the start the file may differ from old
    bool whole = written == bytes.size();
    if (whole && bytes.size() < old.size()) {
        changed = old.size();
        whole = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    }
    if (whole && ::fsync(fd) == 0) {
        // Every byte is on disk: a failed close cannot change that, nor could the old
        // bytes be put back through a descriptor that is gone.
        ::close(fd);
        return;
    }
    const bool putBack = PutBack(fd, old, changed);
    ::close(fd);
    throw EWriteError(putBack ? TEarlierFile::Kept : TEarlierFile::Damaged);
}

// Puts the folder's list of names on disk, so that a rename in it outlasts a crash of the
// machine. A failure is not reported: the save has taken place, and some file systems
// refuse to sync a folder at all.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A folder that may not take new files gets the save in place.
bool RefusesNewFiles(int error) {
    return error == EACCES || error == EPERM;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = FinalTarget(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A file that cannot be looked at is not taken for one that is not there: a new file
    // renamed over it would cut its other names off and drop its owner.
    if (!exists && errno != ENOENT)
        throw EFCreateError(path);
    if (exists && (!S_ISREG(existing.st_mode) ||
                   ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        throw EFCreateError(path);
    // Renaming a new file over one with other names would leave those names on the old
    // text.
    if (exists && existing.st_nlink > 1) {
        WriteInPlace(path, target, bytes);
        return;
    }

    std::string temporary;
    const int fd = CreateTemporaryFile(target, temporary);
    if (fd < 0) {
        if (!exists || !RefusesNewFiles(errno))
            throw EFCreateError(path);
        WriteInPlace(path, target, bytes);
        return;
    }
    const TTemporaryLock lock(fd);
    if (exists) {
        // The new file takes the old one's owner, group and permissions, in that order
        // (a change of owner clears some permission bits). When it may not have them,
        // the old file is written in place instead.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 ||
            ::fchmod(fd, existing.st_mode & 07777) != 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            WriteInPlace(path, target, bytes);
            return;
        }
    }
    try {
        WriteAndClose(fd, bytes, exists ? TEarlierFile::Kept : TEarlierFile::None);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw EFCreateError(path);
    }
    SyncFolder(FolderOf(target));
    RemoveSaveLeftovers(target);
}
