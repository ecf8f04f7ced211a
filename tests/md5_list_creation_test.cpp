// The creation loop over picked files and folders, without a window.
#include "tasks/md5_list_creation.h"

#include "platform/errors.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

void NoProgress(std::int32_t, std::int64_t, std::int64_t) {}

// Every file holds known content, so the first digest byte noted for a name also shows whose bytes
// were hashed. Create leaves its record in done_ and end_, which the tests then compare.
class MD5ListCreation : public TScratchFolderTest {
protected:
    void SetUp() override {
        Write("abc.txt", "abc");
        Write("pics/b.jpg", "b");
        Write("pics/2024/a.jpg", "a");
        // The link points to a file that exists, so a skip counted for it comes from its being a
        // link and not from a missing target.
        fs::create_symlink(folder_ / "abc.txt", folder_ / "pics" / "link");
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Runs the loop; each file done is noted as "NAME:first digest byte", the end as
    // "skipped N, first folder NAME".
    void Create(
        const std::vector<std::string>& items, bool fullPaths,
        const std::function<void()>& afterFile = [] {}) {
        // A test calls Create several times on one fixture; without this the names of an earlier
        // run would stay in front of the new ones.
        done_.clear();
        TMD5ListCreation creation(fullPaths, NoProgress, stop_);
        creation.FileDone = [&](const std::vector<std::uint8_t>& digest, std::string_view name) {
            done_.push_back(std::string(name) + ":" + std::to_string(digest[0]));
            // Runs after the file is noted, so a stop requested from here still leaves that file
            // in done_.
            afterFile();
        };
        TStopRequest::TRun run(stop_);
        const auto noteEnd = [&] {
            end_ = "skipped " + std::to_string(creation.Skipped()) + ", first folder " +
                   creation.FirstFolderName();
        };
        try {
            creation.Run(items);
        } catch (...) {
            // The end is noted on a failure too, before the exception goes on to the EXPECT_THROW
            // around the call.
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

TEST_F(MD5ListCreation, FilesAndEveryFileBeneathAFolderInTurn) {
    const std::string top = folder_.string();
    const struct {
        const char* what;
        std::vector<std::string> items;
        bool fullPaths;
        std::vector<std::string> done;
        // With no folder among the items the folder name is empty, so the expected text ends in a
        // blank.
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
    // The request comes once abc.txt is done, so b.jpg must not appear. The same stop_ serves the
    // calls below, which hash abc.txt again: a request must not outlast its run.
    EXPECT_THROW(Create({PathOf("abc.txt"), PathOf("pics/b.jpg")}, false, [&] { stop_.Request(); }),
                 EStopped);
    EXPECT_EQ(done_, std::vector<std::string>{"abc.txt" + kAbc});

    // The missing file stands between two good ones: the one before it stays reported, the one
    // after it is never reached.
    EXPECT_THROW(Create({PathOf("abc.txt"), PathOf("missing.txt"), PathOf("pics/b.jpg")}, false),
                 EFOpenError);
    EXPECT_EQ(done_, std::vector<std::string>{"abc.txt" + kAbc});

    // A name no line can hold fails before its file is opened.
    const std::string unlistable = Write("line\nbreak.txt", "x");
    EXPECT_THROW(Create({PathOf("abc.txt"), unlistable}, false), EUnlistableNameError);
    EXPECT_EQ(done_, std::vector<std::string>{"abc.txt" + kAbc});
}
