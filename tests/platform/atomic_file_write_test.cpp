// Writing a whole file so that a failure never leaves a cut-short file behind: replacing,
// writing in place where a rename would change the file, links, owners and failures.
#include "file_limits.h"
#include "platform/atomic_file_write.h"
#include "platform/errors.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AtomicFileWrite : public TScratchFolderTest {
protected:
    const std::string bytes_ = "d41d8cd98f00b204e9800998ecf8427e *empty.txt\r\n"
                               "900150983cd24fb0d6963f7d28e17f72 *abc.txt\r\n";
};

} // namespace

TEST_F(AtomicFileWrite, ReplacesALongerFileWholeAndKeepsItsPermissions) {
    const fs::path target = Write("sums.md5", std::string(1000, 'x'));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteFileAtomically(target.string(), bytes_);
    EXPECT_EQ(ReadFileBytes(target), bytes_);
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileWrite, WritesThroughASymbolicLink) {
    const fs::path real = Write("real.md5", "old");
    fs::create_symlink(real, folder_ / "link.md5");
    WriteFileAtomically((folder_ / "link.md5").string(), bytes_);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.md5"));
    EXPECT_EQ(ReadFileBytes(real), bytes_);
}

TEST_F(AtomicFileWrite, ATargetThatCannotBeCreatedGivesCannotCreateFileAndKeepsTheOldFile) {
    fs::create_directory(folder_ / "locked");
    Write("readonly.md5", "earlier");
    fs::create_directory(folder_ / "a folder.md5");
    fs::create_symlink("loop-b.md5", folder_ / "loop-a.md5");
    fs::create_symlink("loop-a.md5", folder_ / "loop-b.md5");
    fs::permissions(folder_ / "readonly.md5", fs::perms::owner_read);
    fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);

    TObeyFilePermissions obey;
    for (const fs::path& target :
         {folder_ / "missing folder" / "sums.md5", folder_ / "a folder.md5",
          folder_ / "readonly.md5", folder_ / "locked" / "new.md5", folder_ / "loop-a.md5"}) {
        try {
            WriteFileAtomically(target.string(), bytes_);
            ADD_FAILURE() << "saved to " << target;
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.what(), "Cannot create file " + target.string());
        }
    }
    EXPECT_EQ(ReadFileBytes(folder_ / "readonly.md5"), "earlier");
    EXPECT_FALSE(fs::exists(folder_ / "locked" / "new.md5"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "loop-a.md5"));
}

namespace {

// The reasons a file is written in place: what makes a rename change it, and another name
// of the same file, if there is one.
struct TInPlaceReason {
    const char* what;
    std::function<void(const fs::path& folder)> prepare;
    const char* otherName; // nullptr: none
};

const TInPlaceReason kInPlaceReasons[] = {
    // Every name of a hard-linked file shows the new list.
    {"hard links",
     [](const fs::path& folder) { fs::create_hard_link(folder / "sums.md5", folder / "copy.md5"); },
     "copy.md5"},
    // A file the user may write in a folder that takes no new file.
    {"folder without write permission",
     [](const fs::path& folder) {
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec);
     },
     nullptr},
};

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

// After a save in place for reason: the second name, if the reason made one, holds bytes
// too and goes; the folder takes new files again and holds the list alone.
void ExpectOtherNameAndUndo(const TInPlaceReason& reason, const std::string& bytes,
                            const TScratchFolder& scratch) {
    const fs::path& folder = scratch.Path();
    if (reason.otherName != nullptr) {
        EXPECT_EQ(ReadFileBytes(folder / reason.otherName), bytes);
        fs::remove(folder / reason.otherName);
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(scratch.NamesBesides({"sums.md5"}), std::vector<std::string>());
}

} // namespace

TEST_F(AtomicFileWrite, FilesThatARenameWouldChangeAreWrittenInPlace) {
    const fs::path target = folder_ / "sums.md5";
    // Longer and shorter than the new list: nothing of the old bytes may stay.
    for (const std::string& earlier : {std::string(1000, 'x'), std::string("earlier\r\n")}) {
        for (const TInPlaceReason& reason : kInPlaceReasons) {
            SCOPED_TRACE(std::string(reason.what) + ", " + std::to_string(earlier.size()) +
                         " bytes before");
            Write("sums.md5", earlier);
            ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
            reason.prepare(folder_);
            const struct stat before = StatOf(target);
            {
                TObeyFilePermissions obey;
                WriteFileAtomically(target.string(), bytes_);
            }
            EXPECT_EQ(ReadFileBytes(target), bytes_);
            const struct stat after = StatOf(target);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            ExpectOtherNameAndUndo(reason, bytes_, scratch_);
        }
    }
}

