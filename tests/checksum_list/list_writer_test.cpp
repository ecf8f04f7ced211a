// The bytes of a saved checksum list, and the file they make.
#include "checksum_list/list_writer.h"
#include "checksum_list/written_entry_line.h"
#include "nettle_md5.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ListWriter : public TScratchFolderTest {
protected:
    // The two lines have 43 and 41 characters; with a CR LF each, the saved file comes to 88
    // bytes.
    const std::vector<std::string> exampleLines_ = {
        EntryLine(DigestToHex(NettleDigest("")), "empty.txt"),
        EntryLine(DigestToHex(NettleDigest("abc")), "abc.txt")};
};

} // namespace

TEST(ListFileText, EndsEveryLineWithCrLfAndAddsNothingElse) {
    const std::vector<std::string> lines = {EntryLine(DigestToHex(NettleDigest("")), "empty.txt"),
                                            EntryLine(DigestToHex(NettleDigest("abc")), "abc.txt")};
    const std::string text = ListFileText(lines);
    EXPECT_EQ(text, "d41d8cd98f00b204e9800998ecf8427e *empty.txt\r\n"
                    "900150983cd24fb0d6963f7d28e17f72 *abc.txt\r\n");
    EXPECT_EQ(text.size(), 88u);
    // No lines give no bytes, not a lone line end.
    EXPECT_EQ(ListFileText({}), "");
}

TEST_F(ListWriter, WritesTheExactBytesAndNothingBeside) {
    const fs::path target = folder_ / "sums.md5";
    WriteListFile(target.string(), exampleLines_);
    // Compares the file with ListFileText, whose exact bytes the test above pins down, so the two
    // together fix what is saved.
    EXPECT_EQ(ReadFileBytes(target), ListFileText(exampleLines_));
    EXPECT_EQ(fs::file_size(target), 88u);
    // No second file, such as a temporary one, may remain in the folder.
    EXPECT_EQ(scratch_.NamesBesides({"sums.md5"}), std::vector<std::string>());
}

TEST_F(ListWriter, AnEmptyListGivesAnEmptyFile) {
    // The target starts with 14 bytes, so a size of 0 shows that saving an empty list replaces the
    // old contents instead of leaving the file alone.
    const fs::path target = Write("empty.md5", "old contents\r\n");
    WriteListFile(target.string(), {});
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}
