/*
 * Runs a table of messages through ErrorReportText: a full stop is added when the last byte, taken
 * as unsigned, is above '.', so '!' and ')' stay bare while '2' and \xa9 get one.
 */
#include "info/error_message.h"

#include <gtest/gtest.h>

TEST(ErrorReportText, AppendsAFullStopOnlyAfterCharactersAboveIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"File not found", "File not found."},
        {"I/O error 32", "I/O error 32."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(7)", "(7)"},
        {"trailing blank ", "trailing blank "},
        {"slash/", "slash/."}, // "/" comes after "." in the code table
        {"", ""},
        {"caf\xc3\xa9", "caf\xc3\xa9."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message;
}
