#include "verification/listed_sizes.h"

#include "checksum_list/verify_entry.h"
#include "platform/idle_priority.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// The lines are read a batch at a time, each batch followed by a pause fifteen times as
// long as it took: the questions then take at most a sixteenth of one processor. The idle
// priority alone lets them run in every short gap between the run's own threads, where
// they still slow those down (the processors share their caches, and the files asked for
// are the run's). A list of large files gets its sum within moments; a list of millions of
// small files, whose time left goes as well by entries, gets it late or not before its end.
constexpr int kLinesPerBatch = 256;
constexpr int kPauseFactor = 15;

// A descriptor of the thread's own, closed when it ends.
struct TOwnDescriptor {
    int fd;
    ~TOwnDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

TListedSizes::TListedSizes() : shared_(std::make_shared<TShared>()) {}

TListedSizes::~TListedSizes() {
    shared_->ending.store(true, std::memory_order_relaxed);
}

void TListedSizes::Start(const std::string& md5Path, int folder, const TListLineRules& rules) {
    auto own = std::make_shared<TOwnDescriptor>(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (own->fd < 0)
        return;
    std::thread([shared = shared_, own, md5Path, rules] {
        RunThisThreadWhenIdle();
        const auto ending = [&] { return shared->ending.load(std::memory_order_relaxed); };
        try {
            TMD5FileReader reader(md5Path);
            TMD5KeptLine line;
            std::int64_t bytes = 0;
            int inBatch = 0;
            auto batchStart = std::chrono::steady_clock::now();
            while (!ending() && reader.ReadLine(line)) {
                if (++inBatch == kLinesPerBatch) {
                    std::this_thread::sleep_for(kPauseFactor *
                                                (std::chrono::steady_clock::now() - batchStart));
                    inBatch = 0;
                    batchStart = std::chrono::steady_clock::now();
                }
                const TListEntry entry = ReadListEntry(line, rules);
                // A name holding a NUL byte names no file (nor the shorter name it holds).
                if (entry.kind != TListLineKind::Entry || FailsUnopened(entry) ||
                    entry.name.find('\0') != std::string::npos)
                    continue;
                // An empty name names the list's folder: no file to read.
                struct stat info {};
                if (!entry.name.empty() && ::fstatat(own->fd, entry.name.c_str(), &info, 0) == 0 &&
                    S_ISREG(info.st_mode))
                    bytes += info.st_size;
            }
            if (!ending())
                shared->bytes.store(bytes, std::memory_order_relaxed);
        } catch (const std::exception&) {
            // The run itself reports what is wrong with the list.
        }
    }).detach();
}
