// Version strings read by index from the program's own block and from blocks that tests
// hand to the version data layer: missing keys, empty values, other code pages, no block.
#include "info/GetFileVerInfo.h"
#include "platform/executable_path.h"
#include "platform/version_data.h"
#include "version_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using TStrings = std::vector<std::string>;

// The program's own strings, at their indexes.
TStrings ProgramValues() {
    // kProgramStrings is in the order of the key table, so element i is what index i must read.
    TStrings values;
    for (const auto& [key, value] : kProgramStrings)
        values.push_back(value);
    return values;
}

// Tests may replace the global source of version data through HandVersionBlock, and the fixture
// puts it back after each one.
class VersionStrings : public ::testing::Test {
protected:
    // Without this, a block handed over by one test would be seen by the next, which may expect
    // the program's own.
    void TearDown() override { VersionData::Reset(); }

    // Starts from an empty list, since ReadVersionStrings appends to what it is given.
    TStrings ReadAll() {
        TStrings list;
        ReadVersionStrings(kAnyFile, list);
        return list;
    }

    // Some path other than the running program's. No such file is needed: a source set by
    // HandVersionBlock ignores the path.
    const std::string kAnyFile = "/opt/other/program";
};

TEST_F(VersionStrings, ProgramBlockYieldsElevenStringsAtTheirIndexes) {
    TStrings list;
    ReadVersionStrings(ExecutablePath(), list);
    EXPECT_EQ(list, ProgramValues());
    for (std::uint8_t index = 0; index < 11; ++index) {
        // A starting text that no key holds, so a read that changes nothing is noticed.
        std::string value = "untouched";
        ReadVersionString(ExecutablePath(), index, value);
        EXPECT_EQ(value, ProgramValues()[index]) << "index " << int(index);
    }
}

// The table says "LegalTradeMarks" where the block says "LegalTrademarks". Index 5 still finds its
// string because the query ignores letter case.
TEST_F(VersionStrings, KeyTableSpellsTheLicenceKeyWithCapitalM) {
    EXPECT_STREQ(VersionKeys[0], "CompanyName");
    EXPECT_STREQ(VersionKeys[5], "LegalTradeMarks");
    EXPECT_STREQ(VersionKeys[10], "Release");
}

TEST_F(VersionStrings, OtherFilesHaveNoVersionData) {
    EXPECT_EQ(GetFileVersionInfoSize(kAnyFile), 0u);
    EXPECT_EQ(GetFileVersionInfoSize(""), 0u);
    std::string value;
    ReadVersionString(kAnyFile, 2, value);
    EXPECT_EQ(value, "");
}

TEST_F(VersionStrings, MissingKeyShiftsTheLaterStringsDown) {
    HandVersionBlock(VersionBlockOf(ProgramStringsExcept({"InternalName"})));
    const TStrings list = ReadAll();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[3], "Copyright (C) 2026 Marbleck");
    EXPECT_EQ(list[4], "Released under the MIT License.");
    EXPECT_EQ(list[9], "5");

    std::string value = "kept";
    ReadVersionString(kAnyFile, 3, value);
    EXPECT_EQ(value, "kept");
    ReadVersionString(kAnyFile, 10, value);
    EXPECT_EQ(value, "5");
}

// A key with an empty value differs from a missing one: it reads "(unknown)" and keeps its place,
// so the list still has 11 strings.
TEST_F(VersionStrings, EmptyValueReadsUnknown) {
    HandVersionBlock(VersionBlockOf(ProgramStringsExcept({}, {{"Comments", ""}})));
    const TStrings list = ReadAll();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[9], "(unknown)");
    std::string value;
    ReadVersionString(kAnyFile, 9, value);
    EXPECT_EQ(value, "(unknown)");
}

// The block is consistent, with its translation and its table both naming 04B0. Still nothing is
// read, so the readers look under the fixed table 040904E4 and do not follow the translation.
TEST_F(VersionStrings, TableUnderAnotherCodePageYieldsNothing) {
    HandVersionBlock(VersionBlockOf(kProgramStrings, "040904B0", 0x04B0));
    EXPECT_TRUE(ReadAll().empty());
    std::string value = "kept";
    ReadVersionString(kAnyFile, 10, value);
    EXPECT_EQ(value, "kept");
}

TEST_F(VersionStrings, NoVersionDataLeavesListAndValueAsTheyWere) {
    HandVersionBlock({});
    TStrings list = {"first"};
    ReadVersionStrings(kAnyFile, list);
    EXPECT_EQ(list, TStrings{"first"});
    std::string empty;
    ReadVersionString(kAnyFile, 7, empty);
    EXPECT_EQ(empty, "");
}

// Two strings were there and eleven are appended, which makes 13.
TEST_F(VersionStrings, StringsAlreadyInTheListStayInFront) {
    TStrings list = {"one", "two"};
    ReadVersionStrings(ExecutablePath(), list);
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[0], "one");
    EXPECT_EQ(list[1], "two");
    EXPECT_EQ(TStrings(list.begin() + 2, list.end()), ProgramValues());
}

// The block is changed between two reads of the same path, so a result cached by path would show
// up as the old "5".
TEST_F(VersionStrings, EveryCallReadsTheFileAfresh) {
    HandVersionBlock(VersionBlockOf({{"Release", "5"}}));
    std::string value;
    ReadVersionString(kAnyFile, 10, value);
    EXPECT_EQ(value, "5");
    HandVersionBlock(VersionBlockOf({{"Release", "6"}}));
    ReadVersionString(kAnyFile, 10, value);
    EXPECT_EQ(value, "6");
    EXPECT_EQ(ReadAll(), TStrings{"6"});
}

