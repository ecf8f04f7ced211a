// The creation loop over picked files and folders, without a window.
#include "tasks/md5_list_creation.h"

#include "deep_tree.h"
#include "file_limits.h"
#include "platform/errors.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void IgnoreProgress(std::int32_t, std::int64_t, std::int64_t) {}

// The fixture runs TMD5ListCreation over a small tree and keeps the result as text: done_ gets one
// string for each file in the order reported, and end_ sums up the run, also when it throws.
// Create leaves out the constructor's fourth argument, so its runs end at the first file that
// fails; the tests of dropped items and deep trees build their own object with that argument true,
// which makes the run collect failures in Unread and go on.
class MD5ListCreation : public TScratchFolderTest {
protected:
    void SetUp() override {
        Write("abc.txt", "abc");
        Write("pics/b.jpg", "b");
        Write("pics/2024/a.jpg", "a");
        // The link lies inside pics, so a run over pics reports one skipped item, while a run over
        // pics/2024 reports none.
        fs::create_symlink(folder_ / "abc.txt", folder_ / "pics" / "link");
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Runs the loop; each file done is noted as "NAME:first digest byte", the end as
    // "skipped N, first folder NAME".
    void Create(
        const std::vector<std::string>& items, bool fullPaths,
        const std::function<void()>& afterFile = [] {}) {
        done_.clear();
        TMD5ListCreation creation(fullPaths, IgnoreProgress, stop_);
        creation.FileDone = [&](const std::vector<std::uint8_t>& digest, std::string_view name) {
            // One digest byte in decimal is enough to tell the contents apart: the MD5 of "abc"
            // starts with hex 90, noted as 144.
            done_.push_back(std::string(name) + ":" + std::to_string(digest[0]));
            afterFile();
        };
        TStopRequest::TRun run(stop_);
        // Both ways out of the run need this text, and it must be taken while creation still
        // exists.
        const auto noteEnd = [&] {
            end_ = "skipped " + std::to_string(creation.Skipped()) + ", first folder " +
                   creation.FirstFolderName();
        };
        try {
            creation.Run(items);
        } catch (...) {
            noteEnd();
            throw;
        }
        noteEnd();
    }

    TStopRequest stop_;
    std::vector<std::string> done_;
    std::string end_;
};

// The first digest bytes of "abc", "a" and "b".
const std::string kAbc = ":144", kA = ":12", kB = ":146";

} // namespace

