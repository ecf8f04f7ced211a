// A library preloaded into the program under test (LD_PRELOAD) that makes one system call
// fail: the Nth call of a chosen kind on the files under a chosen folder. The program runs
// unchanged; the loader's, Qt's and the desktop's own files are never counted.
//
// Environment:
//   FAULT_PREFIX  absolute folder; only calls on paths under it, and on descriptors and
//                 folder streams opened from such paths, are counted (required)
//   FAULT_CALL    kind to fail: open, read, stat, opendir, readdir, write, fsync, rename,
//                 close, fallocate
//   FAULT_AT      which call of that kind fails, from 1
//   FAULT_TIMES   how many calls of that kind in a row fail from there (default 1): a
//                 failure that lasts, as on a disk that keeps failing
//   FAULT_ERROR   EIO, ENOSPC, EINTR, EACCES, ENOMEM, EOPNOTSUPP or short (read or write
//                 fewer bytes)
//   FAULT_REPORT  file that gets, at exit, one line "KIND COUNT" per kind, and a line
//                 "fired KIND ERROR PATH" when the fault was made
//
// A failed close still closes the descriptor, as Linux does.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The values index kKindNames and counts, so the order here must match the names below; kKinds is
// the number of kinds, not a kind itself.
enum TKind {
    kOpen,
    kRead,
    kStat,
    kOpendir,
    kReaddir,
    kWrite,
    kFsync,
    kRename,
    kClose,
    kFallocate,
    kKinds
};
const char* const kKindNames[kKinds] = {"open",  "read",  "stat",   "opendir", "readdir",
                                        "write", "fsync", "rename", "close",   "fallocate"};

// Errno values are positive and ErrorNamed returns 0 for an unknown name, so -1 cannot be confused
// with either.
constexpr int kShort = -1;
// Descriptors from this number up are never marked, so calls on them pass through uncounted.
constexpr int kMaxFd = 65536;
constexpr std::size_t kPathMax = 4096;

// Filled in once by ReadSettings and read by the wrappers afterwards. A kind of -1 matches no
// call, which leaves a run that counts but makes no fault.
struct TSettings {
    bool active = false;
    char prefix[kPathMax] = {};
    std::size_t prefixLength = 0;
    int kind = -1;
    long at = 0;
    long times = 1;
    int error = 0; // errno, or kShort
    const char* report = nullptr;
};

TSettings settings;
// One running count per kind, raised for calls on tracked paths whether or not a fault was asked
// for.
std::atomic<long> counts[kKinds];
// Indexed by descriptor: true while that number stands for something opened under the prefix.
// Track sets and clears it, FdCounts reads it.
std::atomic<bool> tracked[kMaxFd];
char trackedPath[256][kPathMax]; // paths of the lowest descriptors, for the report
std::atomic<bool> fired{false};
// The room beyond kPathMax is for the word "fired", the kind and the error name, which come before
// the path.
char firedLine[kPathMax + 64] = {};
char firedPath[kPathMax] = {};

// How often each counted path was opened in the run. Where the program opens a file more
// than once (a look at whether its bytes are in memory, a second reader of a list), the
// fault may have hit a reader whose failure changes nothing; the report says so.
class TOpenedPaths {
public:
    // Counts one more open of path. The table is searched from the start under the lock, so two
    // threads opening the same new path cannot enter it twice.
    void Add(const char* path) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t k = 0; k < used_; ++k)
            if (std::strcmp(paths_[k], path) == 0) {
                ++opens_[k];
                return;
            }
        // With all 256 places taken a new path is dropped, while paths already entered go on being
        // counted. Opens then gives 0 for the dropped one.
        if (used_ == kPaths)
            return;
        std::snprintf(paths_[used_], kPathMax, "%s", path);
        opens_[used_++] = 1;
    }
    // Gives 0 for a path that was never entered, including the "?" that FdPath gives for a high
    // descriptor.
    long Opens(const char* path) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t k = 0; k < used_; ++k)
            if (std::strcmp(paths_[k], path) == 0)
                return opens_[k];
        return 0;
    }

