// The ordered verifier of the terminal mode: entries come back in list order however
// the workers finish them.
#include "engine/ordered_verifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct TNumbered {
    int number = -1;
    int finishedAs = -1;
};

// The first entry's work waits until the next three have finished, so the workers finish
// out of order; the caller still gets every entry in the order added.
TEST(OrderedVerifier, GivesEntriesInOrderWhileWorkersFinishOutOfOrder) {
    for (const unsigned jobs : {1u, 4u}) {
        std::mutex mutex;
        std::condition_variable changed;
        int finished = 0;
        const bool holdFirst = jobs > 1;
        auto work = [&](TNumbered& entry) {
            std::unique_lock<std::mutex> lock(mutex);
            if (holdFirst && entry.number == 0)
                changed.wait(lock, [&] { return finished >= 3; });
            entry.finishedAs = finished++;
            changed.notify_all();
        };
        std::vector<TNumbered> taken;
        {
            TOrderedVerifier<TNumbered> verifier(jobs, jobs == 1 ? 1 : 8, work);
            for (int k = 0; k < 50; ++k) {
                while (verifier.Full()) {
                    taken.push_back(verifier.First());
                    verifier.DropFirst();
                }
                verifier.Add(TNumbered{k, -1}, k % 10 != 9); // every tenth needs no work
            }
            while (!verifier.Empty()) {
                taken.push_back(verifier.First());
                verifier.DropFirst();
            }
        }
        ASSERT_EQ(taken.size(), 50u);
        for (int k = 0; k < 50; ++k) {
            EXPECT_EQ(taken[k].number, k);
            EXPECT_EQ(taken[k].finishedAs < 0, k % 10 == 9) << k;
        }
        EXPECT_EQ(finished, 45);
        if (holdFirst) {
            EXPECT_GE(taken[0].finishedAs, 3);
        }
    }
}

// A worker that holds several entries at once finishes them in any order; the caller
// still gets them in list order. A single job given a worker runs it on a thread of its
// own; with two, while one worker has no entry, a worker that has one leaves the next to it.
TEST(OrderedVerifier, LetsAWorkerHoldManyEntriesAndLeavesWorkToAWorkerWithout) {
    using TShare = TOrderedVerifier<TNumbered>::TShare;
    for (const unsigned jobs : {1u, 2u}) {
        SCOPED_TRACE(jobs);
        std::mutex mutex;
        std::condition_variable changed;
        int claimed = 0;
        std::map<int, std::thread::id> claimedBy;
        auto worker = [&](TShare& share) {
            for (;;) {
                std::vector<std::size_t> held;
                for (std::size_t slot; (slot = share.Claim(held.empty())) != TShare::kNone;) {
                    held.push_back(slot);
                    std::lock_guard<std::mutex> lock(mutex);
                    claimedBy[share.At(slot).number] = std::this_thread::get_id();
                    ++claimed;
                    changed.notify_all();
                }
                if (held.empty())
                    return;
                {
                    // The first two entries are held until both are claimed.
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&] { return claimed >= 2; });
                }
                for (auto slot = held.rbegin(); slot != held.rend(); ++slot) {
                    share.At(*slot).finishedAs = share.At(*slot).number;
                    share.Finish(*slot);
                }
            }
        };
        std::vector<TNumbered> taken;
        {
            TOrderedVerifier<TNumbered> verifier(
                jobs, 16, [](TNumbered&) {}, worker);
            for (int k = 0; k < 40; ++k) {
                while (verifier.Full()) {
                    taken.push_back(verifier.First());
                    verifier.DropFirst();
                }
                verifier.Add(TNumbered{k, -1}, true);
            }
            while (!verifier.Empty()) {
                taken.push_back(verifier.First());
                verifier.DropFirst();
            }
        }
        ASSERT_EQ(taken.size(), 40u);
        for (int k = 0; k < 40; ++k)
            EXPECT_EQ(taken[k].finishedAs, k);
        EXPECT_NE(claimedBy[0], std::this_thread::get_id());
        if (jobs == 2) {
            EXPECT_NE(claimedBy[0], claimedBy[1]);
        }
    }
}

} // namespace
