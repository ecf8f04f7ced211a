// Entry lines and the bytes of a saved MD5 file, and saving that never leaves a
// cut-short file behind.
#include "file_limits.h"

#include "platform/atomic_file_write.h"
#include "platform/errors.h"
#include "platform/memory_stream.h"
#include "tasks/md5_entry_line.h"
#include "tasks/md5_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Hashes the bytes from memory with a progress callback that does nothing, so entry lines can be
// built without files on disk.
TFileDigest DigestOf(const std::string& bytes) {
    TMemoryStream stream(bytes);
    TFileDigest digest{};
    HashStream(
        &stream, [](std::int32_t, std::int64_t, std::int64_t) {}, digest);
    return digest;
}

// A file that cannot be opened gives an empty string too, so a test that expects an empty file has
// to check separately that it exists.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces earlier contents. The temporary stream is closed at the end of the statement, so the
// bytes are in the file before the next step.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder per test, removed afterwards.
class MD5FileWriting : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in this string, which is why it needs
        // writable characters and why folder_ is set afterwards.
        std::string pattern = (fs::temp_directory_path() / "mksumw-writer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // Some tests lock folders inside; each folder gets its owner's rights back before it is
    // listed, so that the whole tree can go, also for a user the locks apply to.
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        // The iterator enters a folder when it advances, after the loop body has given the rights
        // back. symlink_status looks at a link itself, so the targets of links keep their
        // permissions.
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            if (entry.symlink_status().type() == fs::file_type::directory)
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }
    // Names in the folder other than the given ones: left-over temporary files.
    std::vector<std::string> OtherFiles(const std::vector<std::string>& expected) const {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                others.push_back(name);
        }
        return others;
    }

    fs::path folder_;
    const std::vector<std::string> exampleLines_ = {MD5EntryLine(DigestOf(""), "empty.txt"),
                                                    MD5EntryLine(DigestOf("abc"), "abc.txt")};
};

} // namespace

TEST(MD5EntryLine, IsTheDigestTextABlankAnAsteriskAndTheName) {
    EXPECT_EQ(MD5EntryLine(DigestOf("abc"), "abc.txt"),
              "900150983cd24fb0d6963f7d28e17f72 *abc.txt");
    // The name goes in byte for byte: the path stays whole, and \xE9, which is no valid UTF-8
    // here, is neither converted nor escaped.
    EXPECT_EQ(MD5EntryLine(DigestOf(""), "/data/my file \xE9.txt"),
              "d41d8cd98f00b204e9800998ecf8427e */data/my file \xE9.txt");
}