private:
    static constexpr std::size_t kPaths = 256;
    std::mutex mutex_;
    char paths_[kPaths][kPathMax] = {};
    long opens_[kPaths] = {};
    std::size_t used_ = 0;
};
TOpenedPaths openedPaths;

// Turns the text of FAULT_ERROR into an errno value or kShort; 0 means the name is not in the
// table, and ReadSettings rejects it.
int ErrorNamed(const char* name) {
    static const struct {
        const char* name;
        int value;
    } kErrors[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EINTR", EINTR},
                   {"EACCES", EACCES}, {"ENOMEM", ENOMEM}, {"EOPNOTSUPP", EOPNOTSUPP},
                   {"short", kShort}};
    for (const auto& error : kErrors)
        if (std::strcmp(error.name, name) == 0)
            return error.value;
    return 0;
}

// Runs when the library is loaded. Without an absolute prefix that fits the buffer, settings stay
// inactive and the wrappers hand calls on without counting them.
__attribute__((constructor)) void ReadSettings() {
    const char* prefix = std::getenv("FAULT_PREFIX");
    if (prefix == nullptr || prefix[0] != '/' || std::strlen(prefix) >= kPathMax)
        return;
    std::strcpy(settings.prefix, prefix);
    settings.prefixLength = std::strlen(prefix);
    // UnderPrefix looks at the character just after the prefix, so trailing slashes must go:
    // "/tmp/t//" becomes "/tmp/t". The length test keeps a lone "/" from becoming empty.
    while (settings.prefixLength > 1 && settings.prefix[settings.prefixLength - 1] == '/')
        settings.prefix[--settings.prefixLength] = '\0';
    // This keeps a pointer into the environment, not a copy; WriteReport uses it at exit.
    settings.report = std::getenv("FAULT_REPORT");
    const char* call = std::getenv("FAULT_CALL");
    const char* at = std::getenv("FAULT_AT");
    const char* error = std::getenv("FAULT_ERROR");
    // The three variables work together. If one is absent no fault is chosen, but calls are still
    // counted and reported, which tells how many calls of each kind a run makes.
    if (call != nullptr && at != nullptr && error != nullptr) {
        for (int kind = 0; kind < kKinds; ++kind)
            if (std::strcmp(kKindNames[kind], call) == 0)
                settings.kind = kind;
        settings.at = std::atol(at);
        const char* times = std::getenv("FAULT_TIMES");
        settings.times = times != nullptr ? std::atol(times) : 1;
        settings.error = ErrorNamed(error);
        // A kind still at -1, an error of 0, or a number that atol turns into 0 or less would mean
        // a fault that never happens, so the run stops instead of appearing to pass.
        if (settings.kind < 0 || settings.at <= 0 || settings.times <= 0 || settings.error == 0) {
            std::fprintf(stderr, "fault injector: bad FAULT_CALL, FAULT_AT, FAULT_TIMES or "
                                 "FAULT_ERROR\n");
            // _Exit runs no destructors, so no report is written for a run with bad settings.
            std::_Exit(125);
        }
    }
    // Set last: until here every wrapper sees an inactive injector, so none works with half-read
    // settings.
    settings.active = true;
}

// Runs at a normal exit or when the library is unloaded. A program that ends by _exit or a signal
// leaves no report.
__attribute__((destructor)) void WriteReport() {
    if (!settings.active || settings.report == nullptr)
        return;
    std::FILE* out = std::fopen(settings.report, "w");
    if (out == nullptr)
        return;
    for (int kind = 0; kind < kKinds; ++kind)
        std::fprintf(out, "%s %ld\n", kKindNames[kind], counts[kind].load());
    // The fault lines appear only if a fault was made, so their absence tells that the run had
    // fewer calls of the kind than FAULT_AT.
    if (fired) {
        std::fprintf(out, "%s\n", firedLine);
        std::fprintf(out, "opens %ld\n", openedPaths.Opens(firedPath));
    }
    std::fclose(out);
}

