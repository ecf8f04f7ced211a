// Which names count as existing files: files and links to them, never folders.
#include "platform/file_exists.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

// Makes a file, a folder and three symbolic links in a scratch folder, moves the current folder
// there so that the table's relative names resolve, and checks what FileExists says of each name.
TEST(FileExists, FilesCountFoldersAndMissingNamesDoNot) {
    const TScratchFolder scratch;
    const fs::path& folder = scratch.Path();
    fs::create_directories(folder / "sub");
    scratch.Write("file.bin", "x");
    fs::create_symlink(folder / "file.bin", folder / "link-to-file");
    fs::create_symlink(folder / "sub", folder / "link-to-folder");
    fs::create_symlink(folder / "gone", folder / "dangling");
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    // The last name is 13 bytes with a NUL after the first 8; cut there it would be file.bin,
    // which exists.
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {(folder / "file.bin").string(), true},
        {"file.bin", true}, // relative to the current folder
        {"sub/../file.bin", true},
        {"link-to-file", true},
        {(folder / "sub").string(), false},
        {"sub", false},
        {"link-to-folder", false},
        {"dangling", false},
        {"missing.bin", false},
        {"", false},
        {std::string("file.bin\0junk", 13), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileExists(c.name), c.exists) << c.name;

    // The current folder is shared by the whole process; EXPECT_EQ goes on after a mismatch, so
    // this is still reached.
    fs::current_path(previous);
}
