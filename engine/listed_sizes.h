#pragma once
// The sum of the sizes of the files a run will read, for a time left that goes by bytes.
// Asked only where it is worth it: once the run's read plan allows it (files read one
// after another from a spinning disk are not asked: the questions would make the disk
// seek between their reads) and the sum is wanted (a run too short to tell its time left
// asks nothing). Asked of the system on a thread of its own at the lowest priority, so
// that it takes only processor time that nothing else wants, and of that at most a
// sixteenth of one processor. Nobody waits for that thread: on a busy machine it may not
// run for a long while, so the end of the run only tells it to stop, and the thread holds
// what it uses itself.

#include "engine/read_plan.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TListedSizes {
public:
    // Counts the size of the regular file at path, opened from folder (a descriptor, or
    // AT_FDCWD); anything else (no such file, a FIFO, a folder) counts nothing.
    using TAsk = std::function<void(int folder, const char* path)>;
    // Asks for each file of the run, on the sizes' thread, and returns early once ending
    // says so; it holds copies of what it reads. What it throws leaves the sum unknown.
    using TWalk = std::function<void(const TAsk& ask, const std::function<bool()>& ending)>;

    explicit TListedSizes(TWalk walk);
    // Tells the thread to stop, without waiting for it.
    ~TListedSizes();
    TListedSizes(const TListedSizes&) = delete;
    TListedSizes& operator=(const TListedSizes&) = delete;

    // From the run's thread: its read plan is chosen; the sum is wanted. The walk starts
    // once both allow it. Throws std::system_error when no thread can be started.
    void PlanChosen(const TReadPlan& plan);
    void Wanted();

    // Whether the sizes' threads run at the lowest priority. Tests that must see a sum
    // while other tests keep every processor busy turn it off.
    static inline std::atomic<bool> atLowestPriority{true};

    // The sum, once every file was asked for; -1 until then, and when it is not asked.
    std::int64_t Bytes() const { return shared_->bytes.load(std::memory_order_relaxed); }

private:
    struct TShared {
        std::atomic<bool> ending{false};
        std::atomic<std::int64_t> bytes{-1};
    };
    void StartWhenAllowed();

    TWalk walk_;
    std::optional<bool> planAllows_;
    bool wanted_ = false;
    bool started_ = false;
    std::shared_ptr<TShared> shared_;
};