// Finds the next definition of name after this library in the loader's search order and keeps it
// in slot, so the lookup is done once per slot. Calling the function by its plain name would come
// back to the wrapper here and recurse.
template <typename T> T Real(T& slot, const char* name) {
    if (slot == nullptr)
        slot = reinterpret_cast<T>(::dlsym(RTLD_NEXT, name));
    return slot;
}

// The character after the prefix must end a path component: with "/tmp/t" as prefix, "/tmp/t" and
// "/tmp/t/a" are under it, but "/tmp/tx" is not.
bool UnderPrefix(const char* path) {
    return std::strncmp(path, settings.prefix, settings.prefixLength) == 0 &&
           (path[settings.prefixLength] == '/' || path[settings.prefixLength] == '\0');
}

// The absolute form of path as the system would resolve it from folder (no links
// resolved: names under the prefix are the test's own).
bool AbsolutePath(int folder, const char* path, char* out) {
    if (path == nullptr)
        return false;
    if (path[0] == '/') {
        if (std::strlen(path) >= kPathMax)
            return false;
        std::strcpy(out, path);
        return true;
    }
    std::size_t length;
    if (folder == AT_FDCWD) {
        if (::getcwd(out, kPathMax) == nullptr)
            return false;
        length = std::strlen(out);
    } else {
        // The kernel shows the path of an open folder as a link in /proc, which gives the base for
        // a name relative to that folder.
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
        // readlink writes no terminator; the returned length serves instead. A result cut off at
        // 4095 bytes is then refused by the length check below, since 4095 + 1 already reaches
        // kPathMax.
        const ssize_t got = ::readlink(link, out, kPathMax - 1);
        if (got < 0)
            return false;
        length = static_cast<std::size_t>(got);
    }
    // The sum covers the folder, one slash and the name, and must stay below kPathMax to leave a
    // byte for the terminator. A folder of 10 and a name of 5 need 16 bytes plus one.
    if (length + 1 + std::strlen(path) >= kPathMax)
        return false;
    out[length] = '/';
    std::strcpy(out + length + 1, path);
    return true;
}

// Tells whether a call on this name is to be counted, and leaves the full path in absolute for the
// caller. Use absolute only after a true result; an inactive injector does not fill it.
bool PathCounts(int folder, const char* path, char* absolute) {
    return settings.active && AbsolutePath(folder, path, absolute) && UnderPrefix(absolute);
}

// The range is tested before the array is touched, so -1 and very high descriptors are simply not
// counted.
bool FdCounts(int fd) {
    return settings.active && fd >= 0 && fd < kMaxFd && tracked[fd];
}

// Descriptors from 256 up are counted but have no stored path, so the report shows "?" for them.
const char* FdPath(int fd) {
    return fd >= 0 && fd < 256 ? trackedPath[fd] : "?";
}

// Counts a call of kind on path; true when this is the one to fail.
bool CountAndChoose(int kind, const char* path) {
    // The atomic increment gives each call its own number even when threads call at once, so no
    // two calls can both be the Nth.
    const long ordinal = ++counts[kind];
    // The failing calls are at up to at + times - 1: with FAULT_AT 3 and FAULT_TIMES 2, calls 3
    // and 4 fail and call 5 works again.
    if (kind != settings.kind || ordinal < settings.at || ordinal >= settings.at + settings.times)
        return false;
    // Each failure in a row writes over the line before it, so after several the report names a
    // later one, not the first.
    std::snprintf(firedLine, sizeof firedLine, "fired %s %s %s", kKindNames[kind],
                  settings.error == kShort ? "short" : strerrorname_np(settings.error), path);
    std::snprintf(firedPath, sizeof firedPath, "%s", path);
    fired = true;
    return true;
}

// Marks fd as standing for path, or clears the mark when path is null. Wrappers that create a
// descriptor call it for uncounted ones too, because the system reuses numbers and an old mark
// would make an unrelated file count.
void Track(int fd, const char* path) {
    if (fd < 0 || fd >= kMaxFd)
        return;
    tracked[fd] = path != nullptr;
    if (fd < 256) {
        if (path != nullptr)
            std::snprintf(trackedPath[fd], kPathMax, "%s", path);
        else
            trackedPath[fd][0] = '\0';
    }
}