// The slash is the one separator; a path without it is returned whole.
TEST(BareFileName, IsThePartAfterTheLastSlash) {
    const struct {
        const char* path;
        const char* bare;
    } cases[] = {
        {"/data/abc.txt", "abc.txt"},
        {"/data/sub/my file.txt", "my file.txt"},
        // Backslash and colon are ordinary characters of a name here.
        {"/data/C:\\data\\abc.txt", "C:\\data\\abc.txt"},
        {"/data/a:b.txt", "a:b.txt"},
        {"/data/caf\xE9.txt", "caf\xE9.txt"},
        {"abc.txt", "abc.txt"},
        {"/abc.txt", "abc.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BareFileName(c.path), c.bare) << c.path;
}

// An entry is one line, so a name with a line break would be split in two. Tabs, semicolons and
// bytes above 127 are accepted, and so is an empty name.
TEST(FitsInMD5Line, RefusesLineBreaksAndCtrlZ) {
    EXPECT_TRUE(FitsInMD5Line("my file\t\xE9;*.txt"));
    EXPECT_TRUE(FitsInMD5Line(""));
    // The last literal is in two pieces because a hex escape takes in all hex digits that follow:
    // \x1Ab would be read as one number.
    for (const char* name : {"a\rb", "a\nb", "a\r\nb", "ab\n",
                             "a\x1A"
                             "b"})
        EXPECT_FALSE(FitsInMD5Line(name)) << name;
}

TEST(MD5FileText, EndsEveryLineWithCrLfAndAddsNothingElse) {
    const std::vector<std::string> lines = {MD5EntryLine(DigestOf(""), "empty.txt"),
                                            MD5EntryLine(DigestOf("abc"), "abc.txt")};
    const std::string text = MD5FileText(lines);
    EXPECT_EQ(text, "d41d8cd98f00b204e9800998ecf8427e *empty.txt\r\n"
                    "900150983cd24fb0d6963f7d28e17f72 *abc.txt\r\n");
    // A line is 32 digits, a blank, an asterisk, the name and CR LF: 45 bytes for empty.txt and 43
    // for abc.txt.
    EXPECT_EQ(text.size(), 88u);
    EXPECT_EQ(MD5FileText({}), "");
}

TEST_F(MD5FileWriting, WritesTheExactBytesAndNothingBeside) {
    const fs::path target = folder_ / "sums.md5";
    WriteMD5File(target.string(), exampleLines_);
    EXPECT_EQ(ReadBytes(target), MD5FileText(exampleLines_));
    EXPECT_EQ(fs::file_size(target), 88u);
    // A second name here would be a temporary file that was neither renamed nor removed.
    EXPECT_EQ(OtherFiles({"sums.md5"}), std::vector<std::string>());
}

// The target has contents beforehand, so saving an empty list must really replace the file and not
// be skipped.
TEST_F(MD5FileWriting, AnEmptyListGivesAnEmptyFile) {
    const fs::path target = folder_ / "empty.md5";
    WriteBytes(target, "old contents\r\n");
    WriteMD5File(target.string(), {});
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

// The old file has 1000 bytes and the new text 88, so any remainder of the old one would show. The
// permissions must come from the replaced file, not from the defaults for a new one.
TEST_F(MD5FileWriting, ReplacesALongerFileWholeAndKeepsItsPermissions) {
    const fs::path target = folder_ / "sums.md5";
    WriteBytes(target, std::string(1000, 'x'));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteMD5File(target.string(), exampleLines_);
    EXPECT_EQ(ReadBytes(target), MD5FileText(exampleLines_));
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A rename onto link.md5 would put a plain file in the place of the link and leave real.md5 with
// its old text.
TEST_F(MD5FileWriting, WritesThroughASymbolicLink) {
    const fs::path real = folder_ / "real.md5";
    WriteBytes(real, "old");
    fs::create_symlink(real, folder_ / "link.md5");
    WriteMD5File((folder_ / "link.md5").string(), exampleLines_);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.md5"));
    EXPECT_EQ(ReadBytes(real), MD5FileText(exampleLines_));
}

TEST_F(MD5FileWriting, ATargetThatCannotBeCreatedGivesCannotCreateFileAndKeepsTheOldFile) {
    fs::create_directory(folder_ / "locked");
    WriteBytes(folder_ / "readonly.md5", "earlier");
    fs::create_directory(folder_ / "a folder.md5");
    // The two links point at each other, so resolving either of them ends in an error and not in a
    // file.
    fs::create_symlink("loop-b.md5", folder_ / "loop-a.md5");
    fs::create_symlink("loop-a.md5", folder_ / "loop-b.md5");
    fs::permissions(folder_ / "readonly.md5", fs::perms::owner_read);
    fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);

    // Root is not bound by permission bits, and the read-only file and the locked folder would not
    // stop it. The guard comes after the preparations, which need full rights.
    TObeyFilePermissions obey;
    for (const fs::path& target :
         {folder_ / "missing folder" / "sums.md5", folder_ / "a folder.md5",
          folder_ / "readonly.md5", folder_ / "locked" / "new.md5", folder_ / "loop-a.md5"}) {
        try {
            WriteMD5File(target.string(), exampleLines_);
            ADD_FAILURE() << "saved to " << target;
        } catch (const EFCreateError& error) {
            // The message carries the path as the caller gave it, not the name of a temporary file
            // or of a link's target.
            EXPECT_EQ(error.what(), "Cannot create file " + target.string());
        }
    }
    EXPECT_EQ(ReadBytes(folder_ / "readonly.md5"), "earlier");
    EXPECT_FALSE(fs::exists(folder_ / "locked" / "new.md5"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "loop-a.md5"));
}

// A rename puts a new file under the name: other hard links would keep the old list, and a folder
// without write permission takes no temporary file. An unchanged inode number shows that the
// existing file itself was written.
TEST_F(MD5FileWriting, FilesThatARenameWouldChangeAreWrittenInPlace) {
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
        // Writing in place has to shorten the file as well, from 1000 bytes to 88.
        WriteBytes(target, std::string(1000, 'x'));
        c.prepare();
        const auto inode = [](const fs::path& path) {
            struct stat info {};
            ::stat(path.c_str(), &info);
            return info.st_ino;
        };
        const ino_t before = inode(target);
        {
            // Limited to the save, so that the clean-up after it runs with the usual rights.
            TObeyFilePermissions obey;
            WriteMD5File(target.string(), exampleLines_);
        }
        EXPECT_EQ(ReadBytes(target), MD5FileText(exampleLines_));
        EXPECT_EQ(inode(target), before);
        if (c.otherName != nullptr) {
            EXPECT_EQ(ReadBytes(folder_ / c.otherName), MD5FileText(exampleLines_));
            // The target must be back to a single name before the next case, or the hard link
            // alone would be reason enough to write in place.
            fs::remove(folder_ / c.otherName);
        }
        // Gives back the folder's write permission, which TearDown also needs in order to remove
        // files.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(OtherFiles({"sums.md5"}), std::vector<std::string>());
    }
}

// A newly created file belongs to the user who runs the process, so a save by replacement has to
// carry over owner, group and mode. User and group differ here so that swapping them would show.
TEST_F(MD5FileWriting, AReplacedFileKeepsItsOwnerAndGroup) {
    const fs::path target = folder_ / "sums.md5";
    WriteBytes(target, "earlier");
    // Another user's file, as only root can make it.
    if (::chown(target.c_str(), 4321, 4322) != 0)
        GTEST_SKIP() << "this process may not give files away";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    WriteMD5File(target.string(), exampleLines_);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(target), MD5FileText(exampleLines_));
}

// Here the links lead to files that do not exist yet. The save must create the file at the end of
// the links and leave the links themselves in place; a relative target counts from the folder of
// the link.
TEST_F(MD5FileWriting, ADanglingLinkIsWrittenThroughToTheFileItNames) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
        std::string written;                                    // the file that gets the list
    } cases[] = {
        {"absolute", {{"link.md5", (folder_ / "absolute.md5").string()}}, "absolute.md5"},
        {"relative", {{"link.md5", "sub/../relative.md5"}}, "relative.md5"},
        {"a chain", {{"link.md5", "middle.md5"}, {"middle.md5", "end.md5"}}, "end.md5"},
    };
    // Needed by the relative case: the system walks through sub before it goes back up, so the
    // folder has to exist.
    fs::create_directory(folder_ / "sub");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, pointsTo] : c.links)
            fs::create_symlink(pointsTo, folder_ / name);
        WriteMD5File((folder_ / "link.md5").string(), exampleLines_);
        EXPECT_EQ(ReadBytes(folder_ / c.written), MD5FileText(exampleLines_));
        for (const auto& [name, pointsTo] : c.links) {
            EXPECT_TRUE(fs::is_symlink(folder_ / name)) << name;
            // The next case makes link.md5 again, which fails while the name is taken.
            fs::remove(folder_ / name);
        }
    }
}

