// The parts of the terminal mode that need no process: the command line, how names are
// shown, the spinning-disk test and the ordered verifier.
#include "check/check_options.h"
#include "check/ordered_verifier.h"
#include "check/shown_name.h"
#include "platform/rotational_disk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// One command line and what parsing it must give. Without a jobs option, jobs stays empty rather
// than holding a number, and error is the exact usage text, empty when the line is accepted.
struct TOptionsCase {
    std::vector<std::string> args;
    TCheckAction action;
    TCheckVerbosity verbosity;
    bool strict;
    bool ignoreMissing;
    std::optional<unsigned> jobs;
    std::vector<std::string> lists;
    std::string error;
};

TEST(CheckOptions, ParsesAsMd5sumUsersWriteThem) {
    using A = TCheckAction;
    using V = TCheckVerbosity;
    // The rows pin down order as well as spelling: of -w and --status the later one wins, so the
    // same two options give Warn in one row and Status in the next. A shortened name is taken when
    // a single option fits; --stric can only be --strict, while --st could be --status or --strict
    // and is refused. After -- the rest are lists, even --quiet.
    const TOptionsCase cases[] = {
        {{"-c"}, A::Check, V::Normal, false, false, {}, {"-"}, ""},
        {{"--check", "a", "--quiet", "b"}, A::Check, V::Quiet, false, false, {}, {"a", "b"}, ""},
        {{"-c", "--status", "-w"}, A::Check, V::Warn, false, false, {}, {"-"}, ""},
        {{"-c", "-w", "--status"}, A::Check, V::Status, false, false, {}, {"-"}, ""},
        {{"-c", "--strict", "--ignore-missing", "-"},
         A::Check,
         V::Normal,
         true,
         true,
         {},
         {"-"},
         ""},
        {{"-c", "--ign", "--stric"}, A::Check, V::Normal, true, true, {}, {"-"}, ""},
        {{"-c", "-j", "3", "l"}, A::Check, V::Normal, false, false, 3u, {"l"}, ""},
        {{"-cwj8", "l"}, A::Check, V::Warn, false, false, 8u, {"l"}, ""},
        {{"-c", "--jobs=2", "--", "-l", "--quiet"},
         A::Check,
         V::Normal,
         false,
         false,
         2u,
         {"-l", "--quiet"},
         ""},
        {{"--help", "--bogus"}, A::Help, V::Normal, false, false, {}, {}, ""},
        {{"--version"}, A::Version, V::Normal, false, false, {}, {}, ""},
        {{"-c", "--st"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "unrecognized option '--st'"},
        {{"-c", "--quiet=1"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "option '--quiet' doesn't allow an argument"},
        {{"-c", "--jobs"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "option '--jobs' requires an argument"},
        {{"-c", "-j"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "option requires an argument -- 'j'"},
        {{"-c", "-j", "0"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "invalid number of jobs: '0' (1 to 1024)"},
        {{"-c", "-j", "2x"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "invalid number of jobs: '2x' (1 to 1024)"},
        {{"-c", "-q"}, A::UsageError, V::Normal, false, false, {}, {}, "invalid option -- 'q'"},
    };
    for (const TOptionsCase& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        const TCheckCommand command = ParseCheckCommandLine(row.args);
        EXPECT_EQ(command.action, row.action);
        EXPECT_EQ(command.usageError, row.error);
        // Help, version and usage errors end the comparison here, so the option columns in their
        // rows are fillers and prove nothing about command.options.
        if (row.action != A::Check)
            continue;
        EXPECT_EQ(command.options.verbosity, row.verbosity);
        EXPECT_EQ(command.options.strict, row.strict);
        EXPECT_EQ(command.options.ignoreMissing, row.ignoreMissing);
        EXPECT_EQ(command.options.jobs, row.jobs);
        EXPECT_EQ(command.options.lists, row.lists);
    }
}

TEST(CheckOptions, OnlyFourFirstArgumentsStartTheMode) {
    for (const char* first : {"--check", "-c", "--help", "--version"})
        EXPECT_TRUE(StartsCheckMode(first)) << first;
    // The first argument has to be one of the four in full. The bundle -cw is refused here
    // although the parser itself reads -cwj8, and so is the shortened --chec.
    for (const char* first : {"list.md5", "-", "--quiet", "-cw", "--chec", ""})
        EXPECT_FALSE(StartsCheckMode(first)) << first;
}

TEST(ShownName, ResultLinesEscapeBackslashCrAndLf) {
    // A leading backslash marks a name that holds escapes, so a\b is shown as \a\\b. A tab needs
    // no escape and brings no mark.
    const std::pair<std::string, std::string> cases[] = {
        {"plain name.txt", "plain name.txt"}, {"a\\b", "\\a\\\\b"},
        {"line\nfeed", "\\line\\nfeed"},      {"car\rriage", "\\car\\rriage"},
        {"tab\there", "tab\there"},           {"", ""},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(ResultLineName(name), shown) << name;
}

TEST(ShownName, MessagesQuoteWhatAShellWouldNotTakeLiterally) {
    // The quoting depends on what the name holds. An apostrophe alone gets double quotes, but with
    // a $ as well those would let the shell expand it, so the name goes into single quotes with
    // the apostrophe written as '\'' between them. Control bytes go into $'...' pieces, so byte
    // 0x1b is shown as \033 instead of reaching the terminal raw.
    const std::pair<std::string, std::string> cases[] = {
        {"dir/file-1.md5", "dir/file-1.md5"},
        {"sp ace", "'sp ace'"},
        {"it's", "\"it's\""},
        {"it's $HOME", "'it'\\''s $HOME'"},
        {"line\nfeed", "'line'$'\\n''feed'"},
        {"\x1b[31m", "$'\\033''[31m'"},
        {"", "''"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(MessageName(name), shown) << name;
}

// A sysfs tree in a temporary folder, with the device of the folder itself.
class RotationalDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's tree.
        // root_ is set before the assertion, so TearDown, which gtest calls even when SetUp fails,
        // has the path to remove.
        root_ = fs::temp_directory_path() / ("mksumw-sysfs-" + std::to_string(::getpid()));
        struct stat info {};
        ASSERT_EQ(::stat(fs::temp_directory_path().c_str(), &info), 0);
        device_ = root_ / "dev" / "block" /
                  (std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev)));
    }
    void TearDown() override { fs::remove_all(root_); }
    void Flag(const fs::path& queueOwner, const char* value) {
        fs::create_directories(queueOwner / "queue");
        std::ofstream(queueOwner / "queue" / "rotational") << value;
    }
    // Asks about the same folder whose device SetUp looked up, so the answer follows what Flag has
    // written below root_.
    bool Rotational() { return OnRotationalDisk(fs::temp_directory_path(), root_); }
    fs::path root_;
    fs::path device_;
};

TEST_F(RotationalDisk, ReadsTheDiskOrThePartitionsDisk) {
    EXPECT_FALSE(Rotational()); // no entry
    Flag(device_, "1\n");
    EXPECT_TRUE(Rotational());
    Flag(device_, "0\n");
    EXPECT_FALSE(Rotational());
    // This drops the device's own queue; its folder is then made again, empty, as the .. in the
    // next path can only be resolved through a folder that exists.
    fs::remove_all(device_);
    fs::create_directories(device_);
    Flag(device_ / "..", "1\n"); // a partition: the queue is its disk's
    EXPECT_TRUE(Rotational());
    EXPECT_FALSE(OnRotationalDisk("/no/such/path", root_));
}

struct TNumbered {
    int number = -1;
    // Position in the order of finishing, counted from 0; -1 remains when the work never ran on
    // the entry.
    int finishedAs = -1;
};

// The first entry's work waits until the next three have finished, so the workers finish
// out of order; the caller still gets every entry in the order added.
TEST(OrderedVerifier, GivesEntriesInOrderWhileWorkersFinishOutOfOrder) {
    for (const unsigned jobs : {1u, 4u}) {
        std::mutex mutex;
        std::condition_variable changed;
        int finished = 0;
        // With one job nothing else could raise finished to 3, so holding entry 0 would wait
        // forever.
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
                // Entries 9, 19, 29, 39 and 49 are added as needing no work. They must keep their
                // place in the order and come out with finishedAs still -1, which leaves 45 calls
                // of work.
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
            // Entry 0 waited for three others, which took 0, 1 and 2.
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
                // A worker without entries passes true and treats kNone as the end of all work, so
                // it returns. One that already holds some passes false, and kNone then only means
                // that it should go on with what it has.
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
                    // claimed never goes down, so once two claims are made no later round waits
                    // here. A worker that holds entry 0 cannot finish it and come back for entry 1
                    // before entry 1 has been claimed.
                    changed.wait(lock, [&] { return claimed >= 2; });
                }
                // Finishing backwards makes the newest held entry ready first, so the order of the
                // result has to come from the verifier.
                for (auto slot = held.rbegin(); slot != held.rend(); ++slot) {
                    share.At(*slot).finishedAs = share.At(*slot).number;
                    share.Finish(*slot);
                }
            }
        };
        std::vector<TNumbered> taken;
        {
            // The work function does nothing, so a finishedAs equal to the entry's number can only
            // come from worker.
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
            // The holder of entry 0 is still waiting when entry 1 is claimed, so equal ids would
            // mean that one thread took both.
            EXPECT_NE(claimedBy[0], claimedBy[1]);
        }
    }
}

} // namespace