// A failure made by the injector: errno set, the call's failure value returned.
template <typename T> T Fail(T failure) {
    errno = settings.error;
    return failure;
}

using TOpenAt = int (*)(int, const char*, int, ...);
TOpenAt realOpenAt = nullptr;
TOpenAt realOpenAt64 = nullptr;

// All the open wrappers end here. The path is entered in openedPaths before the fault is chosen,
// so an open that is made to fail is among the reported opens. With "short" the call is counted
// and chosen but then carried out, as an open has no shorter form.
int OpenCounted(TOpenAt& slot, const char* name, int folder, const char* path, int flags,
                mode_t mode) {
    const TOpenAt real = Real(slot, name);
    char absolute[kPathMax];
    const bool counted = PathCounts(folder, path, absolute);
    if (counted)
        openedPaths.Add(absolute);
    if (counted && CountAndChoose(kOpen, absolute) && settings.error != kShort)
        return Fail(-1);
    const int fd = real(folder, path, flags, mode);
    Track(fd, counted ? absolute : nullptr);
    return fd;
}

// The mode is a variadic argument that callers pass for opens that may create a file; when none of
// these flag bits is set, 0 takes its place.
mode_t ModeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

using TReadAt = ssize_t (*)(int, void*, size_t, off_t);

// A read of fd: the chosen failure, a read of fewer bytes, or the real read.
template <typename TCall> ssize_t ReadCounted(int fd, size_t count, TCall call) {
    if (FdCounts(fd) && CountAndChoose(kRead, FdPath(fd))) {
        if (settings.error != kShort)
            return Fail<ssize_t>(-1);
        // Half the bytes are asked for, so 4096 becomes 2048. A count of 1 stays, because halving
        // it to 0 would make the read look like the end of the file.
        if (count > 1)
            count /= 2;
    }
    return call(count);
}

// Works as ReadCounted does, with its own count. A short write really writes the first half, so
// the returned number is true and a caller that continues from there ends with a complete file.
template <typename TCall> ssize_t WriteCounted(int fd, size_t count, TCall call) {
    if (FdCounts(fd) && CountAndChoose(kWrite, FdPath(fd))) {
        if (settings.error != kShort)
            return Fail<ssize_t>(-1);
        if (count > 1)
            count /= 2;
    }
    return call(count);
}

// Counts a stat by name and tells whether it must fail. The caller makes the failure itself, since
// this returns no errno.
bool StatFails(int folder, const char* path, int flags) {
    char absolute[kPathMax];
    // With AT_EMPTY_PATH and no name the call asks about the descriptor given as folder, so the
    // descriptor's mark decides and no path is resolved.
    if ((path == nullptr || path[0] == '\0') && (flags & AT_EMPTY_PATH) != 0)
        return FdCounts(folder) && CountAndChoose(kStat, FdPath(folder)) &&
               settings.error != kShort;
    return PathCounts(folder, path, absolute) && CountAndChoose(kStat, absolute) &&
           settings.error != kShort;
}

bool FstatFails(int fd) {
    return FdCounts(fd) && CountAndChoose(kStat, FdPath(fd)) && settings.error != kShort;
}

// Folder streams opened under the prefix.
constexpr int kMaxDirs = 256;
// A null entry is a free place. The path in trackedDirPaths at the same index belongs to the
// stream here.
std::atomic<DIR*> trackedDirs[kMaxDirs];
char trackedDirPaths[kMaxDirs][kPathMax];

// The path a tracked folder stream was opened from; nullptr for one not tracked.
const char* DirPath(DIR* dir) {
    // The null test matters: without it a null stream would match the first free place.
    for (int slot = 0; slot < kMaxDirs; ++slot)
        if (dir != nullptr && trackedDirs[slot] == dir)
            return trackedDirPaths[slot];
    return nullptr;
}

