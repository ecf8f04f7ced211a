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

TEST_F(AtomicFileWrite, FilesThatARenameWouldChangeAreWrittenInPlace) {
    const fs::path target = folder_ / "sums.md5";
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* otherName; // another name of the same file, or nullptr
    } cases[] = {
        // Every name of a hard-linked file shows the new list.
        {"hard links", [&] { fs::create_hard_link(target, folder_ / "copy.md5"); }, "copy.md5"},
        // A file the user may write in a folder that takes no new file.
        {"folder without write permission",
         [&] {
             fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("sums.md5", std::string(1000, 'x'));
        c.prepare();
        const auto inode = [](const fs::path& path) {
            struct stat info {};
            ::stat(path.c_str(), &info);
            return info.st_ino;
        };
        const ino_t before = inode(target);
        {
            TObeyFilePermissions obey;
            WriteFileAtomically(target.string(), bytes_);
        }
        EXPECT_EQ(ReadFileBytes(target), bytes_);
        EXPECT_EQ(inode(target), before);
        if (c.otherName != nullptr) {
            EXPECT_EQ(ReadFileBytes(folder_ / c.otherName), bytes_);
            fs::remove(folder_ / c.otherName);
        }
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(scratch_.NamesBesides({"sums.md5"}), std::vector<std::string>());
    }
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

TEST_F(AtomicFileWrite, AWriteThatFailsGivesStreamWriteErrorAndKeepsTheEarlierFile) {
    const fs::path target = Write("sums.md5", "earlier file\r\n");
    try {
        TFileSizeLimit diskFullAfter(40);
        WriteFileAtomically(target.string(), bytes_);
        ADD_FAILURE() << "the write did not fail";
    } catch (const EWriteError& error) {
        EXPECT_STREQ(error.what(), "Stream write error");
    }
    EXPECT_EQ(ReadFileBytes(target), "earlier file\r\n");
    EXPECT_EQ(scratch_.NamesBesides({"sums.md5"}), std::vector<std::string>());
}
