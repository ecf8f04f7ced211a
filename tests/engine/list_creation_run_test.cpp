// The creation of a list over picked files and folders, without a window: the lines in
// the order of the files whatever order the hashing finishes in, what is left out or
// cannot be read, and a stop that leaves exactly the lines taken before it.
#include "engine/list_creation_run.h"

#include "deep_tree.h"
#include "file_limits.h"
#include "nettle_md5.h"
#include "platform/errors.h"
#include "scratch_folder.h"
#include "sizes_asked_at_once.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

extern "C" void __asan_init() __attribute__((weak));

namespace {

// How the files are read: jobs threads, in lanes or not; a disk that spins and files
// not in memory make the default read one file at a time.
class TPlanProbe final : public TReadProbe {
public:
    TPlanProbe(unsigned jobs, bool lanes, bool oneAtATime = false)
        : jobs_(jobs), lanes_(lanes), oneAtATime_(oneAtATime) {}
    bool Rotational(const std::string&) const override { return oneAtATime_; }
    bool NeedsDisk(int, const std::string&) const override { return oneAtATime_; }
    unsigned Processors() const override { return jobs_; }
    bool LanesOff() const override { return !lanes_; }

private:
    unsigned jobs_;
    bool lanes_;
    bool oneAtATime_;
};

std::unique_ptr<TReadProbe> OneAtATime() {
    return std::make_unique<TPlanProbe>(1, false, true);
}

class ListCreationRun : public TScratchFolderTest {
protected:
    void SetUp() override {
        Write("abc.txt", "abc");
        Write("pics/b.jpg", "b");
        Write("pics/2024/a.jpg", "a");
        fs::create_symlink(folder_ / "abc.txt", folder_ / "pics" / "link");
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Runs the creation; each line taken is noted as "NAME:first digest byte", the end
    // as "skipped N, first folder NAME". When stopAfter says so after a line, the run is
    // stopped there and asked for more once.
    void Create(
        const std::vector<std::string>& items, bool fullPaths,
        const std::function<bool(const std::string& name)>& stopAfter = [](const std::string&) {
            return false;
        }) {
        done_.clear();
        TListCreationRun run(items, fullPaths, false, TChecksumAlgorithm::MD5,
                             std::make_unique<TPlanProbe>(3, true));
        bool stopped = false;
        const auto take = [&](const std::vector<std::uint8_t>& digest, std::string_view name,
                              std::int64_t) {
            EXPECT_FALSE(stopped) << "a line after the stop: " << name;
            done_.push_back(std::string(name) + ":" + std::to_string(digest[0]));
            if (stopAfter(std::string(name))) {
                run.Stop();
                stopped = true;
            }
        };
        const auto noteEnd = [&] {
            end_ = "skipped " + std::to_string(run.Skipped()) + ", first folder " +
                   run.FirstFolderName();
        };
        try {
            while (run.Step(take, std::chrono::milliseconds(1000), 4) && !stopped) {
            }
            if (stopped) {
                EXPECT_TRUE(run.Step(take, std::chrono::milliseconds(10), 100));
            }
        } catch (...) {
            noteEnd();
            throw;
        }
        noteEnd();
    }

    std::vector<std::string> done_;
    std::string end_;
};

// The first digest bytes of "abc", "a" and "b".
const std::string kAbc = ":144", kA = ":12", kB = ":146";

} // namespace

TEST_F(ListCreationRun, FilesAndEveryFileBeneathAFolderInTurn) {
    const std::string top = folder_.string();
    const struct {
        const char* what;
        std::vector<std::string> items;
        bool fullPaths;
        std::vector<std::string> done;
        std::string end;
    } cases[] = {
        {"nothing picked", {}, false, {}, "skipped 0, first folder "},
        {"bare names in the order picked",
         {PathOf("pics/b.jpg"), PathOf("abc.txt")},
         false,
         {"b.jpg" + kB, "abc.txt" + kAbc},
         "skipped 0, first folder "},
        {"full paths",
         {PathOf("abc.txt")},
         true,
         {top + "/abc.txt" + kAbc},
         "skipped 0, first folder "},
        {"a folder's files named from the folder that holds it; its link passed over",
         {PathOf("pics"), PathOf("abc.txt")},
         false,
         {"pics/2024/a.jpg" + kA, "pics/b.jpg" + kB, "abc.txt" + kAbc},
         "skipped 1, first folder pics"},
        {"a folder's files by full path",
         {PathOf("pics/2024")},
         true,
         {top + "/pics/2024/a.jpg" + kA},
         "skipped 0, first folder 2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Create(c.items, c.fullPaths);
        EXPECT_EQ(done_, c.done);
        EXPECT_EQ(end_, c.end);
    }
}

TEST_F(ListCreationRun, StopsAtAStopAndAtTheFirstFileThatFails) {
    Create({PathOf("abc.txt"), PathOf("pics/b.jpg")}, false,
           [](const std::string&) { return true; });
    EXPECT_EQ(done_, std::vector<std::string>{"abc.txt" + kAbc});

    EXPECT_THROW(Create({PathOf("abc.txt"), PathOf("missing.txt"), PathOf("pics/b.jpg")}, false),
                 EFOpenError);
    EXPECT_EQ(done_, std::vector<std::string>{"abc.txt" + kAbc});

    // A name no line can hold fails before its file is opened.
    const std::string unlistable = Write("line\nbreak.txt", "x");
    EXPECT_THROW(Create({PathOf("abc.txt"), unlistable}, false), EUnlistableNameError);
    EXPECT_EQ(done_, std::vector<std::string>{"abc.txt" + kAbc});
}

// Dropped items go on past what cannot be read: a file that vanishes during the run, one
// and a folder that may not be read, a link that leads nowhere or loops are noted with
// the system's reason; a FIFO is skipped; every good file is listed.
TEST_F(ListCreationRun, DroppedItemsGoOnPastWhatCannotBeRead) {
    for (int k = 0; k < 1000; ++k)
        Write("tree/f" + std::to_string(1000 + k), "abc");
    Write("tree/locked/x", "x");
    fs::create_symlink("nowhere", folder_ / "dangling");
    fs::create_symlink("loop", folder_ / "loop");
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    fs::permissions(folder_ / "tree/f1050", fs::perms::none);
    fs::permissions(folder_ / "tree/locked", fs::perms::none);

    // The run's threads start obeying the permissions with it.
    std::optional<TObeyFilePermissions> obey(std::in_place);
    // One worker; the file that vanishes lies further on than the entries in flight and
    // those done but not yet given (at most a window of each), so that it is opened after
    // it is gone.
    TListCreationRun creation(
        {PathOf("tree"), PathOf("dangling"), PathOf("loop"), PathOf("fifo"), PathOf("abc.txt")},
        false, true, TChecksumAlgorithm::MD5, OneAtATime());
    std::vector<std::string> done;
    const auto take = [&](const std::vector<std::uint8_t>&, std::string_view name, std::int64_t) {
        done.emplace_back(name);
        if (name == "tree/f1010")
            fs::remove(folder_ / "tree/f1900");
    };
    while (creation.Step(take, std::chrono::milliseconds(1000), 1)) {
    }
    obey.reset();
    fs::permissions(folder_ / "tree/locked", fs::perms::owner_all);

    EXPECT_EQ(done.size(), 999u);
    EXPECT_EQ(done.back(), "abc.txt");
    EXPECT_EQ(creation.Skipped(), 1);
    std::vector<std::string> unread;
    for (const TListCreationRun::TUnread& item : creation.Unread())
        unread.push_back(item.path + ": " + item.reason);
    const std::vector<std::string> expected = {
        PathOf("tree/f1050") + ": Permission denied",
        PathOf("tree/f1900") + ": No such file or directory",
        PathOf("tree/locked") + ": Permission denied",
        PathOf("dangling") + ": No such file or directory",
        PathOf("loop") + ": Too many levels of symbolic links",
    };
    EXPECT_EQ(unread, expected);
}

// A file beneath a folder that cannot be opened is met in its place also when the files
// are opened and hashed ahead on several threads: dropped, it is noted and the run goes
// on; otherwise the run ends there, after the lines before it.
TEST_F(ListCreationRun, AFileBeneathAFolderThatCannotBeOpenedIsMetInItsPlace) {
    for (int k = 0; k < 200; ++k)
        Write("tree/f" + std::to_string(1000 + k), std::string(100 + k, 'x'));
    fs::permissions(folder_ / "tree/f1077", fs::perms::none);
    fs::permissions(folder_ / "tree/f1150", fs::perms::none);
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn ? "dropped" : "picked");
        TListCreationRun creation({PathOf("tree")}, false, goOn, TChecksumAlgorithm::MD5,
                                  std::make_unique<TPlanProbe>(2, true));
        std::vector<std::string> done;
        const auto take = [&](const std::vector<std::uint8_t>&, std::string_view name,
                              std::int64_t) { done.emplace_back(name); };
        TObeyFilePermissions obey;
        if (goOn) {
            while (creation.Step(take, std::chrono::milliseconds(1000), 7)) {
            }
            ASSERT_EQ(done.size(), 198u);
            EXPECT_EQ(done[77], "tree/f1078");
            EXPECT_EQ(done[149], "tree/f1151");
            ASSERT_EQ(creation.Unread().size(), 2u);
            EXPECT_EQ(creation.Unread()[0].path, PathOf("tree/f1077"));
            EXPECT_EQ(creation.Unread()[0].reason, "Permission denied");
            EXPECT_EQ(creation.Unread()[1].path, PathOf("tree/f1150"));
        } else {
            try {
                while (creation.Step(take, std::chrono::milliseconds(1000), 7)) {
                }
                ADD_FAILURE() << "the run went past the file";
            } catch (const EFOpenError& error) {
                EXPECT_EQ(std::string(error.what()), "Cannot open file " + PathOf("tree/f1077"));
            }
            ASSERT_EQ(done.size(), 77u);
            EXPECT_EQ(done.back(), "tree/f1076");
        }
    }
}