// Gives the stream the first free place; when all are taken it stays untracked and its readdir
// calls are not counted. The path is written after the place is claimed, which works because the
// wrapper has not yet returned the stream to its caller.
void TrackDir(DIR* dir, const char* path) {
    for (int slot = 0; slot < kMaxDirs; ++slot) {
        // A failed exchange overwrites this variable with the stream it found, so it must be null
        // again for each place.
        DIR* empty = nullptr;
        if (trackedDirs[slot].compare_exchange_strong(empty, dir)) {
            std::snprintf(trackedDirPaths[slot], kPathMax, "%s", path);
            return;
        }
    }
}

void UntrackDir(DIR* dir) {
    for (auto& slot : trackedDirs) {
        // Set anew for each place for the same reason as in TrackDir: a failed exchange changes
        // it.
        DIR* expected = dir;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

int FcntlTracked(int (*real)(int, int, ...), int fd, int command, long argument) {
    const int result = real(fd, command, argument);
    // Only these two commands create a descriptor. If 5 is tracked and its copy is 9, 9 takes over
    // the path of 5; a copy of an untracked descriptor clears any mark left on the new number.
    if ((command == F_DUPFD || command == F_DUPFD_CLOEXEC) && result >= 0)
        Track(result, FdCounts(fd) ? FdPath(fd) : nullptr);
    return result;
}

} // namespace

extern "C" {

// Goes through openat with AT_FDCWD, which means the same as open, so both share one real function
// and one count.
int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCounted(realOpenAt, "openat", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCounted(realOpenAt64, "openat64", AT_FDCWD, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCounted(realOpenAt, "openat", folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenCounted(realOpenAt64, "openat64", folder, path, flags, mode);
}

// The C library's fortified headers turn an open without a mode into this call, so it must be
// wrapped too or such opens would be missed.
int __open_2(const char* path, int flags) {
    return OpenCounted(realOpenAt, "openat", AT_FDCWD, path, flags, 0);
}

int __open64_2(const char* path, int flags) {
    return OpenCounted(realOpenAt64, "openat64", AT_FDCWD, path, flags, 0);
}

ssize_t read(int fd, void* buffer, size_t count) {
    static ssize_t (*real)(int, void*, size_t) = nullptr;
    // Fills the static pointer before the lambda below uses it.
    Real(real, "read");
    return ReadCounted(fd, count, [&](size_t n) { return real(fd, buffer, n); });
}

// Reads at an offset share the count of kRead with plain reads, so FAULT_AT numbers them in one
// sequence.
ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    static TReadAt real = nullptr;
    Real(real, "pread");
    return ReadCounted(fd, count, [&](size_t n) { return real(fd, buffer, n, offset); });
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset) {
    static ssize_t (*real)(int, void*, size_t, off64_t) = nullptr;
    Real(real, "pread64");
    return ReadCounted(fd, count, [&](size_t n) { return real(fd, buffer, n, offset); });
}

ssize_t write(int fd, const void* buffer, size_t count) {
    static ssize_t (*real)(int, const void*, size_t) = nullptr;
    Real(real, "write");
    return WriteCounted(fd, count, [&](size_t n) { return real(fd, buffer, n); });
}

// The offset is passed on unchanged when the count is halved, so a short write still starts where
// the caller asked.
ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off64_t) = nullptr;
    Real(real, "pwrite64");
    return WriteCounted(fd, count, [&](size_t n) { return real(fd, buffer, n, offset); });
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t) = nullptr;
    Real(real, "pwrite");
    return WriteCounted(fd, count, [&](size_t n) { return real(fd, buffer, n, offset); });
}

// The count is raised before the real call, so a stat of a name that does not exist counts too.
// When the fault is made the real call is skipped and info is left untouched.
int stat(const char* path, struct stat* info) {
    static int (*real)(const char*, struct stat*) = nullptr;
    return StatFails(AT_FDCWD, path, 0) ? Fail(-1) : Real(real, "stat")(path, info);
}

int stat64(const char* path, struct stat64* info) {
    static int (*real)(const char*, struct stat64*) = nullptr;
    return StatFails(AT_FDCWD, path, 0) ? Fail(-1) : Real(real, "stat64")(path, info);
}

