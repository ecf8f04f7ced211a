#include "engine/listed_sizes.h"

#include "platform/idle_priority.h"

#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <thread>

namespace {

// The files are asked for a batch at a time, each batch followed by a pause fifteen times
// as long as the processor time it took: the questions then take at most a sixteenth of one
// processor. The idle priority alone lets them run in every short gap between the run's own
// threads, where they still slow those down (the processors share their caches, and the files asked
// for are the run's). A run of large files gets its sum within moments; a run of millions of small
// files, whose time left goes as well by entries, gets it late or not before its end.
constexpr int kFilesPerBatch = 256;
constexpr int kPauseFactor = 15;

// The processor time the calling thread has used: a batch's pause follows the work it
// took, not the time it waited for a processor on a busy machine.
std::chrono::nanoseconds ThreadProcessorTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace

TListedSizes::TListedSizes(TWalk walk)
    : walk_(std::move(walk)), shared_(std::make_shared<TShared>()) {}

TListedSizes::~TListedSizes() {
    shared_->ending.store(true, std::memory_order_relaxed);
}

void TListedSizes::PlanChosen(const TReadPlan& plan) {
    planAllows_ = plan.inLanes || plan.jobs > 1;
    StartWhenAllowed();
}

void TListedSizes::Wanted() {
    wanted_ = true;
    StartWhenAllowed();
}

void TListedSizes::StartWhenAllowed() {
    if (started_ || !wanted_ || !planAllows_.value_or(false))
        return;
    started_ = true;
    std::thread([shared = shared_, walk = walk_] {
        if (atLowestPriority.load(std::memory_order_relaxed))
            RunThisThreadWhenIdle();
        const std::function<bool()> ending = [&] {
            return shared->ending.load(std::memory_order_relaxed);
        };
        std::int64_t bytes = 0;
        int inBatch = 0;
        auto batchStart = ThreadProcessorTime();
        const TAsk ask = [&](int folder, const char* path) {
            if (++inBatch == kFilesPerBatch) {
                std::this_thread::sleep_for(kPauseFactor * (ThreadProcessorTime() - batchStart));
                inBatch = 0;
                batchStart = ThreadProcessorTime();
            }
            struct stat info {};
            if (::fstatat(folder, path, &info, 0) == 0 && S_ISREG(info.st_mode))
                bytes += info.st_size;
        };
        try {
            walk(ask, ending);
            if (!ending())
                shared->bytes.store(bytes, std::memory_order_relaxed);
        } catch (const std::exception&) {
            // The run itself reports what is wrong with its files.
        }
    }).detach();
}