// A folder tree deeper than the longest path the system takes is walked and read through
// descriptors, as find walks it: every file, in the order of find | LC_ALL=C sort.
TEST_F(ListCreationRun, ATreeDeeperThanAPathIsWalkedWhole) {
    const TDeepTree tree(folder_, "tree");
    const std::string deep = "tree/" + NestedFolders(22, 250, 'L');
    ASSERT_GT((folder_ / deep).string().size(), 4096u);
    for (const std::size_t level : {1, 8, 16, 22}) {
        const std::string folder = deep.substr(0, 5 + level * 251 - 1);
        WriteDeepFile(folder_, folder + "/f", "abc");
        WriteDeepFile(folder_, folder + "/-", "a");
    }
    WriteDeepFile(folder_, "tree/z", "b");

    std::vector<std::string> found;
    const std::string command =
        "cd '" + folder_.string() + "' && find tree -type f | LC_ALL=C sort";
    FILE* find = ::popen(command.c_str(), "r");
    ASSERT_NE(find, nullptr);
    std::string output;
    char buffer[65536];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, find))
        output.append(buffer, got);
    ASSERT_EQ(::pclose(find), 0);
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
         start = end + 1)
        found.push_back(output.substr(start, end - start));
    ASSERT_EQ(found.size(), 9u);

    TListCreationRun creation({PathOf("tree")}, false, true, TChecksumAlgorithm::MD5,
                              std::make_unique<TPlanProbe>(2, true));
    std::vector<std::string> listed;
    const auto take = [&](const std::vector<std::uint8_t>& digest, std::string_view name,
                          std::int64_t) {
        listed.emplace_back(name);
        EXPECT_EQ(digest[0], name.ends_with("/f") ? 144 : name.ends_with("/-") ? 12 : 146);
    };
    while (creation.Step(take, std::chrono::milliseconds(1000), 8)) {
    }
    EXPECT_EQ(listed, found);
    EXPECT_TRUE(creation.Unread().empty());
}

