// Where a name listed in an MD5 file points: relative names resolve against the list's folder.
#include "scratch_folder.h"
#include "tasks/listed_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using ListedPath = TScratchFolderTest;

} // namespace

// Relative names are put behind the list's folder; absolute names pass through unchanged.
TEST_F(ListedPath, RelativeNamesResolveAgainstTheListsFolder) {
    const std::string folder = ListFolderOf((folder_ / "list.md5").string());
    EXPECT_EQ(ResolveListedName(folder, "abc.txt"), (folder_ / "abc.txt").string());
    EXPECT_EQ(ResolveListedName(folder, "sub/abc.txt"), (folder_ / "sub/abc.txt").string());
    EXPECT_EQ(ResolveListedName(folder, "/etc/hostname"), "/etc/hostname");
    // For a list in the root the result has a single slash.
    EXPECT_EQ(ResolveListedName(ListFolderOf("/list.md5"), "a"), "/a");

    // A list given by a relative path counts from the working folder. That folder belongs to the
    // whole process, so it is put back for the tests that follow.
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    EXPECT_EQ(ResolveListedName(ListFolderOf("list.md5"), "a"), (folder_ / "a").string());
    EXPECT_EQ(ResolveListedName(ListFolderOf("sub/list.md5"), "a"), (folder_ / "sub/a").string());
    fs::current_path(previous);
}
