// The engine that verifies a list's files: results in list order however the hashing
// finishes, failing entries that hold nothing up, a bounded window over a long list, and
// a stop that ends the work at once and leaves exactly the results taken before it.
#include "engine/file_check_engine.h"
#include "nettle_md5.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TNumberedWork {
    int number = -1;
    TFileWork work;
};

// The plans the engine runs by: one file at a time on the caller's thread, lanes on one
// worker, lanes on several, several single-stream workers.
const TReadPlan kPlans[] = {{1, false, 1}, {1, true, 32}, {3, true, 96}, {3, false, 8}};

class FileCheckEngine : public TScratchFolderTest {
protected:
    std::string MakeFile(const std::string& name, std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t k = 0; k < size; ++k)
            bytes[k] = static_cast<char>(k * 7 + size);
        return Write(name, bytes);
    }
};

// A large file first and failing entries among small ones: each result is the
// single-stream check's, in list order, with every plan.
TEST_F(FileCheckEngine, GivesEachFilesCheckInListOrderWhateverFinishesFirst) {
    std::vector<TFileWork> listed;
    const std::string large = MakeFile("large", 6 << 20);
    listed.push_back({large, AT_FDCWD, NettleHex(ReadFileBytes(large)), {}, {}});
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (int k = 0; k < 300; ++k) {
        if (k % 37 == 3) {
            for (const std::string& odd : {fifo, folder_.string(), fifo + ".missing"})
                listed.push_back({odd, AT_FDCWD, std::string(32, '0'), {}, {}});
            continue;
        }
        const std::string path = MakeFile("f" + std::to_string(k), (k * 997) % 70000);
        std::string sum = NettleHex(ReadFileBytes(path));
        if (k % 11 == 5)
            sum[3] = sum[3] == 'a' ? 'b' : 'a';
        const TChecksumAlgorithm algorithm =
            k % 50 == 7 ? TChecksumAlgorithm::SHA256 : TChecksumAlgorithm::MD5;
        if (algorithm != TChecksumAlgorithm::MD5)
            sum = "0";
        listed.push_back({path, AT_FDCWD, sum, algorithm, {}});
    }
    for (const TReadPlan& plan : kPlans) {
        SCOPED_TRACE(plan.jobs * 10 + plan.inLanes);
        std::vector<TNumberedWork> taken;
        {
            TFileCheckEngine<TNumberedWork> engine(plan);
            const auto takeFirst = [&] {
                taken.push_back(*engine.First());
                engine.DropFirst();
            };
            for (std::size_t k = 0; k < listed.size(); ++k) {
                while (engine.Full())
                    takeFirst();
                engine.Add({static_cast<int>(k), listed[k]}, true);
            }
            while (!engine.Empty())
                takeFirst();
        }
        ASSERT_EQ(taken.size(), listed.size());
        for (std::size_t k = 0; k < listed.size(); ++k) {
            const TFileWork& file = listed[k];
            const TEntryCheck expected =
                CheckListedFile(file.path, file.sum, file.algorithm, file.folder);
            EXPECT_EQ(taken[k].number, static_cast<int>(k));
            EXPECT_EQ(taken[k].work.result.outcome, expected.outcome) << file.path;
            EXPECT_EQ(taken[k].work.result.reason, expected.reason) << file.path;
        }
        EXPECT_EQ(taken.front().work.result.outcome, TEntryOutcome::Matched);
    }
}

// The file at the front would take minutes to hash (a sparse file of 1 TiB); the results
// before it are taken, then a stop from another thread wakes the taker, which gets
// nothing more, and the engine ends without finishing the file.
TEST_F(FileCheckEngine, StopEndsTheWorkAndLeavesExactlyTheResultsTakenBefore) {
    const std::string endless = (folder_ / "endless").string();
    {
        const int fd = ::open(endless.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, std::int64_t{1} << 40), 0);
        ::close(fd);
    }
    const std::string small = MakeFile("small", 1000);
    const std::string sum = NettleHex(ReadFileBytes(small));
    for (const TReadPlan& plan : kPlans) {
        SCOPED_TRACE(plan.jobs * 10 + plan.inLanes);
        TFileCheckEngine<TNumberedWork> engine(plan);
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<int> taken;
        bool waiting = false;
        // One thread adds the entries and takes the results, as a list's reader does.
        std::thread reader([&] {
            const auto takeFirst = [&] {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    waiting = taken.size() == 10;
                }
                changed.notify_all();
                TNumberedWork* first = engine.First();
                if (!first)
                    return false;
                std::lock_guard<std::mutex> lock(mutex);
                taken.push_back(first->number);
                engine.DropFirst();
                return true;
            };
            for (int k = 0; k < 20; ++k) {
                while (engine.Full())
                    if (!takeFirst())
                        return;
                engine.Add({k, {k == 10 ? endless : small, AT_FDCWD, sum, {}, {}}}, true);
            }
            while (!engine.Empty())
                if (!takeFirst())
                    return;
        });
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return waiting; });
        }
        engine.Stop();
        reader.join();
        EXPECT_EQ(taken, std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_EQ(engine.First(), nullptr);
    }
}

