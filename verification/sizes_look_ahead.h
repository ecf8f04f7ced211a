#pragma once
// The sum of the sizes of the files a run will read, asked on the run's look ahead (a
// thread of its own) for a time left that goes by bytes, once the read plan is chosen and
// the sum is wanted: a run too short to tell its time left costs no question. Files read
// one after another from a spinning disk are not asked: the questions would make the
// disk seek between their reads.

#include "verification/read_plan.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

class TSizesLookAhead {
public:
    // From the run, once its read plan is chosen.
    void PlanChosen(const TReadPlan& plan);
    // From any thread, once the sum would be shown.
    void Wanted();
    // From the run's end, before the look ahead is joined: no wait goes on, no sum is given.
    void End();
    bool Ended() const { return ended_.load(std::memory_order_relaxed); }

    // On the look ahead: waits for the plan and, unless it says no, for the sum to be
    // wanted; true when the sizes are to be asked.
    bool MayAsk();
    // On the look ahead: counts the size of the regular file at path, opened from folder;
    // anything else (a file that is not there, a FIFO, a folder) counts nothing.
    void Add(int folder, const char* path);
    // On the look ahead, once every file was added: the sum is known.
    void Finish();

    // The sum; -1 until it is known, and when the sizes are not asked.
    std::int64_t Bytes() const { return known_.load(std::memory_order_relaxed); }

private:
    std::mutex mutex_; // for ask_, wanted_ and the end while the look ahead waits
    std::condition_variable changed_;
    std::optional<bool> ask_;
    bool wanted_ = false;
    std::atomic<bool> ended_{false};
    std::int64_t sum_ = 0; // the look ahead's own
    std::atomic<std::int64_t> known_{-1};
};
