// The kinds of line of an MD5 file and the columns of an entry, taken as they stand.
#include "checksum_list/column_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Covers the functions that cut a line at fixed columns: 32 bytes of sum, two bytes skipped, the
// rest the name. Nothing is checked or trimmed, so an indented line gives a sum of one blank and
// 31 digits, and the two skipped bytes are then the last digit and a blank.
TEST(ColumnLine, ClassifiesLinesAndTakesTheColumnsUntrimmed) {
    struct TCase {
        std::string line;
        TColumnLineKind kind;
        std::string sum;
        std::string name;
    };
    const std::string sum = "900150983cd24fb0d6963f7d28e17f72";
    const TCase cases[] = {
        {";sums of the data folder", TColumnLineKind::Comment, "", ""},
        {";", TColumnLineKind::Comment, "", ""},
        {"", TColumnLineKind::Blank, "", ""},
        {" \t\x01\x1f ", TColumnLineKind::Blank, "", ""},
        {"900150983CD24FB0D6963F7D28E17F72 *abc.txt", TColumnLineKind::Entry,
         "900150983CD24FB0D6963F7D28E17F72", "abc.txt"},
        {sum + "  abc.txt", TColumnLineKind::Entry, sum, "abc.txt"},
        {sum + " abc.txt", TColumnLineKind::Entry, sum, "bc.txt"},
        {" " + sum + " *abc.txt", TColumnLineKind::Entry, " " + sum.substr(0, 31), "*abc.txt"},
        {"   ;note", TColumnLineKind::Entry, "   ;note", ""},
        {sum + " *abc.txt \t", TColumnLineKind::Entry, sum, "abc.txt \t"},
        {sum + " *", TColumnLineKind::Entry, sum, ""},
        {sum + " *x", TColumnLineKind::Entry, sum, "x"},
        {sum.substr(0, 31), TColumnLineKind::Entry, sum.substr(0, 31), ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ClassifyColumnLine(c.line), c.kind) << c.line;
        // Rows of comments and blank lines leave sum and name empty and are not compared for them.
        if (c.kind != TColumnLineKind::Entry)
            continue;
        EXPECT_EQ(ListedSum(c.line), c.sum) << c.line;
        EXPECT_EQ(ListedName(c.line), c.name) << c.line;
    }
}

} // namespace

TEST(ColumnLine, NameAfterSumStepsOverOneSeparatorOrTwo) {
    // 64 characters, to show that the name is found from the length passed in, not from column 32.
    const std::string sum(64, 'a');
    const struct {
        std::string between;
        std::string name;
    } cases[] = {
        {" *", "abc.iso"},  {"  ", "abc.iso"},  {" ", "abc.iso"},     {"\t", "abc.iso"},
        {"\t*", "abc.iso"}, {"\t ", "abc.iso"}, {" \t", "\tabc.iso"}, {"\t\t", "\tabc.iso"},
        {"x ", "abc.iso"}, // no separator: two characters, as the columns always were
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameAfterSum(sum + c.between + "abc.iso", sum.size()), c.name)
            << "between: " << c.between;
    // A line may end right after the sum or after one separator; the name is then empty. A name of
    // a single letter is not swallowed as a second separator.
    EXPECT_EQ(NameAfterSum(sum + " ", sum.size()), "");
    EXPECT_EQ(NameAfterSum(sum + " a", sum.size()), "a");
    EXPECT_EQ(NameAfterSum(sum, sum.size()), "");
}
