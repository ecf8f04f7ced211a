#include "digest/md5_background.h"

#include "platform/usable_processors.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace {

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// A counter that one thread raises and another waits on.
class TTicketCounter {
public:
    // Waits until the counter reaches target. It spins first, for longer than the
    // longest job takes, so that a stream of chunks never pays for a sleep and a wake-up;
    // then it sleeps, so that an idle worker, or a caller whose worker has lost its
    // processor, does not hold one.
    void WaitFor(std::uint64_t target) {
        const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(250);
        for (unsigned k = 1; value_.load(std::memory_order_acquire) < target; ++k) {
            CpuRelax();
            if (k % 64 == 0 && std::chrono::steady_clock::now() > spinUntil)
                return Sleep(target);
        }
    }

    void Raise(std::uint64_t to) {
        // Sequentially consistent with Sleep: either the sleeper sees the new value or
        // this sees the sleeper.
        value_.store(to, std::memory_order_seq_cst);
        if (sleepers_.load(std::memory_order_seq_cst) > 0)
            value_.notify_all();
    }

    std::uint64_t Value() const { return value_.load(std::memory_order_acquire); }

private:
    void Sleep(std::uint64_t target) {
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        for (std::uint64_t now; (now = value_.load(std::memory_order_seq_cst)) < target;)
            value_.wait(now, std::memory_order_seq_cst);
        sleepers_.fetch_sub(1, std::memory_order_seq_cst);
    }

    std::atomic<std::uint64_t> value_{0};
    std::atomic<int> sleepers_{0};
};

class TWorker {
public:
    TWorker() {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread: every update is compressed in place.
        }
    }

    ~TWorker() {
        if (!thread_.joinable())
            return;
        stopping_.store(true, std::memory_order_relaxed);
        submitted_.Raise(submitted_.Value() + 1);
        thread_.join();
    }

    std::uint64_t Start(std::uint32_t state[4], const std::uint8_t* head, std::size_t headLength,
                        const std::uint8_t* rest, std::size_t count, TMd5Compress compress) {
        if (!thread_.joinable())
            return 0;
        std::lock_guard<std::mutex> lock(submitting_);
        const std::uint64_t ticket = submitted_.Value() + 1;
        if (ticket > kSlots)
            finished_.WaitFor(ticket - kSlots); // the job that used this slot is done
        TJob& job = jobs_[ticket % kSlots];
        std::memcpy(job.blocks, head, headLength);
        std::memcpy(job.blocks + headLength, rest, 64 * count - headLength);
        job.state = state;
        job.count = count;
        job.compress = compress;
        submitted_.Raise(ticket);
        return ticket;
    }

    void Finish(std::uint64_t ticket) { finished_.WaitFor(ticket); }

private:
    static constexpr std::uint64_t kSlots = 2;

    struct TJob {
        alignas(64) std::uint8_t blocks[64 * kMd5BackgroundMaxBlocks];
        std::uint32_t* state = nullptr;
        std::size_t count = 0;
        TMd5Compress compress = nullptr;
    };

    void Run() {
        for (std::uint64_t ticket = 1;; ++ticket) {
            submitted_.WaitFor(ticket);
            if (stopping_.load(std::memory_order_relaxed))
                return;
            const TJob& job = jobs_[ticket % kSlots];
            job.compress(job.state, job.blocks, job.count);
            finished_.Raise(ticket);
        }
    }

    TJob jobs_[kSlots];
    TTicketCounter submitted_;
    TTicketCounter finished_;
    std::atomic<bool> stopping_{false};
    std::mutex submitting_;
    std::thread thread_;
};

// Made at the first large update, so that a program that never hashes much starts no thread.
TWorker& Worker() {
    static TWorker worker;
    return worker;
}

bool BackgroundAllowed() {
    static const bool allowed = UsableProcessors() >= 2;
    return allowed;
}

std::atomic<bool>& BackgroundSetting() {
    static std::atomic<bool> on = [] {
        const char* setting = std::getenv("MKSUMW_MD5_BACKGROUND");
        return BackgroundAllowed() && !(setting != nullptr && std::string_view(setting) == "off");
    }();
    return on;
}

} // namespace

std::uint64_t Md5BackgroundStart(std::uint32_t state[4], const std::uint8_t* head,
                                 std::size_t headLength, const std::uint8_t* rest,
                                 std::size_t count, TMd5Compress compress) {
    if (count < kMd5BackgroundMinBlocks || count > kMd5BackgroundMaxBlocks || !Md5BackgroundOn())
        return 0;
    return Worker().Start(state, head, headLength, rest, count, compress);
}

void Md5BackgroundFinish(std::uint64_t ticket) {
    if (ticket != 0)
        Worker().Finish(ticket);
}

bool Md5BackgroundOn() {
    return BackgroundSetting().load(std::memory_order_relaxed);
}

bool Md5UseBackground(bool on) {
    BackgroundSetting().store(on && BackgroundAllowed(), std::memory_order_relaxed);
    return Md5BackgroundOn();
}