TEST_F(VersionStrings, FailedReadYieldsNothing) {
    // The data grows between the size and the read, so the read no longer fits.
    int calls = 0;
    // Relies on each read asking the source twice: odd calls answer the size, even ones the data
    // with one more string. The lambda refers to the local calls, so it must not be used after the
    // test; TearDown resets it.
    VersionData::Source = [&calls](const std::string&) {
        TKeyValues strings = kProgramStrings;
        if (++calls % 2 == 0)
            strings.emplace_back("Extra", "grown");
        return VersionBlockOf(strings);
    };
    EXPECT_TRUE(ReadAll().empty());
    std::string value = "kept";
    ReadVersionString(kAnyFile, 10, value);
    EXPECT_EQ(value, "kept");
}

TEST_F(VersionStrings, IndexPastTheTableLeavesTheValue) {
    // The table's 11 keys have the indexes 0 to 10, so 11 is the first one past it and 255 the
    // largest the type can hold.
    for (const std::uint8_t index : {11, 200, 255}) {
        std::string value = "kept";
        ReadVersionString(ExecutablePath(), index, value);
        EXPECT_EQ(value, "kept") << "index " << int(index);
    }
}

TEST_F(VersionStrings, ValueEndsAtItsFirstZero) {
    // The length 15 counts 8 letters, the zero and 6 more letters; without it the std::string
    // would already end at the zero and the test would prove nothing.
    HandVersionBlock(VersionBlockOf({{"ProductName", std::string("Marbleck\0hidden", 15)}}));
    EXPECT_EQ(ReadAll(), TStrings{"Marbleck"});
}

// The layer's query, as the version strings use it.
class VersionDataQuery : public VersionStrings {
protected:
    // Reads the block of kAnyFile as the version strings do; empty when it has none.
    std::vector<char> ReadBlock() {
        // The size is asked first and the buffer made to fit; a size of 0 means no data, and the
        // read is skipped.
        const std::uint32_t size = GetFileVersionInfoSize(kAnyFile);
        std::vector<char> block(size, '\0');
        if (size > 0) {
            EXPECT_TRUE(GetFileVersionInfo(kAnyFile, size, block.data()));
        }
        return block;
    }

    // Tells whether the path names a value. The text is taken up to its first zero, and stays as
    // it was when nothing is found.
    static bool Query(const std::vector<char>& block, const std::string& path,
                      std::string* text = nullptr) {
        const char* value = nullptr;
        std::uint32_t length = 0;
        const bool found = VerQueryValue(block.data(), path, &value, &length);
        if (found && text != nullptr)
            *text = value;
        return found;
    }
};

TEST_F(VersionDataQuery, PathElementsMatchWithoutRegardToLetterCase) {
    HandVersionBlock(VersionBlockOf({{"CompanyName", "Marbleck"}}));
    const std::vector<char> block = ReadBlock();
    // The leading backslash is optional, and letter case counts in no element of the path.
    for (const char* path :
         {"StringFileInfo\\040904E4\\CompanyName", "stringfileinfo\\040904e4\\COMPANYNAME",
          "\\StringFileInfo\\040904E4\\companyName"}) {
        std::string text;
        EXPECT_TRUE(Query(block, path, &text)) << path;
        EXPECT_EQ(text, "Marbleck") << path;
    }
    // Elements must match whole: a shortened key, a table without a key, a path that goes on past
    // a key, another table and an empty path all find nothing.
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
    // Two 16-bit numbers, low byte first: language 0x0409 gives 09 04 and code page 0x04E4 gives
    // E4 04. The length is in bytes, 4 for the one pair.
    EXPECT_EQ(std::string(value, length), std::string("\x09\x04\xE4\x04", 4));
}

// A buffer of the right size that was never filled, as after a failed read, must be answered with
// "not found".
TEST_F(VersionDataQuery, ZeroedBlockAnswersNothing) {
    HandVersionBlock(VersionBlockOf(kProgramStrings));
    const std::vector<char> zeroed(GetFileVersionInfoSize(kAnyFile), '\0');
    EXPECT_FALSE(Query(zeroed, "StringFileInfo\\040904E4\\CompanyName"));
}

TEST_F(VersionDataQuery, ReadIntoTooSmallBlockFailsAndLeavesIt) {
    HandVersionBlock(VersionBlockOf(kProgramStrings));
    // One byte too few. The fill of 'x' shows that a refused read writes nothing, not even the
    // part that would fit.
    std::vector<char> small(GetFileVersionInfoSize(kAnyFile) - 1, 'x');
    EXPECT_FALSE(
        GetFileVersionInfo(kAnyFile, static_cast<std::uint32_t>(small.size()), small.data()));
    EXPECT_EQ(small, std::vector<char>(small.size(), 'x'));
}

TEST_F(VersionDataQuery, MalformedDataCountsAsNone) {
    const std::vector<char> good = VersionBlockOf(kProgramStrings);
    std::vector<char> cut(good.begin(), good.end() - 10);
    std::vector<char> unterminated(good.begin(), good.end() - 1);
    // Puts an 'x' in place of the last byte, so the size stays the same and only the ending is
    // wrong.
    unterminated.push_back('x');
    std::vector<char> overlong = good;
    overlong[4 + 2 + 3] = '\x7F'; // first entry's value length runs past the end
    for (const auto& block : {cut, unterminated, overlong, std::vector<char>{'\x05', 0}}) {
        HandVersionBlock(block);
        // Damaged data is already refused when the size is asked, so the readers see a file
        // without version data.
        EXPECT_EQ(GetFileVersionInfoSize(kAnyFile), 0u);
        EXPECT_TRUE(ReadAll().empty());
    }
}

} // namespace
