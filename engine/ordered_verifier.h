#pragma once
// Runs the work of a list's entries on worker threads while the caller takes the
// results in list order. At most a fixed window of entries is held at once, so memory
// does not grow with the list. Workers sleep when there is nothing to do; the caller
// sleeps until a batch of results at the front is ready, so threads wake rarely. A stop
// ends the work at once: workers look at it between pieces of their files.

#include "digest/hash_stop.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

template <typename Entry> class TOrderedVerifier {
public:
    // What a worker thread sees of the window: it claims entries that need work, as many
    // at once as it likes, and finishes each when its work is done, in any order.
    class TShare {
    public:
        static constexpr std::size_t kNone = SIZE_MAX;
        // The slot of the next entry that needs work. Without one: kNone at once when wait
        // is false; otherwise sleeps until there is one, or returns kNone when the
        // verifier stops. A worker that does not wait has work already: while another
        // worker waits for work (asleep, or not yet come to its first claim), the entry is
        // left to that one, so that two files go to two threads, and this worker claims
        // on once the others have come for theirs. A worker that has just finished its
        // files does not count as waiting: it claims again at once.
        std::size_t Claim(bool wait) { return verifier_.Claim(*this, wait); }
        Entry& At(std::size_t slot) { return verifier_.slots_[slot].entry; }
        void Finish(std::size_t slot) { verifier_.Finish(slot); }
        // Finishes many at once, under one lock.
        void Finish(const std::vector<std::size_t>& done) { verifier_.Finish(done); }
        // Whether the verifier was stopped: the worker then returns, finishing nothing.
        const THashStop& Stop() const { return verifier_.stop_; }

    private:
        friend class TOrderedVerifier;
        explicit TShare(TOrderedVerifier& verifier) : verifier_(verifier) {}
        TOrderedVerifier& verifier_;
        bool started_ = false; // whether it has come to its first claim; under mutex_
    };
    using TWorker = std::function<void(TShare&)>;

    // work runs once for every entry added with needsWork, on a worker thread (or, with
    // jobs == 1 and no worker given, on the caller's thread when the entry is taken).
    // Given a worker, each of the jobs worker threads runs that instead, which must finish
    // every entry it claims: one such thread can work on many entries at once.
    // window >= 1.
    TOrderedVerifier(unsigned jobs, std::size_t window, std::function<void(Entry&)> work,
                     TWorker worker = {})
        : work_(std::move(work)), slots_(window) {
        const bool threadsWanted = jobs > 1 || worker;
        if (!worker)
            worker = [this](TShare& share) {
                for (std::size_t slot; (slot = share.Claim(true)) != TShare::kNone;) {
                    work_(share.At(slot));
                    share.Finish(slot);
                }
            };
        if (threadsWanted) {
            workersNotStarted_ = jobs;
            for (unsigned k = 0; k < jobs; ++k)
                workers_.emplace_back([this, worker] {
                    TShare share(*this);
                    worker(share);
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (!share.started_)
                        --workersNotStarted_;
                    workerCame_.notify_all();
                });
        }
    }

    ~TOrderedVerifier() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        workAvailable_.notify_all();
        workerCame_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    TOrderedVerifier(const TOrderedVerifier&) = delete;
    TOrderedVerifier& operator=(const TOrderedVerifier&) = delete;

    // Ends the work: workers stop at their next look, the entries still held get no result
    // and the caller takes none of them. What was taken before stays as it was.
    // May be called from any thread; work running on the caller's thread sees it at once.
    void Stop() {
        stop_.requested = true;
        {
            std::lock_guard<std::mutex> lock(mutex_); // no sleeper misses the news
        }
        workAvailable_.notify_all();
        frontReady_.notify_all();
        workerCame_.notify_all();
    }
    const THashStop& StopSignal() const { return stop_; }

    bool Full() const { return count_ == slots_.size(); }
    bool Empty() const { return count_ == 0; }

    // Appends an entry; only when !Full().
    void Add(Entry entry, bool needsWork) {
        std::unique_lock<std::mutex> lock(mutex_);
        TSlot& slot = slots_[(first_ + count_) % slots_.size()];
        slot.entry = std::move(entry);
        slot.state = needsWork ? TState::Waiting : TState::Done;
        ++count_;
        AdvanceDonePrefix();
        // Workers are woken once a batch has gathered, or when the caller is about to wait.
        if (idleWorkers_ > 0 && (Full() || ++addedSinceWake_ >= Batch())) {
            addedSinceWake_ = 0;
            lock.unlock();
            workAvailable_.notify_all();
        }
    }

    // Appends the entries at the front of waiting, pairs of an entry and its needsWork, as
    // far as there is room: what Add does for each, under one lock.
    template <typename Queue> void AddFrom(Queue& waiting) {
        std::unique_lock<std::mutex> lock(mutex_);
        std::size_t added = 0;
        for (; !waiting.empty() && !Full(); ++added) {
            auto& [entry, needsWork] = waiting.front();
            TSlot& slot = slots_[(first_ + count_) % slots_.size()];
            slot.entry = std::move(entry);
            slot.state = needsWork ? TState::Waiting : TState::Done;
            ++count_;
            waiting.pop_front();
        }
        AdvanceDonePrefix();
        if (added > 0 && idleWorkers_ > 0 && (Full() || (addedSinceWake_ += added) >= Batch())) {
            addedSinceWake_ = 0;
            lock.unlock();
            workAvailable_.notify_all();
        }
    }
    // How many entries may be added.
    std::size_t Room() const { return slots_.size() - count_; }

    // The first entry, its work done; waits for it. Only when !Empty().
    Entry& First() { return *FirstUnlessStopped(); }

    // The same, or nullptr once the verifier is stopped, also while it waits.
    Entry* FirstUnlessStopped() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (stop_.requested)
            return nullptr;
        if (donePrefix_ > 0)
            return &slots_[first_].entry;
        if (workers_.empty()) {
            TSlot& slot = slots_[first_];
            work_(slot.entry);
            if (stop_.requested)
                return nullptr;
            slot.state = TState::Done;
            AdvanceDonePrefix();
            return &slot.entry;
        }
        // Sleep until a batch of results is ready at the front, or all that are held.
        wantedPrefix_ = std::min(count_, Batch());
        if (idleWorkers_ > 0) {
            addedSinceWake_ = 0;
            workAvailable_.notify_all();
        }
        frontReady_.wait(lock, [this] { return FrontReady() || stop_.requested; });
        wantedPrefix_ = 0;
        if (stop_.requested)
            return nullptr;
        return &slots_[first_].entry;
    }

    // The first entry once its work is done, waiting for it at most limit: for a caller
    // that must not sleep long, like a window. nullptr when it is not done by then, or once
    // the verifier is stopped. Only when !Empty(); the work of a verifier without worker
    // threads runs here, in full.
    Entry* FirstWithin(std::chrono::milliseconds limit) {
        if (workers_.empty())
            return FirstUnlessStopped();
        std::unique_lock<std::mutex> lock(mutex_);
        if (stop_.requested)
            return nullptr;
        if (donePrefix_ == 0) {
            wantedPrefix_ = std::min(count_, Batch());
            if (idleWorkers_ > 0) {
                addedSinceWake_ = 0;
                workAvailable_.notify_all();
            }
            frontReady_.wait_for(lock, limit, [this] { return FrontReady() || stop_.requested; });
            wantedPrefix_ = 0;
        }
        if (stop_.requested || donePrefix_ == 0)
            return nullptr;
        return &slots_[first_].entry;
    }

    // Drops the first entry; only after First() returned it.
    void DropFirst() {
        std::lock_guard<std::mutex> lock(mutex_);
        slots_[first_].entry = Entry();
        DropFirstHeld();
    }

    // Moves the entries at the front whose work is done to the end of out, in list order,
    // at most most of them: what First and DropFirst do for each, under one lock. None once
    // the verifier is stopped.
    template <typename Queue> void TakeDone(Queue& out, std::size_t most) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (; most > 0 && donePrefix_ > 0 && !stop_.requested; --most) {
            out.push_back(std::move(slots_[first_].entry));
            slots_[first_].entry = Entry();
            DropFirstHeld();
        }
    }

    // What FirstWithin and TakeDone do together: every entry at the front whose work is
    // done goes to the end of out, waiting at most limit for the first. False when none is
    // done by then, or once the verifier is stopped.
    template <typename Queue> bool TakeDoneWithin(Queue& out, std::chrono::milliseconds limit) {
        if (FirstWithin(limit) == nullptr)
            return false;
        TakeDone(out, SIZE_MAX);
        return true;
    }

    // For a run that gives the entries done in turn from its queue done: whether the next
    // is at done's front. When done is empty, every entry done at the front goes there at
    // once, waiting at most limit for the first, and refill then puts new entries in the
    // room that made. Stopped once a stop is requested: what was taken ahead is not given.
    enum class TNext { Ready, NoneYet, Stopped };
    template <typename Queue, typename Refill>
    TNext NextDone(Queue& done, std::chrono::milliseconds limit, Refill refill) {
        if (done.empty()) {
            if (Empty() || !TakeDoneWithin(done, limit))
                return TNext::NoneYet;
            refill();
        }
        return done.empty() || stop_.StopRequested() ? TNext::Stopped : TNext::Ready;
    }

