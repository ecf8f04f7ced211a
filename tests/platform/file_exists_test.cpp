// Which names count as existing files (files and links to them, never folders), regular
// files and folders; and the folder part of a name.
#include "platform/file_exists.h"
#include "platform/path_names.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

// Tables of names are run through the three existence checks and through FolderOf. The first test
// fills a scratch folder with files, links and a FIFO and makes it the current folder, so that
// bare names resolve there. The second needs no files, since its names are judged as text.
TEST(FileExists, FilesFoldersAndMissingNamesEachCountAsWhatTheyAre) {
    const TScratchFolder scratch;
    const fs::path& folder = scratch.Path();
    fs::create_directories(folder / "sub");
    scratch.Write("file.bin", "x");
    fs::create_symlink(folder / "file.bin", folder / "link-to-file");
    fs::create_symlink(folder / "sub", folder / "link-to-folder");
    // Nothing named gone is created, so the link itself exists but leads nowhere and counts as
    // missing.
    fs::create_symlink(folder / "gone", folder / "dangling");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The current folder belongs to the whole process, so it is put back at the end; later tests
    // would otherwise start in a scratch folder that may be gone.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    const struct {
        // A std::string keeps the zero byte inside a name. As a C string, "file.bin\0junk" would
        // stop after 8 of its 13 characters and match the real file.
        std::string name;
        bool file, regularFile, folder;
    } cases[] = {
        {(folder / "file.bin").string(), true, true, false},
        {"file.bin", true, true, false}, // relative to the current folder
        {"sub/../file.bin", true, true, false},
        {"link-to-file", true, true, false},
        {"fifo", true, false, false},
        {(folder / "sub").string(), false, false, true},
        {"sub", false, false, true},
        {"sub/", false, false, true},
        {"link-to-folder", false, false, true},
        {"dangling", false, false, false},
        {"missing.bin", false, false, false},
        {"", false, false, false},
        {std::string("file.bin\0junk", 13), false, false, false},
        {std::string("sub\0junk", 8), false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExists(c.name), c.file) << c.name;
        EXPECT_EQ(RegularFileExists(c.name), c.regularFile) << c.name;
        EXPECT_EQ(FolderExists(c.name), c.folder) << c.name;
    }

    fs::current_path(previous);
}

TEST(FileExists, FolderOfANameIsItsPartBeforeTheLastSlash) {
    const struct {
        std::string path, folder;
    } cases[] = {
        {"/home/user/list.md5", "/home/user"},
        {"sub/list.md5", "sub"},
        {"list.md5", "."},
        {"/list.md5", "/"},
        {"/home/user/", "/home/user"},
    };
    // In "/home/user/" the last slash is the final character, so the answer is "/home/user" and
    // not "/home".
    for (const auto& c : cases)
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}
