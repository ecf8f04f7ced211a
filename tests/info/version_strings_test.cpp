// Version strings read by index from the program's own block and from blocks that tests
// hand to the version data layer: missing keys, empty values, other code pages, no block.
#include "info/GetFileVerInfo.h"
#include "platform/executable_path.h"
#include "platform/integer_text.h"
#include "platform/version_data.h"
#include "version_blocks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TStrings = std::vector<std::string>;

// The test strings, at their indexes.
TStrings TestValues() {
    // Relies on kTestVersionStrings listing its pairs in the order of VersionKeys; the keys are
    // dropped, and position alone ties a value to its index.
    TStrings values;
    for (const auto& [key, value] : kTestVersionStrings)
        values.push_back(value);
    return values;
}

class VersionStrings : public ::testing::Test {
protected:
    // A block or Source set by a test lives outside the fixture and would carry over into the next
    // one.
    void TearDown() override { VersionData::Reset(); }

    // ReadVersionStrings appends to its list, so a new list shows what a single read yields; an
    // empty result means nothing was found.
    TStrings ReadAll() {
        TStrings list;
        ReadVersionStrings(kAnyFile, list);
        return list;
    }

    // Without a handed block this path has no version data, so whatever a test reads from it comes
    // from the block it handed over.
    const std::string kAnyFile = "/opt/other/program";
};

// Only what every release must hold: the values change from release to release.
TEST_F(VersionStrings, ProgramBlockHoldsEveryKeyAndAReleaseNumber) {
    TStrings list;
    ReadVersionStrings(ExecutablePath(), list);
    ASSERT_EQ(list.size(), 11u);
    for (std::uint8_t index = 0; index < 11; ++index) {
        // A call that sets nothing leaves this text and so fails the comparison with the list.
        std::string value = "untouched";
        ReadVersionString(ExecutablePath(), index, value);
        EXPECT_EQ(value, list[index]) << VersionKeys[index];
        EXPECT_NE(value, "") << VersionKeys[index];
        EXPECT_NE(value, "(unknown)") << VersionKeys[index];
    }
    // The update check converts this string before it fetches and throws if it is no integer.
    const std::optional<std::int32_t> release = TryTextToInt(list[10]);
    ASSERT_TRUE(release.has_value()) << list[10];
    EXPECT_GT(*release, 0);
}

TEST_F(VersionStrings, TestBlockYieldsElevenStringsAtTheirIndexes) {
    HandVersionBlock(VersionBlockOf(kTestVersionStrings));
    EXPECT_EQ(ReadAll(), TestValues());
    for (std::uint8_t index = 0; index < 11; ++index) {
        std::string value = "untouched";
        ReadVersionString(kAnyFile, index, value);
        // The cast prints a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(value, TestValues()[index]) << "index " << int(index);
    }
}

// Callers pass bare index numbers, so the order of the table is fixed: these lines pin its start,
// its middle and its end.
TEST_F(VersionStrings, KeyTableSpellsTheLicenceKeyWithCapitalM) {
    EXPECT_STREQ(VersionKeys[0], "CompanyName");
    EXPECT_STREQ(VersionKeys[5], "LegalTradeMarks");
    EXPECT_STREQ(VersionKeys[10], "Release");
}

// No block is handed over here. A size of 0 stands for no version data, and the value then stays
// empty.
TEST_F(VersionStrings, OtherFilesHaveNoVersionData) {
    EXPECT_EQ(GetFileVersionInfoSize(kAnyFile), 0u);
    EXPECT_EQ(GetFileVersionInfoSize(""), 0u);
    std::string value;
    ReadVersionString(kAnyFile, 2, value);
    EXPECT_EQ(value, "");
}

TEST_F(VersionStrings, MissingKeyShiftsTheLaterStringsDown) {
    HandVersionBlock(VersionBlockOf(TestVersionStringsExcept({"InternalName"})));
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

// Unlike a missing key, an empty value keeps its place, so the list still has eleven strings.
TEST_F(VersionStrings, EmptyValueReadsUnknown) {
    HandVersionBlock(VersionBlockOf(TestVersionStringsExcept({}, {{"Comments", ""}})));
    const TStrings list = ReadAll();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[9], "(unknown)");
    std::string value;
    ReadVersionString(kAnyFile, 9, value);
    EXPECT_EQ(value, "(unknown)");
}

// There is no fallback to a table under another name, although its strings are complete.
TEST_F(VersionStrings, TableUnderAnotherCodePageYieldsNothing) {
    HandVersionBlock(VersionBlockOf(kTestVersionStrings, "040904B0", 0x04B0));
    EXPECT_TRUE(ReadAll().empty());
    std::string value = "kept";
    ReadVersionString(kAnyFile, 10, value);
    EXPECT_EQ(value, "kept");
}

// An empty block counts as no version data; the list is neither cleared nor extended.
TEST_F(VersionStrings, NoVersionDataLeavesListAndValueAsTheyWere) {
    HandVersionBlock({});
    TStrings list = {"first"};
    ReadVersionStrings(kAnyFile, list);
    EXPECT_EQ(list, TStrings{"first"});
    std::string empty;
    ReadVersionString(kAnyFile, 7, empty);
    EXPECT_EQ(empty, "");
}

// Two strings before and eleven from the block make 13.
TEST_F(VersionStrings, StringsAlreadyInTheListStayInFront) {
    HandVersionBlock(VersionBlockOf(kTestVersionStrings));
    TStrings list = {"one", "two"};
    ReadVersionStrings(kAnyFile, list);
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[0], "one");
    EXPECT_EQ(list[1], "two");
    EXPECT_EQ(TStrings(list.begin() + 2, list.end()), TestValues());
}

// The block changes between two reads of the same path, so a remembered result would show as 5.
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
    // calls is 1 and 2 for the list and 3 and 4 for the single value, which works while a read
    // asks the source twice: once for the size, once for the data. It is a local captured by
    // reference, so Source must not be called after the body; TearDown resets it.
    VersionData::Source = [&calls](const std::string&) {
        TKeyValues strings = kTestVersionStrings;
        if (++calls % 2 == 0)
            strings.emplace_back("Extra", "grown");
        return VersionBlockOf(strings);
    };
    EXPECT_TRUE(ReadAll().empty());
    std::string value = "kept";
    ReadVersionString(kAnyFile, 10, value);
    EXPECT_EQ(value, "kept");
}

// The table ends at index 10, so 11 is the first past it and 255 the largest a uint8_t holds. The
// program's own block is read, so the value is kept because of the index and not for lack of data.
TEST_F(VersionStrings, IndexPastTheTableLeavesTheValue) {
    for (const std::uint8_t index : {11, 200, 255}) {
        std::string value = "kept";
        ReadVersionString(ExecutablePath(), index, value);
        EXPECT_EQ(value, "kept") << "index " << int(index);
    }
}

TEST_F(VersionStrings, ValueEndsAtItsFirstZero) {
    // The length 15 is 8 letters, the zero and 6 more letters; without it the string would already
    // stop at the zero.
    HandVersionBlock(VersionBlockOf({{"ProductName", std::string("Marbleck\0hidden", 15)}}));
    EXPECT_EQ(ReadAll(), TStrings{"Marbleck"});
}

} // namespace
