// The version data layer: a file's version block, its size and its read, the query of a
// value by its path, and data that counts as none.
#include "info/GetFileVerInfo.h"
#include "platform/version_data.h"
#include "version_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The layer's query, as the version strings use it.
class VersionDataQuery : public ::testing::Test {
protected:
    // The block handed over lives outside the fixture, so it is dropped after each test, even one
    // ended early by a failed ASSERT, and cannot answer in the next.
    void TearDown() override { VersionData::Reset(); }

    // Reads the block of kAnyFile as the version strings do; empty when it has none.
    std::vector<char> ReadBlock() {
        // The size is asked first because the caller provides the buffer. Zero means no version
        // data; the read is then skipped and the empty vector tells the test so.
        const std::uint32_t size = GetFileVersionInfoSize(kAnyFile);
        std::vector<char> block(size, '\0');
        if (size > 0) {
            EXPECT_TRUE(GetFileVersionInfo(kAnyFile, size, block.data()));
        }
        return block;
    }

    // text is set only when the path is found. It is read up to its terminating zero and the
    // length is ignored, so this suits string values; the binary translation list is queried
    // directly instead.
    static bool Query(const std::vector<char>& block, const std::string& path,
                      std::string* text = nullptr) {
        const char* value = nullptr;
        std::uint32_t length = 0;
        const bool found = VerQueryValue(block.data(), path, &value, &length);
        if (found && text != nullptr)
            *text = value;
        return found;
    }
    // The strings the version strings read from kAnyFile.
    std::vector<std::string> ReadAll() {
        std::vector<std::string> list;
        ReadVersionStrings(kAnyFile, list);
        return list;
    }

    // No test creates this file: the block given to HandVersionBlock stands for its version data.
    const std::string kAnyFile = "/opt/other/program";
};

TEST_F(VersionDataQuery, PathElementsMatchWithoutRegardToLetterCase) {
    HandVersionBlock(VersionBlockOf({{"CompanyName", "Marbleck"}}));
    const std::vector<char> block = ReadBlock();
    // The letters' case may differ in any element, and one leading backslash changes nothing.
    for (const char* path :
         {"StringFileInfo\\040904E4\\CompanyName", "stringfileinfo\\040904e4\\COMPANYNAME",
          "\\StringFileInfo\\040904E4\\companyName"}) {
        std::string text;
        EXPECT_TRUE(Query(block, path, &text)) << path;
        EXPECT_EQ(text, "Marbleck") << path;
    }
    // Refused in turn: a mere beginning of a name, a table instead of a value, a path going on
    // below a value, another table's key, and the empty path.
    for (const char* path : {"StringFileInfo\\040904E4\\Company", "StringFileInfo\\040904E4",
                             "StringFileInfo\\040904E4\\CompanyName\\More",
                             "StringFileInfo\\040904B0\\CompanyName", ""})
        EXPECT_FALSE(Query(block, path)) << path;
}

TEST_F(VersionDataQuery, TranslationListHoldsOnePair) {
    HandVersionBlock(ProgramVersionBlock());
    const std::vector<char> block = ReadBlock();
    const char* value = nullptr;
    std::uint32_t length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "VarFileInfo\\Translation", &value, &length));
    // The four bytes are two little-endian words, 0x0409 and 0x04E4, which together spell the
    // table key 040904E4 used in the string paths. Comparing with the length included also proves
    // that the value is exactly four bytes long.
    EXPECT_EQ(std::string(value, length), std::string("\x09\x04\xE4\x04", 4));
}

TEST_F(VersionDataQuery, ZeroedBlockAnswersNothing) {
    HandVersionBlock(VersionBlockOf(kTestVersionStrings));
    // Same size as the real block, so only the contents can make the query fail.
    const std::vector<char> zeroed(GetFileVersionInfoSize(kAnyFile), '\0');
    EXPECT_FALSE(Query(zeroed, "StringFileInfo\\040904E4\\CompanyName"));
}

TEST_F(VersionDataQuery, ReadIntoTooSmallBlockFailsAndLeavesIt) {
    HandVersionBlock(VersionBlockOf(kTestVersionStrings));
    // One byte short is the closest failing size, and the filling of x would show even a partial
    // write.
    std::vector<char> small(GetFileVersionInfoSize(kAnyFile) - 1, 'x');
    EXPECT_FALSE(
        GetFileVersionInfo(kAnyFile, static_cast<std::uint32_t>(small.size()), small.data()));
    EXPECT_EQ(small, std::vector<char>(small.size(), 'x'));
}

TEST_F(VersionDataQuery, MalformedDataCountsAsNone) {
    const std::vector<char> good = VersionBlockOf(kTestVersionStrings);
    // Cutting ten bytes makes the block shorter than it claims, while the next one keeps its
    // length and only loses the final zero.
    std::vector<char> cut(good.begin(), good.end() - 10);
    std::vector<char> unterminated(good.begin(), good.end() - 1);
    unterminated.push_back('x');
    std::vector<char> overlong = good;
    overlong[4 + 2 + 3] = '\x7F'; // first entry's value length runs past the end
    for (const auto& block : {cut, unterminated, overlong, std::vector<char>{'\x05', 0}}) {
        HandVersionBlock(block);
        // Bad data is already refused when the size is asked, so a caller following the usual
        // order never reads or queries it.
        EXPECT_EQ(GetFileVersionInfoSize(kAnyFile), 0u);
        EXPECT_TRUE(ReadAll().empty());
    }
}

} // namespace