// Shares kStat with stat, fstat and statx, whichever of them the program or its libraries use.
int lstat(const char* path, struct stat* info) {
    static int (*real)(const char*, struct stat*) = nullptr;
    return StatFails(AT_FDCWD, path, 0) ? Fail(-1) : Real(real, "lstat")(path, info);
}

int lstat64(const char* path, struct stat64* info) {
    static int (*real)(const char*, struct stat64*) = nullptr;
    return StatFails(AT_FDCWD, path, 0) ? Fail(-1) : Real(real, "lstat64")(path, info);
}

int fstat(int fd, struct stat* info) {
    static int (*real)(int, struct stat*) = nullptr;
    return FstatFails(fd) ? Fail(-1) : Real(real, "fstat")(fd, info);
}

int fstat64(int fd, struct stat64* info) {
    static int (*real)(int, struct stat64*) = nullptr;
    return FstatFails(fd) ? Fail(-1) : Real(real, "fstat64")(fd, info);
}

int fstatat(int folder, const char* path, struct stat* info, int flags) {
    static int (*real)(int, const char*, struct stat*, int) = nullptr;
    return StatFails(folder, path, flags) ? Fail(-1)
                                          : Real(real, "fstatat")(folder, path, info, flags);
}

int fstatat64(int folder, const char* path, struct stat64* info, int flags) {
    static int (*real)(int, const char*, struct stat64*, int) = nullptr;
    return StatFails(folder, path, flags) ? Fail(-1)
                                          : Real(real, "fstatat64")(folder, path, info, flags);
}

// Passes its flags to StatFails, so that a statx on a bare descriptor with AT_EMPTY_PATH is
// counted by that descriptor.
int statx(int folder, const char* path, int flags, unsigned mask, struct statx* info) {
    static int (*real)(int, const char*, int, unsigned, struct statx*) = nullptr;
    return StatFails(folder, path, flags) ? Fail(-1)
                                          : Real(real, "statx")(folder, path, flags, mask, info);
}

DIR* opendir(const char* path) {
    static DIR* (*real)(const char*) = nullptr;
    char absolute[kPathMax];
    const bool counted = PathCounts(AT_FDCWD, path, absolute);
    if (counted && CountAndChoose(kOpendir, absolute) && settings.error != kShort)
        return Fail<DIR*>(nullptr);
    DIR* dir = Real(real, "opendir")(path);
    if (counted && dir != nullptr)
        TrackDir(dir, absolute);
    return dir;
}

// Counts as kOpendir, by the descriptor's mark. When the fault is made the real call never sees
// fd, so it stays open and still belongs to the caller, as after a real failure.
DIR* fdopendir(int fd) {
    static DIR* (*real)(int) = nullptr;
    const bool counted = FdCounts(fd);
    if (counted && CountAndChoose(kOpendir, FdPath(fd)) && settings.error != kShort)
        return Fail<DIR*>(nullptr);
    DIR* dir = Real(real, "fdopendir")(fd);
    if (counted && dir != nullptr)
        TrackDir(dir, FdPath(fd));
    return dir;
}

// readdir returns null both at the end and on an error; the errno set by Fail is what tells them
// apart. The real call is skipped, so the stream does not move and a later call gets the entry
// this one would have given. The call that finds the end is counted as well.
struct dirent* readdir(DIR* dir) {
    static struct dirent* (*real)(DIR*) = nullptr;
    const char* path = settings.active ? DirPath(dir) : nullptr;
    if (path != nullptr && CountAndChoose(kReaddir, path) && settings.error != kShort)
        return Fail<struct dirent*>(nullptr);
    return Real(real, "readdir")(dir);
}

struct dirent64* readdir64(DIR* dir) {
    static struct dirent64* (*real)(DIR*) = nullptr;
    const char* path = settings.active ? DirPath(dir) : nullptr;
    if (path != nullptr && CountAndChoose(kReaddir, path) && settings.error != kShort)
        return Fail<struct dirent64*>(nullptr);
    return Real(real, "readdir64")(dir);
}

