/*
 * Runs a creation walk on a thread of its own and passes its steps on through a bounded queue.
 * Walk gets each file and Hold waits for room before queuing it; Take empties the queue in one go.
 * One mutex guards the queue, the flags and the results copied from the walk. Each file the walk
 * opened needs one Release after it was taken, or the walk can stall for want of room.
 */
#include "engine/creation_walk_ahead.h"

#include <utility>

TCreationWalkAhead::TCreationWalkAhead(std::vector<std::string> items, bool fullPaths, bool goOn,
                                       std::size_t held)
    : held_(held) {
    thread_ = std::thread([this, walk = TCreationWalk(std::move(items), fullPaths,
                                                      goOn)]() mutable { Walk(std::move(walk)); });
}

TCreationWalkAhead::~TCreationWalkAhead() {
    // Comes before the join, which would otherwise wait forever on a walk that Hold keeps waiting
    // for room.
    Stop();
    thread_.join();
}

void TCreationWalkAhead::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        steps_.clear();
    }
    stepTaken_.notify_all();
    stepHeld_.notify_all();
}

int TCreationWalkAhead::Skipped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return skipped_;
}

std::vector<TPassedOver> TCreationWalkAhead::PassedOver() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return passedOver_;
}

std::string TCreationWalkAhead::FirstFolderName() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return firstFolderName_;
}

bool TCreationWalkAhead::Hold(TStep step, const TCreationWalk& walk) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Known from the moment the walk reaches it, also to a run that stops before the end.
    if (firstFolderName_.empty())
        firstFolderName_ = walk.FirstFolderName();
    const bool opened = step.file.stream != nullptr;
    // With held_ at 4, a fifth step waits while four are queued, and an opened file also waits
    // while four are unreleased, even if the queue is empty. A step without a stream, such as a
    // failure, needs only a place in the queue.
    stepTaken_.wait(lock, [this, opened] {
        return stopping_ || (steps_.size() < held_ && (!opened || openHeld_ < held_));
    });
    if (stopping_)
        return false;
    openHeld_ += opened ? 1 : 0;
    const bool wasEmpty = steps_.empty();
    steps_.push_back(std::move(step));
    lock.unlock();
    // Take waits only on an empty queue and leaves it empty, so only the first step put in has to
    // wake it.
    if (wasEmpty)
        stepHeld_.notify_one();
    return true;
}

void TCreationWalkAhead::Walk(TCreationWalk walk) {
    for (;;) {
        TStep step;
        try {
            std::optional<TCreationWalk::TFile> file = walk.Next();
            if (!file)
                break;
            step.file = std::move(*file);
        } catch (const std::exception&) {
            step.failure = std::current_exception(); // the walk ends there
        }
        const bool failed = step.failure != nullptr;
        if (!Hold(std::move(step), walk) || failed)
            break;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        skipped_ = walk.Skipped();
        passedOver_ = walk.PassedOver();
        firstFolderName_ = walk.FirstFolderName();
    }
    stepHeld_.notify_one();
}

void TCreationWalkAhead::Release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --openHeld_;
    }
    stepTaken_.notify_one();
}

bool TCreationWalkAhead::Take(std::deque<TStep>& out, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    stepHeld_.wait_for(lock, wait, [this] { return !steps_.empty() || ended_ || stopping_; });
    const bool taken = !steps_.empty();
    for (TStep& step : steps_)
        out.push_back(std::move(step));
    steps_.clear();
    // After the walk has ended, the call that takes the last steps still returns true; the next
    // finds nothing and returns false.
    const bool more = !stopping_ && (!ended_ || taken);
    lock.unlock();
    if (taken)
        stepTaken_.notify_one();
    return more;
}
