// What killed saves leave beside their target, and what the next save of that target
// removes: only its own leftovers, never a save still running nor anything else.
#include "platform/atomic_file_write.h"
#include "platform/save_leftovers.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests seed a scratch folder with files beside a target, run one WriteFileAtomically on it,
// and compare the names that are left. prefix_ ties a seeded name to the target sums.md5, and the
// eight characters put after it make it pass for a temporary of that target. So a test says what
// the save may delete by varying one thing at a time: the suffix, the prefix, the kind of file,
// its owner, its size or a lock. The last test looks at the prefix itself and at a target with a
// very long name.
class SaveLeftovers : public TScratchFolderTest {
protected:
    const std::string prefix_ = SaveTemporaryPrefix("sums.md5");
    const std::string bytes_ = "900150983cd24fb0d6963f7d28e17f72 *abc.txt\r\n";
};

} // namespace

// Both seeded names are prefix_ plus eight lower-case letters or digits, and nobody holds a lock
// on them, which is what marks a leftover. The empty list at the end also shows that the new save
// left no temporary of its own.
TEST_F(SaveLeftovers, ASaveRemovesWhatKilledSavesOfItsTargetLeft) {
    Write("sums.md5", "old list\r\n");
    Write(prefix_ + "k1lled00", "half a li");
    Write(prefix_ + "zz9aa0q1", "d41d8cd98f00b204e9800998ecf8427e *");
    WriteFileAtomically((folder_ / "sums.md5").string(), bytes_);
    EXPECT_EQ(ReadFileBytes(folder_ / "sums.md5"), bytes_);
    EXPECT_EQ(scratch_.NamesBesides({"sums.md5"}), std::vector<std::string>());
}

TEST_F(SaveLeftovers, WhatIsNotALeftoverOfThisTargetStays) {
    const std::string other = SaveTemporaryPrefix("other.md5");
    // A flock lock lasts as long as its open file, so the descriptor stays open until the save and
    // the checks are over.
    int running = -1; // a save of the same target still writing, holding its lock
    const struct {
        std::string name;
        // Run just before the save, so a case that needs privileges can drop out without failing
        // the test.
        std::function<bool()> make; // false: this process cannot make it
    } cases[] = {
        {prefix_ + "running0",
         [&] {
             // flock needs no write access for an exclusive lock. It belongs to this one opening
             // of the file, so the save conflicts with it although it runs in the same process.
             running = ::open(Write(prefix_ + "running0", "half").c_str(), O_RDONLY);
             return ::flock(running, LOCK_EX) == 0;
         }},
        // A save that has made its file but not yet locked it.
        {prefix_ + "empty000", [&] { return !Write(prefix_ + "empty000", "").empty(); }},
        {other + "abcdefgh", [&] { return !Write(other + "abcdefgh", "x").empty(); }},
        {".mksumw-abcdefgh", [&] { return !Write(".mksumw-abcdefgh", "x").empty(); }},
        {prefix_ + "abcdefg", [&] { return !Write(prefix_ + "abcdefg", "x").empty(); }},
        {prefix_ + "abcdefghi", [&] { return !Write(prefix_ + "abcdefghi", "x").empty(); }},
        {prefix_ + "ABCDEFGH", [&] { return !Write(prefix_ + "ABCDEFGH", "x").empty(); }},
        {prefix_ + "link0000",
         [&] {
             fs::create_symlink(Write("linked", "x"), folder_ / (prefix_ + "link0000"));
             return true;
         }},
        {prefix_ + "hardlink",
         [&] {
             // The leftover's name is then one of two links to the same file.
             fs::create_hard_link(Write("second name", "x"), folder_ / (prefix_ + "hardlink"));
             return true;
         }},
        {prefix_ + "folder00",
         [&] { return fs::create_directory(folder_ / (prefix_ + "folder00")); }},
        {prefix_ + "fifo0000",
         [&] { return ::mkfifo((folder_ / (prefix_ + "fifo0000")).c_str(), 0600) == 0; }},
        // Another user's, as only root can make it.
        {prefix_ + "theirs00",
         [&] {
             const std::string path = Write(prefix_ + "theirs00", "x");
             return ::chown(path.c_str(), 4321, 4321) == 0;
         }},
    };
    // Starts with the files that are no case themselves: the target and what the two links point
    // to.
    std::vector<std::string> staying = {"sums.md5", "linked", "second name"};
    for (const auto& c : cases)
        if (c.make())
            staying.push_back(c.name);
        else
            fs::remove(folder_ / c.name);
    WriteFileAtomically((folder_ / "sums.md5").string(), bytes_);
    EXPECT_EQ(ReadFileBytes(folder_ / "sums.md5"), bytes_);
    // symlink_status looks at the link itself, so a link counts as present whatever its target is.
    for (const std::string& name : staying)
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder_ / name))) << name;
    EXPECT_EQ(scratch_.NamesBesides(staying), std::vector<std::string>());
    ::close(running);
}

TEST_F(SaveLeftovers, TemporariesOfDifferentTargetsAreNamedApartAndWithinTheNameLimit) {
    EXPECT_NE(SaveTemporaryPrefix("sums.md5"), SaveTemporaryPrefix("sums.md6"));
    EXPECT_EQ(SaveTemporaryPrefix("sums.md5"), SaveTemporaryPrefix("sums.md5"));
    // 255 bytes is the usual limit for one name, so the temporary cannot be the target's name with
    // something added; prefix and eight-character suffix together must still fit.
    const std::string longest(255, 'n');
    WriteFileAtomically((folder_ / longest).string(), bytes_);
    EXPECT_EQ(ReadFileBytes(folder_ / longest), bytes_);
    EXPECT_LE(SaveTemporaryPrefix(longest).size() + 8, 255u);
}