// An entry that costs an allocation while it is held: how many are alive at once.
std::atomic<int> g_alive{0};
std::atomic<int> g_mostAlive{0};
struct TCountedEntry {
    TCountedEntry() = default;
    explicit TCountedEntry(int number) : number(number) { Born(); }
    TCountedEntry(TCountedEntry&& other) noexcept : number(other.number) { other.number = -1; }
    TCountedEntry& operator=(TCountedEntry&& other) noexcept {
        if (number >= 0)
            --g_alive;
        number = other.number;
        other.number = -1;
        return *this;
    }
    ~TCountedEntry() {
        if (number >= 0)
            --g_alive;
    }
    static void Born() {
        const int alive = ++g_alive;
        int most = g_mostAlive;
        while (alive > most && !g_mostAlive.compare_exchange_weak(most, alive)) {
        }
    }
    int number = -1;
    bool done = false;
};

// A list of 1,000,000 entries never holds more than the window, and every entry comes back
// in order with its work done.
TEST(FileCheckEngineWindow, HoldsNoMoreThanItsWindowOverAMillionEntries) {
    constexpr int kEntries = 1'000'000;
    constexpr std::size_t kWindow = 64;
    g_alive = 0;
    g_mostAlive = 0;
    int next = 0;
    bool inOrder = true;
    {
        TOrderedVerifier<TCountedEntry> verifier(2, kWindow,
                                                 [](TCountedEntry& entry) { entry.done = true; });
        const auto takeFirst = [&] {
            const TCountedEntry& first = verifier.First();
            inOrder = inOrder && first.number == next && first.done;
            ++next;
            verifier.DropFirst();
        };
        for (int k = 0; k < kEntries; ++k) {
            while (verifier.Full())
                takeFirst();
            verifier.Add(TCountedEntry(k), true);
        }
        while (!verifier.Empty())
            takeFirst();
    }
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(next, kEntries);
    // The window's entries and the one being added.
    EXPECT_LE(g_mostAlive, static_cast<int>(kWindow) + 1);
    EXPECT_EQ(g_alive, 0);
}

// Work that looks at the stop between pieces, as the file checks do: once stopped, each
// worker reads at most the piece it was in, whatever is left of its entries.
TEST(FileCheckEngineWindow, StopIsSeenWithinOnePieceByEveryWorker) {
    std::atomic<int> piecesAfterStop{0};
    std::atomic<int> working{0};
    std::mutex mutex;
    std::condition_variable allWorking;
    TOrderedVerifier<TCountedEntry>* running = nullptr;
    {
        TOrderedVerifier<TCountedEntry> verifier(3, 6, [&](TCountedEntry&) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++working;
            }
            allWorking.notify_all();
            // An endless file, read piece by piece.
            for (bool stopped = false; !stopped;) {
                stopped = running->StopSignal().StopRequested();
                if (stopped)
                    ++piecesAfterStop;
            }
        });
        running = &verifier;
        for (int k = 0; k < 6; ++k)
            verifier.Add(TCountedEntry(k), true);
        std::thread taker([&] { EXPECT_EQ(verifier.FirstUnlessStopped(), nullptr); });
        {
            std::unique_lock<std::mutex> lock(mutex);
            allWorking.wait(lock, [&] { return working == 3; });
        }
        verifier.Stop();
        taker.join();
    }
    EXPECT_EQ(working, 3);         // no entry was started after the stop
    EXPECT_EQ(piecesAfterStop, 3); // one look each, then the worker ended
}

} // namespace