// Files of very different sizes hashed on several threads, in lanes or not, finish out of
// order: the lines keep the order of the files, each with its digest, its size and the
// count of the files given; the whole run is counted ahead.
TEST_F(ListCreationRun, LinesKeepTheOrderOfTheFilesHoweverTheHashingFinishes) {
    std::vector<std::string> items;
    std::vector<std::string> expected;
    for (int k = 0; k < 120; ++k) {
        // Every tenth file is large, so that those after it are done first.
        const std::string bytes(k % 10 == 0 ? 3 * 1024 * 1024 + k : 100 + k, char('a' + k % 26));
        items.push_back(Write("many/f" + std::to_string(1000 + k), bytes));
        expected.push_back("f" + std::to_string(1000 + k) + " " + NettleHex(bytes) + " " +
                           std::to_string(bytes.size()));
    }
    const struct {
        const char* what;
        unsigned jobs;
        bool lanes;
        bool oneAtATime;
    } plans[] = {{"lanes on three threads", 3, true, false},
                 {"three single-stream threads", 3, false, false},
                 {"one file at a time", 1, false, true}};
    for (const auto& plan : plans) {
        SCOPED_TRACE(plan.what);
        TListCreationRun run(items, false, false, TChecksumAlgorithm::MD5,
                             std::make_unique<TPlanProbe>(plan.jobs, plan.lanes, plan.oneAtATime));
        std::vector<std::string> lines;
        const auto take = [&](const std::vector<std::uint8_t>& digest, std::string_view name,
                              std::int64_t size) {
            lines.push_back(std::string(name) + " " + BytesToHex(digest.data(), digest.size()) +
                            " " + std::to_string(size));
            EXPECT_EQ(run.FilesGiven(), static_cast<std::int64_t>(lines.size()));
        };
        while (run.Step(take, std::chrono::milliseconds(1000), 3)) {
        }
        EXPECT_EQ(lines, expected);
        // The count comes from a walk on a thread of its own, which a busy machine may leave
        // behind the run: it is 0 until that walk is done.
        for (int look = 0; look < 10000 && run.Files() == 0; ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(run.Files(), 120);
    }
}

// Picked files are opened by the walk and held until their lines are given: however many
// entries are in flight, they hold no more descriptors than the plan's window and the
// files the walk holds ahead.
TEST_F(ListCreationRun, PickedFilesHoldFewDescriptors) {
    if (&__asan_init != nullptr)
        GTEST_SKIP() << "the sanitizers need free descriptors of their own";
    std::vector<std::string> items;
    for (int k = 0; k < 3000; ++k)
        items.push_back(Write("many/f" + std::to_string(k), std::to_string(k)));
    const auto open = static_cast<rlim_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit tight = old;
    // The walk's 256 ahead, a window of 64 on two threads, the folder and some spare.
    tight.rlim_cur = open + 360;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::int64_t lines = 0;
    try {
        TListCreationRun run(items, false, false, TChecksumAlgorithm::MD5,
                             std::make_unique<TPlanProbe>(2, true));
        while (run.Step(
            [&](const std::vector<std::uint8_t>&, std::string_view, std::int64_t) { ++lines; },
            std::chrono::milliseconds(1000), 16)) {
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(lines, 3000);
}

// A stop in the middle: exactly the lines taken before it, none after, also of the files
// being hashed at that moment; the run ends at once.
TEST_F(ListCreationRun, AStopInTheMiddleKeepsExactlyTheLinesBeforeIt) {
    std::vector<std::string> items;
    for (int k = 0; k < 400; ++k)
        items.push_back(Write("stop/f" + std::to_string(1000 + k), std::string(5000 + k, 'x')));
    for (const bool lanes : {true, false}) {
        SCOPED_TRACE(lanes ? "lanes" : "single streams");
        TListCreationRun run(items, false, false, TChecksumAlgorithm::MD5,
                             std::make_unique<TPlanProbe>(3, lanes));
        std::vector<std::string> lines;
        bool stopped = false;
        const auto take = [&](const std::vector<std::uint8_t>&, std::string_view name,
                              std::int64_t) {
            EXPECT_FALSE(stopped);
            lines.emplace_back(name);
            if (lines.size() == 137) {
                run.Stop();
                stopped = true;
            }
        };
        while (!stopped && run.Step(take, std::chrono::milliseconds(1000), 10)) {
        }
        EXPECT_TRUE(run.Step(take, std::chrono::milliseconds(10), 100));
        ASSERT_EQ(lines.size(), 137u);
        EXPECT_EQ(lines.back(), "f1136");
    }
}

// The count of the files and, once wanted, the sum of their sizes come from a walk ahead
// of its own; files read one after another from a spinning disk are not asked for their
// sizes. Once every line is given, the bytes done are all of them.
TEST_F(ListCreationRun, CountsTheFilesAndTheirSizesAhead) {
    const TSizesAskedAtOnce sizesAskedAtOnce;
    Write("large.bin", std::string(100000, 'x'));
    const std::int64_t bytes = 1 + 1 + 3 + 100000;
    const struct {
        const char* what;
        bool spinning, wanted;
        std::int64_t bytes;
    } cases[] = {
        {"files in memory", false, true, bytes},
        {"a spinning disk", true, true, -1},
        {"the sum never wanted", false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TListCreationRun run({PathOf("pics"), PathOf("abc.txt"), PathOf("large.bin")}, false, false,
                             TChecksumAlgorithm::MD5,
                             c.spinning ? OneAtATime() : std::make_unique<TPlanProbe>(2, true));
        if (c.wanted)
            run.WantBytes();
        while (run.Step([](const std::vector<std::uint8_t>&, std::string_view, std::int64_t) {},
                        std::chrono::milliseconds(1000), 100)) {
        }
        EXPECT_EQ(run.BytesDone(), bytes);
        // The count and the sizes come from threads of their own, each of which a busy
        // machine may leave behind the run.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             (run.Files() == 0 || (c.bytes >= 0 && run.Bytes() < 0)) &&
             std::chrono::steady_clock::now() < until;)
            std::this_thread::yield();
        EXPECT_EQ(run.Files(), 4); // the link is passed over
        EXPECT_EQ(run.Bytes(), c.bytes);
    }
}
