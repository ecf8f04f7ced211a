// The bytes of a saved MD5 file, and the file they make.
#include "checksum_list/md5_file_writer.h"
#include "checksum_list/written_entry_line.h"
#include "nettle_md5.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the text MD5FileText makes of entry lines and the file WriteMD5File makes of the same
// lines. The expected digests come from NettleDigest through MD5EntryLine, and the file tests
// compare the disk with MD5FileText's result, which the plain test has pinned to literal bytes.
class MD5FileWriting : public TScratchFolderTest {
protected:
    const std::vector<std::string> exampleLines_ = {MD5EntryLine(NettleDigest(""), "empty.txt"),
                                                    MD5EntryLine(NettleDigest("abc"), "abc.txt")};
};

} // namespace

TEST(MD5FileText, EndsEveryLineWithCrLfAndAddsNothingElse) {
    const std::vector<std::string> lines = {MD5EntryLine(NettleDigest(""), "empty.txt"),
                                            MD5EntryLine(NettleDigest("abc"), "abc.txt")};
    const std::string text = MD5FileText(lines);
    EXPECT_EQ(text, "d41d8cd98f00b204e9800998ecf8427e *empty.txt\r\n"
                    "900150983cd24fb0d6963f7d28e17f72 *abc.txt\r\n");
    // The first line is 32 + 2 + 9 + 2 = 45 bytes and the second 32 + 2 + 7 + 2 = 43.
    EXPECT_EQ(text.size(), 88u);
    EXPECT_EQ(MD5FileText({}), "");
}

TEST_F(MD5FileWriting, WritesTheExactBytesAndNothingBeside) {
    const fs::path target = folder_ / "sums.md5";
    WriteMD5File(target.string(), exampleLines_);
    EXPECT_EQ(ReadFileBytes(target), MD5FileText(exampleLines_));
    EXPECT_EQ(fs::file_size(target), 88u);
    // Nothing but the target may be left in the folder.
    EXPECT_EQ(scratch_.NamesBesides({"sums.md5"}), std::vector<std::string>());
}

TEST_F(MD5FileWriting, AnEmptyListGivesAnEmptyFile) {
    // The file starts with 14 bytes, so a size of 0 shows that they were replaced.
    const fs::path target = Write("empty.md5", "old contents\r\n");
    WriteMD5File(target.string(), {});
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}