private:
    enum class TState { Waiting, Working, Done };

    struct TStopSignal final : THashStop {
        bool StopRequested() const override { return requested.load(std::memory_order_relaxed); }
        std::atomic<bool> requested{false};
    };

    struct TSlot {
        Entry entry;
        TState state = TState::Done;
    };

    std::size_t Batch() const { return std::max<std::size_t>(1, slots_.size() / 2); }

    // Forgets the first slot, which is done; under mutex_.
    void DropFirstHeld() {
        first_ = (first_ + 1) % slots_.size();
        --count_;
        --donePrefix_;
        if (claimed_ > 0)
            --claimed_;
    }

    // Moves donePrefix_ over the entries at the front whose work is done; under mutex_.
    void AdvanceDonePrefix() {
        while (donePrefix_ < count_ &&
               slots_[(first_ + donePrefix_) % slots_.size()].state == TState::Done)
            ++donePrefix_;
    }

    // Finds the next waiting entry at or after claimed_ (entries before it are taken);
    // under mutex_. Returns its offset from first_, or count_ when there is none.
    std::size_t NextWaiting() {
        while (claimed_ < count_ &&
               slots_[(first_ + claimed_) % slots_.size()].state != TState::Waiting)
            ++claimed_;
        return claimed_;
    }

    // Worker threads asleep in Claim or not yet come to it; under mutex_.
    unsigned WorkersWaitingForWork() const { return idleWorkers_ + workersNotStarted_; }

    // Whether the sleeping caller wakes: for its batch, or, once entries are ready at the
    // front, when the workers have nothing left to claim, so that an entry that takes long
    // holds up neither the results before it nor the adding of more work; under mutex_.
    bool FrontReady() {
        return donePrefix_ >= wantedPrefix_ || (donePrefix_ > 0 && NextWaiting() >= count_);
    }

    std::size_t Claim(TShare& share, bool wait) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (stop_.requested)
                return TShare::kNone;
            if (!share.started_) {
                share.started_ = true;
                --workersNotStarted_;
            }
            const std::size_t offset = NextWaiting();
            if (offset < count_ && !wait && WorkersWaitingForWork() > 0 && !stopping_) {
                // Rather than hash its few files alone until the others wake, the worker
                // waits for them, then fills its lanes with what they leave.
                workAvailable_.notify_all();
                ++leavingWork_;
                workerCame_.wait(lock, [this] {
                    return stop_.requested || stopping_ || WorkersWaitingForWork() == 0 ||
                           NextWaiting() >= count_;
                });
                --leavingWork_;
                continue;
            }
            if (offset < count_) {
                const std::size_t slot = (first_ + offset) % slots_.size();
                slots_[slot].state = TState::Working;
                ++claimed_;
                if (leavingWork_ > 0)
                    workerCame_.notify_all();
                return slot; // the slot stays put: the caller drops only done entries
            }
            if (stopping_ || stop_.requested || !wait)
                return TShare::kNone;
            ++idleWorkers_;
            workAvailable_.wait(lock);
            --idleWorkers_;
        }
    }

    void Finish(std::size_t slot) {
        std::lock_guard<std::mutex> lock(mutex_);
        slots_[slot].state = TState::Done;
        FrontMoved();
    }

    void Finish(const std::vector<std::size_t>& done) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t slot : done)
            slots_[slot].state = TState::Done;
        FrontMoved();
    }

    // Under mutex_.
    void FrontMoved() {
        AdvanceDonePrefix();
        if (wantedPrefix_ > 0 && FrontReady())
            frontReady_.notify_one();
    }

    std::function<void(Entry&)> work_;
    std::vector<TSlot> slots_; // a ring: count_ entries from first_
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::size_t donePrefix_ = 0;   // entries at the front whose work is done
    std::size_t claimed_ = 0;      // entries at the front that need no worker any more
    std::size_t wantedPrefix_ = 0; // what the sleeping caller waits for; 0 when awake
    std::size_t addedSinceWake_ = 0;
    unsigned idleWorkers_ = 0;       // worker threads asleep in Claim
    unsigned workersNotStarted_ = 0; // worker threads not yet come to their first claim
    unsigned leavingWork_ = 0;       // workers waiting in Claim for the others to come
    bool stopping_ = false;
    TStopSignal stop_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable frontReady_;
    std::condition_variable workerCame_; // for leavingWork_
    std::vector<std::thread> workers_;
};
