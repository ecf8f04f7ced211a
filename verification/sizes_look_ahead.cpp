/*
 * Sums file sizes on the look ahead once the plan allows it and the sum is wanted. PlanChosen,
 * Wanted and End change the state under the mutex and wake MayAsk; Add and Finish follow it
 * without a lock, as sum_ belongs to one thread.
 */
#include "verification/sizes_look_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>

void TSizesLookAhead::PlanChosen(const TReadPlan& plan) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ask_ = plan.inLanes || plan.jobs > 1;
    }
    changed_.notify_all();
}

void TSizesLookAhead::Wanted() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (wanted_)
            return;
        wanted_ = true;
    }
    changed_.notify_all();
}

void TSizesLookAhead::End() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so that MayAsk cannot miss it between its test and its sleep.
        ended_ = true;
    }
    changed_.notify_all();
}

bool TSizesLookAhead::MayAsk() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A plan that says no ends the wait without wanted_.
    changed_.wait(lock, [&] { return Ended() || (ask_ && (!*ask_ || wanted_)); });
    return !Ended() && *ask_;
}

void TSizesLookAhead::Add(int folder, const char* path) {
    struct stat info {};
    if (::fstatat(folder, path, &info, 0) == 0 && S_ISREG(info.st_mode))
        sum_ += info.st_size;
}

void TSizesLookAhead::Finish() {
    if (!Ended())
        known_.store(sum_, std::memory_order_relaxed);
}