// A folder that is picked gives its files in byte order of their paths, so pics/2024/a.jpg comes
// before pics/b.jpg, while the picked items themselves keep the order given. The first folder name
// stays empty when only files are picked, which is why some expected ends stop after a space.
TEST_F(MD5ListCreation, FilesAndEveryFileBeneathAFolderInTurn) {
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

TEST_F(MD5ListCreation, StopsAtAStopRequestAndAtTheFirstFileThatFails) {
    EXPECT_THROW(Create({PathOf("abc.txt"), PathOf("pics/b.jpg")}, false, [&] { stop_.Request(); }),
                 EStopped);
    EXPECT_EQ(done_, std::vector<std::string>{"abc.txt" + kAbc});

    // The missing file stands between two good ones, so a done_ that holds only abc.txt shows both
    // that the earlier file was reported and that the later one was not reached.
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
TEST_F(MD5ListCreation, DroppedItemsGoOnPastWhatCannotBeRead) {
    // The numbers run from 101 to 160, all of three digits, so the byte order of the names is also
    // their numeric order, and f110 is reported well before f140 and f150.
    for (int k = 1; k <= 60; ++k)
        Write("tree/f" + std::to_string(100 + k), "abc");
    Write("tree/locked/x", "x");
    fs::create_symlink("nowhere", folder_ / "dangling");
    fs::create_symlink("loop", folder_ / "loop");
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    fs::permissions(folder_ / "tree/f150", fs::perms::none);
    fs::permissions(folder_ / "tree/locked", fs::perms::none);

    TMD5ListCreation creation(false, IgnoreProgress, stop_, true);
    std::vector<std::string> done;
    // Removing f140 while f110 is being reported makes it vanish in the middle of the run. It
    // still has to turn up among the unread items, so a file that was there at the start may not
    // be dropped silently.
    creation.FileDone = [&](const std::vector<std::uint8_t>&, std::string_view name) {
        done.emplace_back(name);
        if (name == "tree/f110")
            fs::remove(folder_ / "tree/f140");
    };
    {
        TStopRequest::TRun run(stop_);
        TObeyFilePermissions obey;
        creation.Run({PathOf("tree"), PathOf("dangling"), PathOf("loop"), PathOf("fifo"),
                      PathOf("abc.txt")});
    }
    // A folder without permissions cannot be emptied by an ordinary user, so they are given back
    // before the scratch folder is cleared. The file f150 needs no such step, since removing a
    // file depends on the rights of its folder.
    fs::permissions(folder_ / "tree/locked", fs::perms::owner_all);

    // 60 files in tree less f140 and f150 leave 58, and abc.txt makes 59.
    EXPECT_EQ(done.size(), 59u);
    EXPECT_EQ(done.back(), "abc.txt");
    // Only the FIFO counts as skipped; what could not be read is kept apart in Unread, in the
    // order in which the run met it.
    EXPECT_EQ(creation.Skipped(), 1);
    std::vector<std::string> unread;
    for (const TMD5ListCreation::TUnread& item : creation.Unread())
        unread.push_back(item.path + ": " + item.reason);
    const std::vector<std::string> expected = {
        PathOf("tree/f140") + ": No such file or directory",
        PathOf("tree/f150") + ": Permission denied",
        PathOf("tree/locked") + ": Permission denied",
        PathOf("dangling") + ": No such file or directory",
        PathOf("loop") + ": Too many levels of symbolic links",
    };
    EXPECT_EQ(unread, expected);
}

// A folder tree deeper than the longest path the system takes is walked and read through
// descriptors, as find walks it: every file, in the order of find | LC_ALL=C sort.
TEST_F(MD5ListCreation, ATreeDeeperThanAPathIsWalkedWhole) {
    const TDeepTree tree(folder_, "tree");
    // 22 names of 250 bytes, 21 slashes and the 5 bytes of "tree/" make 5,526 bytes, past the
    // limit even without the scratch folder in front.
    const std::string deep = "tree/" + NestedFolders(22, 250, 'L');
    ASSERT_GT((folder_ / deep).string().size(), 4096u);
    for (const std::size_t level : {1, 8, 16, 22}) {
        // Cuts the path after the given number of levels: each takes 251 bytes with its slash, and
        // the last slash is left off. Level 1 gives 5 + 251 - 1 = 255 bytes.
        const std::string folder = deep.substr(0, 5 + level * 251 - 1);
        WriteDeepFile(folder_, folder + "/f", "abc");
        // In byte order "-" comes before "L" and "L" before "f", so one file of each folder
        // belongs before everything in its subfolder and the other after it. A walk that lists all
        // files of a folder first would fail the comparison.
        WriteDeepFile(folder_, folder + "/-", "a");
    }
    WriteDeepFile(folder_, "tree/z", "b");

    std::vector<std::string> found;
    // Starting from the scratch folder makes find print names that begin with "tree/", the form
    // the run gives when full paths are off.
    const std::string command =
        "cd '" + folder_.string() + "' && find tree -type f | LC_ALL=C sort";
    FILE* find = ::popen(command.c_str(), "r");
    ASSERT_NE(find, nullptr);
    std::string output;
    char buffer[65536];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, find))
        output.append(buffer, got);
    // The status is that of sort, the last command of the pipe, so a find that failed halfway
    // shows only in the count of 9 below: two files at each of four levels, and tree/z.
    ASSERT_EQ(::pclose(find), 0);
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
         start = end + 1)
        found.push_back(output.substr(start, end - start));
    ASSERT_EQ(found.size(), 9u);

    TMD5ListCreation creation(false, IgnoreProgress, stop_, true);
    std::vector<std::string> listed;
    creation.FileDone = [&](const std::vector<std::uint8_t>& digest, std::string_view name) {
        listed.emplace_back(name);
        // The content is checked by name, so a file opened in the wrong folder under the right
        // name would not go unnoticed if its kind differed.
        EXPECT_EQ(digest[0], name.ends_with("/f") ? 144 : name.ends_with("/-") ? 12 : 146);
    };
    TStopRequest::TRun run(stop_);
    creation.Run({PathOf("tree")});
    EXPECT_EQ(listed, found);
    EXPECT_TRUE(creation.Unread().empty());
}