TEST_F(MD5FileWriting, ALinkPlantedInASharedFolderByAnotherUserIsNotFollowed) {
    // A folder like /tmp: everybody may create names, and only remove their own.
    fs::permissions(folder_, fs::perms::all | fs::perms::sticky_bit);
    const fs::path link = folder_ / "sums.md5";
    fs::create_symlink(folder_ / "victim", link);
    // lchown changes the owner of the link itself; chown would follow it to victim, which does not
    // exist.
    if (::lchown(link.c_str(), 4321, 4321) != 0)
        GTEST_SKIP() << "this process may not give files away";
    try {
        WriteMD5File(link.string(), exampleLines_);
        ADD_FAILURE() << "followed the link";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.what(), "Cannot create file " + link.string());
    }
    // victim did not exist before, so its presence would show that the save went through the link.
    EXPECT_FALSE(fs::exists(folder_ / "victim"));
}

TEST_F(MD5FileWriting, AWriteThatFailsGivesStreamWriteErrorAndKeepsTheEarlierFile) {
    const fs::path target = folder_ / "sums.md5";
    WriteBytes(target, "earlier file\r\n");
    try {
        // The text has 88 bytes, so the write breaks off partway. The limit is declared inside the
        // try block and has ended by the time the handler and the checks below run.
        TFileSizeLimit diskFullAfter(40);
        WriteMD5File(target.string(), exampleLines_);
        ADD_FAILURE() << "the write did not fail";
    } catch (const EWriteError& error) {
        EXPECT_STREQ(error.what(), "Stream write error");
    }
    // The partial text went to a temporary file, so the target still has its earlier contents, and
    // that file is gone after the error.
    EXPECT_EQ(ReadBytes(target), "earlier file\r\n");
    EXPECT_EQ(OtherFiles({"sums.md5"}), std::vector<std::string>());
}
