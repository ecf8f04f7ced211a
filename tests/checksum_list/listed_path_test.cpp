// Where a name listed in a checksum list points: relative names resolve against the list's folder.
#include "check_process.h"
#include "checksum_list/listed_path.h"
#include "deep_tree.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The program as the child processes may start it (tests run as root run it as nobody).
const std::string kProgram = ProgramForChildren(MKSUMW_PROGRAM, MKSUMW_WINDOW_MODULE);

using ListedPath = TScratchFolderTest;

} // namespace

// The list's folder is worked out at once: absolute, whatever the current folder later is.
TEST_F(ListedPath, TheListsFolderIsAbsolute) {
    EXPECT_EQ(ListFolderOf((folder_ / "list.md5").string()), folder_.string() + "/");
    EXPECT_EQ(ListFolderOf("/list.md5"), "/");

    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    EXPECT_EQ(ListFolderOf("list.md5"), folder_.string());
    EXPECT_EQ(ListFolderOf("sub/list.md5"), folder_.string() + "/sub/");
    fs::current_path(previous);
}

// The terminal mode opens listed names from the list's folder through a descriptor, as
// md5sum opens them from the current one: a relative name of 4,090 bytes, and a list in a
// current folder whose path is longer than 4,096 bytes, verify alike in both.
TEST_F(ListedPath, LongNamesAndDeepFoldersVerifyInTheTerminalMode) {
    fs::permissions(folder_, fs::perms::all); // the child may run as another user
    const std::string sum = "900150983cd24fb0d6963f7d28e17f72";
    const TDeepTree names(folder_, std::string(250, 'd'));
    const std::string longName = NestedFolders(16, 250, 'd') + "/" + std::string(74, 'f');
    ASSERT_EQ(longName.size(), 4090u);
    WriteDeepFile(folder_, longName, "abc");
    Write("long.md5", sum + "  " + longName + "\n");

    const TDeepTree folders(folder_, std::string(250, 'e'));
    const std::string deep = NestedFolders(17, 250, 'e');
    ASSERT_GT((folder_ / deep).string().size(), 4096u);
    WriteDeepFile(folder_, deep + "/a", "abc");
    WriteDeepFile(folder_, deep + "/deep.md5", sum + "  a\n");

    const std::string& program = kProgram;
    const struct {
        const char* what;
        std::string command; // {} stands for the program
        std::string out;
    } cases[] = {
        {"a long name", "{} -c long.md5", longName + ": OK\n"},
        {"a long name on standard input", "{} -c - < long.md5", longName + ": OK\n"},
        {"a deep current folder", EnteringStepByStep(deep, "{} -c deep.md5"), "a: OK\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string command = c.command.substr(0, c.command.find("{}")) + "\"" + program +
                                    "\"" + c.command.substr(c.command.find("{}") + 2);
        const TProcessResult ours = RunProcess("sh", {"-c", command}, folder_.string());
        EXPECT_EQ(ours.out, c.out);
        EXPECT_EQ(ours.err, "");
        EXPECT_EQ(ours.status, 0);
        std::string md5sum = c.command;
        md5sum.replace(md5sum.find("{}"), 2, "md5sum");
        const TProcessResult theirs = RunProcess("sh", {"-c", md5sum}, folder_.string());
        EXPECT_EQ(theirs.out, c.out);
        EXPECT_EQ(theirs.status, 0);
    }
}
