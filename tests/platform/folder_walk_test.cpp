// Walking a dropped folder: every regular file beneath it, in the order a byte-wise sort
// of the found paths gives, read lazily; anything but files and folders passed over and
// counted; an unreadable folder reported by name.
#include "file_limits.h"
#include "platform/errors.h"
#include "platform/folder_walk.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The tests build small trees in a scratch folder and draw paths from a TFolderWalk one Next call
// at a time. WalkAll drains a walk into a list, and FoundAndSorted gets the same list from the
// system's find and sort as an independent reference. Paths come back relative to the walked
// folder, an empty result marks the end, and an unreadable folder raises an exception from Next.
class FolderWalkTest : public ::testing::Test {
protected:
    void MakeFile(const std::string& relative) { scratch_.Write(relative, relative); }
    std::vector<std::string> WalkAll(TFolderWalk& walk) {
        std::vector<std::string> files;
        while (std::optional<std::string> file = walk.Next())
            files.push_back(*file);
        return files;
    }
    // What `find tree -type f | LC_ALL=C sort` prints, the leading "tree/" taken off.
    std::vector<std::string> FoundAndSorted(const std::string& tree) {
        const std::string command =
            "cd '" + folder_.string() + "' && find '" + tree + "' -type f | LC_ALL=C sort";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::vector<std::string> lines;
        std::array<char, 4096> buffer{};
        // fgets keeps the line end, which pop_back removes. Paths must therefore hold no newline
        // and stay shorter than the buffer, or one path would become several entries.
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            std::string line = buffer.data();
            line.pop_back();
            // For "tree" this drops 5 characters, the name and its slash: "tree/a-b" becomes
            // "a-b".
            lines.push_back(line.substr(tree.size() + 1));
        }
        ::pclose(pipe);
        return lines;
    }

    TScratchFolder scratch_;
    const fs::path folder_ = scratch_.Path();
};

} // namespace

TEST_F(FolderWalkTest, ListsEveryRegularFileInTheOrderOfASortedFind) {
    // The names around "a" test the order. By bytes, space (0x20) < "-" (0x2D) < "/" (0x2F) < "0"
    // (0x30), so "a b/c", "a-b", "a/z", "a0" is right. Sorting bare entry names would put folder
    // "a" before "a b" and "a-b".
    for (const char* file :
         {"tree/a-b", "tree/a/z", "tree/B", "tree/.hidden", "tree/.config/x", "tree/with space.txt",
          "tree/\xff\xfe.bin", "tree/deep/1/2/3/f", "tree/a b/c", "tree/ab", "tree/a0"})
        MakeFile(file);
    fs::create_directories(folder_ / "tree" / "empty");
    fs::create_symlink("a-b", folder_ / "tree" / "link to file");
    // The link leads back to the folder that holds it, so a walk that followed links would go
    // round in it.
    fs::create_directory_symlink(".", folder_ / "tree" / "deep" / "loop");
    ASSERT_EQ(::mkfifo((folder_ / "tree" / "fifo").c_str(), 0600), 0);
    const fs::path socketPath = folder_ / "tree" / "a" / "sock";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding creates the socket's entry in the tree, and it stays there after the descriptor is
    // closed.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    TFolderWalk walk((folder_ / "tree").string());
    const std::vector<std::string> files = WalkAll(walk);
    ::close(listener);

    const std::vector<std::string> expected = {
        ".config/x",    ".hidden",        "B",           "a b/c", "a-b", "a/z", "a0", "ab",
        "deep/1/2/3/f", "with space.txt", "\xff\xfe.bin"};
    EXPECT_EQ(files, expected);
    // The list written out above guards against the case where find itself fails and returns
    // nothing useful.
    EXPECT_EQ(files, FoundAndSorted("tree"));
    EXPECT_EQ(walk.Skipped(), 4); // the two links, the FIFO and the socket
    // Asking again after the end is allowed and still gives nothing.
    EXPECT_FALSE(walk.Next());
}

TEST_F(FolderWalkTest, EmptyFoldersAndALinkedTopFolder) {
    fs::create_directories(folder_ / "tree" / "empty" / "emptier");
    TFolderWalk empty((folder_ / "tree").string());
    EXPECT_FALSE(empty.Next());
    EXPECT_EQ(empty.Skipped(), 0);

    // The folder named on purpose is walked through its link; links beneath are not.
    MakeFile("tree/f");
    fs::create_directory_symlink("tree", folder_ / "linked");
    // The trailing slash is part of the case: it must neither break the walk nor show up in the
    // paths returned.
    TFolderWalk linked((folder_ / "linked/").string());
    EXPECT_EQ(WalkAll(linked), std::vector<std::string>{"f"});
}

TEST_F(FolderWalkTest, FoldersAreReadOnlyWhenTheWalkReachesThem) {
    MakeFile("tree/a/1");
    fs::create_directories(folder_ / "tree" / "b");
    TFolderWalk walk((folder_ / "tree").string());
    EXPECT_EQ(walk.Next(), "a/1");
    // The walk has already begun and returned a file, so this one can only appear if "b" is read
    // after this moment. A walk that listed the whole tree at the start would miss it.
    MakeFile("tree/b/late");
    EXPECT_EQ(walk.Next(), "b/late");
    EXPECT_FALSE(walk.Next());
}

TEST_F(FolderWalkTest, AFolderThatCannotBeReadEndsTheWalkWithItsName) {
    MakeFile("tree/a");
    MakeFile("tree/locked/x");
    MakeFile("tree/z");
    fs::permissions(folder_ / "tree" / "locked", fs::perms::none);
    // The superuser can read a folder whatever its permission bits say, so under that account the
    // bits alone would not make the walk fail.
    TObeyFilePermissions obey;
    TFolderWalk walk((folder_ / "tree").string());
    // What sorts before the locked folder is still delivered; the error comes only when the walk
    // gets there.
    EXPECT_EQ(walk.Next(), "a");
    try {
        walk.Next();
        ADD_FAILURE() << "the locked folder was read";
    } catch (const EFolderOpenError& error) {
        EXPECT_STREQ(error.what(),
                     ("Cannot open folder " + (folder_ / "tree/locked").string()).c_str());
    }

    // Constructing a walk for a folder that does not exist raises nothing; the first Next does.
    TFolderWalk missing((folder_ / "gone").string());
    EXPECT_THROW(missing.Next(), EFolderOpenError);
}