// The disk fills after the first bytes of the new list have gone over the old ones: they
// are put back, under every name of the file, and the message says the file is as it was.
TEST_F(AtomicFileWrite, AnInPlaceWriteThatFailsPutsTheOldBytesBack) {
    const fs::path target = folder_ / "sums.md5";
    const std::string longer = std::string(996, 'y') + "\r\n";
    for (const std::string& earlier : {std::string("earlier file\r\n"), longer}) {
        for (const TInPlaceReason& reason : kInPlaceReasons) {
            SCOPED_TRACE(std::string(reason.what) + ", " + std::to_string(earlier.size()) +
                         " bytes before");
            Write("sums.md5", earlier);
            reason.prepare(folder_);
            try {
                TObeyFilePermissions obey;
                TFileSizeLimit diskFullAfter(40);
                WriteFileAtomically(target.string(), bytes_);
                ADD_FAILURE() << "the write did not fail";
            } catch (const EWriteError& error) {
                EXPECT_STREQ(error.what(), "Stream write error. The file was left as it was.");
            }
            EXPECT_EQ(ReadFileBytes(target), earlier);
            ExpectOtherNameAndUndo(reason, earlier, scratch_);
        }
    }
}

// A real full disk: a small file system with no block left, where the new list needs more
// blocks than the old one holds.
TEST_F(AtomicFileWrite, AnInPlaceWriteOnAFullDiskKeepsTheOldBytesUnderEveryName) {
    const fs::path small = folder_ / "small";
    fs::create_directory(small);
    TSmallFilesystem filesystem(small.string(), 0);
    if (!filesystem.Mounted())
        GTEST_SKIP() << "this process may not mount a small tmpfs (it needs root); "
                        "AnInPlaceWriteThatFailsPutsTheOldBytesBack fills a disk without it";
    const std::string earlier = "earlier list\r\n";
    const fs::path target = scratch_.Write("small/sums.md5", earlier);
    fs::create_hard_link(target, small / "copy.md5");
    {
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    std::string longList;
    while (longList.size() < 3 * 4096)
        longList += bytes_;
    try {
        WriteFileAtomically(target.string(), longList);
        ADD_FAILURE() << "the write did not fail";
    } catch (const EWriteError& error) {
        EXPECT_STREQ(error.what(), "Stream write error. The file was left as it was.");
    }
    EXPECT_EQ(ReadFileBytes(target), earlier);
    EXPECT_EQ(ReadFileBytes(small / "copy.md5"), earlier);
}

TEST_F(AtomicFileWrite, AReplacedFileKeepsItsOwnerAndGroup) {
    const fs::path target = Write("sums.md5", "earlier");
    // Another user's file, as only root can make it.
    if (::chown(target.c_str(), 4321, 4322) != 0)
        GTEST_SKIP() << "this process may not give files away";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    WriteFileAtomically(target.string(), bytes_);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(target), bytes_);
}

TEST_F(AtomicFileWrite, ADanglingLinkIsWrittenThroughToTheFileItNames) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
        std::string written;                                    // the file that gets the list
    } cases[] = {
        {"absolute", {{"link.md5", (folder_ / "absolute.md5").string()}}, "absolute.md5"},
        {"relative", {{"link.md5", "sub/../relative.md5"}}, "relative.md5"},
        {"a chain", {{"link.md5", "middle.md5"}, {"middle.md5", "end.md5"}}, "end.md5"},
    };
    fs::create_directory(folder_ / "sub");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, pointsTo] : c.links)
            fs::create_symlink(pointsTo, folder_ / name);
        WriteFileAtomically((folder_ / "link.md5").string(), bytes_);
        EXPECT_EQ(ReadFileBytes(folder_ / c.written), bytes_);
        for (const auto& [name, pointsTo] : c.links) {
            EXPECT_TRUE(fs::is_symlink(folder_ / name)) << name;
            fs::remove(folder_ / name);
        }
    }
}

TEST_F(AtomicFileWrite, ALinkPlantedInASharedFolderByAnotherUserIsNotFollowed) {
    // A folder like /tmp: everybody may create names, and only remove their own.
    fs::permissions(folder_, fs::perms::all | fs::perms::sticky_bit);
    const fs::path link = folder_ / "sums.md5";
    fs::create_symlink(folder_ / "victim", link);
    if (::lchown(link.c_str(), 4321, 4321) != 0)
        GTEST_SKIP() << "this process may not give files away";
    try {
        WriteFileAtomically(link.string(), bytes_);
        ADD_FAILURE() << "followed the link";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.what(), "Cannot create file " + link.string());
    }
    EXPECT_FALSE(fs::exists(folder_ / "victim"));
}

// A new file that fails is removed; one that was to replace an earlier file leaves it,
// and the message says so.
TEST_F(AtomicFileWrite, AWriteThatFailsGivesStreamWriteErrorAndKeepsTheEarlierFile) {
    const fs::path target = folder_ / "sums.md5";
    const struct {
        const char* earlier; // nullptr: none
        const char* message;
    } cases[] = {
        {"earlier file\r\n", "Stream write error. The file was left as it was."},
        {nullptr, "Stream write error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.earlier != nullptr)
            Write("sums.md5", c.earlier);
        try {
            TFileSizeLimit diskFullAfter(40);
            WriteFileAtomically(target.string(), bytes_);
            ADD_FAILURE() << "the write did not fail";
        } catch (const EWriteError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        if (c.earlier != nullptr) {
            EXPECT_EQ(ReadFileBytes(target), c.earlier);
            EXPECT_EQ(scratch_.NamesBesides({"sums.md5"}), std::vector<std::string>());
            fs::remove(target);
        } else {
            EXPECT_EQ(scratch_.NamesBesides({}), std::vector<std::string>());
        }
    }
}
