// The kinds of line of an MD5 file and the columns of an entry, taken as they stand.
#include "tasks/md5_file_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a table of sample lines through ClassifyMD5Line and, for lines of kind Entry, through
// ListedSum and ListedName. The two readers cut by position: the sum is the first 32 characters,
// the next two are passed over, and the name is what follows. A line shorter than that gives an
// empty name.
TEST(MD5FileLine, ClassifiesLinesAndTakesTheColumnsUntrimmed) {
    struct TCase {
        std::string line;
        TMD5LineKind kind;
        std::string sum;
        std::string name;
    };
    const std::string sum = "900150983cd24fb0d6963f7d28e17f72";
    // With " " + sum + " *abc.txt" the leading blank shifts the columns: the sum takes the blank
    // and 31 digits, and the name starts at index 34, on the asterisk.
    const TCase cases[] = {
        {";sums of the data folder", TMD5LineKind::Comment, "", ""},
        {";", TMD5LineKind::Comment, "", ""},
        {"", TMD5LineKind::Blank, "", ""},
        {" \t\x01\x1f ", TMD5LineKind::Blank, "", ""},
        {"900150983CD24FB0D6963F7D28E17F72 *abc.txt", TMD5LineKind::Entry,
         "900150983CD24FB0D6963F7D28E17F72", "abc.txt"},
        {sum + "  abc.txt", TMD5LineKind::Entry, sum, "abc.txt"},
        {sum + " abc.txt", TMD5LineKind::Entry, sum, "bc.txt"},
        {" " + sum + " *abc.txt", TMD5LineKind::Entry, " " + sum.substr(0, 31), "*abc.txt"},
        {"   ;note", TMD5LineKind::Entry, "   ;note", ""},
        {sum + " *abc.txt \t", TMD5LineKind::Entry, sum, "abc.txt \t"},
        {sum + " *", TMD5LineKind::Entry, sum, ""},
        {sum + " *x", TMD5LineKind::Entry, sum, "x"},
        {sum.substr(0, 31), TMD5LineKind::Entry, sum.substr(0, 31), ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ClassifyMD5Line(c.line), c.kind) << c.line;
        if (c.kind != TMD5LineKind::Entry)
            continue;
        EXPECT_EQ(ListedSum(c.line), c.sum) << c.line;
        EXPECT_EQ(ListedName(c.line), c.name) << c.line;
    }
}

} // namespace
