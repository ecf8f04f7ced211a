#pragma once
// Test helpers that make file writing fail for real: a folder or file the process may
// not write even when it runs as root, a disk that fills up after a few bytes, and a
// small filesystem of its own.

#include <csignal>
#include <cstdint>
#include <linux/capability.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the process obeys file permissions even as root: the capabilities
// that override them are taken out of the effective set and put back afterwards. They are
// a thread's own: threads started before it keep them.
class TObeyFilePermissions {
public:
    TObeyFilePermissions() {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &=
            ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH) | Bit(CAP_FOWNER));
        active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~TObeyFilePermissions() {
        if (active_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    TObeyFilePermissions(const TObeyFilePermissions&) = delete;
    TObeyFilePermissions& operator=(const TObeyFilePermissions&) = delete;

private:
    static std::uint32_t Bit(int capability) { return std::uint32_t{1} << capability; }

    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// While it lives, no file of this process can grow beyond maxBytes: a write past that
// fails as it would on a full disk.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t maxBytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = maxBytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A small tmpfs mounted over a folder for the life of the object, when the process may
// mount one (root, or a user with the capability); else Mounted() is false.
class TSmallFilesystem {
public:
    TSmallFilesystem(const std::string& folder, unsigned long flags)
        : folder_(folder),
          mounted_(::mount("tmpfs", folder.c_str(), "tmpfs", flags, "size=64k,nr_inodes=64") == 0) {
    }
    ~TSmallFilesystem() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    TSmallFilesystem(const TSmallFilesystem&) = delete;
    TSmallFilesystem& operator=(const TSmallFilesystem&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_;
};