int closedir(DIR* dir) {
    static int (*real)(DIR*) = nullptr;
    // Both marks must go before the real call: dirfd needs a live stream, and once it is closed
    // another thread may be given the same address or descriptor number, whose new mark would then
    // be wiped.
    if (DirPath(dir) != nullptr) {
        UntrackDir(dir);
        Track(::dirfd(dir), nullptr);
    }
    return Real(real, "closedir")(dir);
}

// Copies of a descriptor under the prefix are under it too.
int fcntl(int fd, int command, ...) {
    static int (*real)(int, int, ...) = nullptr;
    va_list args;
    va_start(args, command);
    const long argument = va_arg(args, long);
    va_end(args);
    return FcntlTracked(Real(real, "fcntl"), fd, command, argument);
}

int fcntl64(int fd, int command, ...) {
    static int (*real)(int, int, ...) = nullptr;
    va_list args;
    va_start(args, command);
    const long argument = va_arg(args, long);
    va_end(args);
    return FcntlTracked(Real(real, "fcntl64"), fd, command, argument);
}

// The copy takes the mark and path of fd, or loses an old mark if fd has none; a failed dup
// changes nothing.
int dup(int fd) {
    static int (*real)(int) = nullptr;
    const int result = Real(real, "dup")(fd);
    if (result >= 0)
        Track(result, FdCounts(fd) ? FdPath(fd) : nullptr);
    return result;
}

int fsync(int fd) {
    static int (*real)(int) = nullptr;
    return FdCounts(fd) && CountAndChoose(kFsync, FdPath(fd)) && settings.error != kShort
               ? Fail(-1)
               : Real(real, "fsync")(fd);
}

// Shares kFsync with fsync, so an fsync followed by an fdatasync are calls 1 and 2 of that kind.
int fdatasync(int fd) {
    static int (*real)(int) = nullptr;
    return FdCounts(fd) && CountAndChoose(kFsync, FdPath(fd)) && settings.error != kShort
               ? Fail(-1)
               : Real(real, "fdatasync")(fd);
}

// A chosen failure returns before the real call, so no space is reserved and the file keeps its
// size.
int fallocate(int fd, int mode, off_t offset, off_t length) {
    static int (*real)(int, int, off_t, off_t) = nullptr;
    return FdCounts(fd) && CountAndChoose(kFallocate, FdPath(fd)) && settings.error != kShort
               ? Fail(-1)
               : Real(real, "fallocate")(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length) {
    static int (*real)(int, int, off64_t, off64_t) = nullptr;
    return FdCounts(fd) && CountAndChoose(kFallocate, FdPath(fd)) && settings.error != kShort
               ? Fail(-1)
               : Real(real, "fallocate64")(fd, mode, offset, length);
}

// Only the destination decides whether a rename counts and which path is reported; a move out of
// the prefix is not counted. A made failure leaves both names as they were.
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static int (*real)(int, const char*, int, const char*, unsigned) = nullptr;
    char absolute[kPathMax];
    if (PathCounts(toFolder, to, absolute) && CountAndChoose(kRename, absolute) &&
        settings.error != kShort)
        return Fail(-1);
    return Real(real, "renameat2")(fromFolder, from, toFolder, to, flags);
}

// With flags 0 renameat2 does the same as renameat, so this and rename pass through the wrapper
// above and are counted once, there.
int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    return renameat2(fromFolder, from, toFolder, to, 0);
}

int rename(const char* from, const char* to) {
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int close(int fd) {
    static int (*real)(int) = nullptr;
    const bool counted = FdCounts(fd);
    // The fault is chosen while the mark and path are still there, since Track clears both.
    const bool fails = counted && CountAndChoose(kClose, FdPath(fd)) && settings.error != kShort;
    // Cleared before the real close, because the number can be handed to another thread's open as
    // soon as it is free, and clearing later would remove the mark of that new file.
    if (counted)
        Track(fd, nullptr);
    const int result = Real(real, "close")(fd);
    // If the real close failed too, its own result and errno are kept, and the made error is used
    // only in place of a success.
    return fails && result == 0 ? Fail(-1) : result;
}

} // extern "C"
