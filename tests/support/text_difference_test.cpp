// The comparison of long texts: where they differ, the message shows the differing lines
// of each side, a few of them, and says how many more there are.
#include "text_difference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines such as "m_1: OK" for the numbers from from to to, both included.
std::string Numbered(int from, int to) {
    std::string text;
    for (int k = from; k <= to; ++k)
        text += "m_" + std::to_string(k) + ": OK\n";
    return text;
}

// A pair of differing texts and what the message about them must and must not contain.
struct TDifferenceCase {
    const char* what;
    std::string actual;
    std::string expected;
    std::vector<std::string> shown;  // parts of the message
    std::vector<std::string> hidden; // what the message leaves out
};

// SameText is called directly rather than through EXPECT_PRED_FORMAT2, so that its failure is a
// value whose message can be searched.
TEST(TextDifferenceTest, ShowsOnlyWhatDiffers) {
    const std::string many = Numbered(1, 300);
    const TDifferenceCase cases[] = {
        {"nothing where 300 lines were expected",
         "",
         many,
         {"actual (0 lines) differs from expected (300 lines)", "actual, nothing in their place",
          "expected, line 1 to 300:\n    | m_1: OK\n", "    | m_8: OK\n    (292 more lines)\n"},
         {"m_9: OK"}},
        {"one line changed in the middle",
         Numbered(1, 149) + "m_150: FAILED\n" + Numbered(151, 300),
         many,
         {"149 lines alike at the start, 150 at the end",
          "actual, line 150:\n    | m_150: FAILED\n", "expected, line 150:\n    | m_150: OK\n"},
         {"m_149", "m_151", "more lines"}},
        {"the last line feed missing",
         "a: OK\nb: OK",
         "a: OK\nb: OK\n",
         {"actual, line 2:\n    | b: OK  (no line feed at the end)\n",
          "expected, line 2:\n    | b: OK\n"},
         {"a: OK"}},
        {"control bytes and backslashes",
         "\\a\\\\b\r\n",
         "\\a\\\\b\n",
         {"    | \\\\a\\\\\\\\b\\x0d\n", "    | \\\\a\\\\\\\\b\n"},
         {"\r"}},
    };
    for (const TDifferenceCase& c : cases) {
        const ::testing::AssertionResult result =
            SameText("actual", "expected", c.actual, c.expected);
        // The texts of each case differ; a success would carry no message to search, so the test
        // ends here.
        ASSERT_FALSE(result) << c.what;
        const std::string message = result.message();
        for (const std::string& part : c.shown)
            EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
        for (const std::string& part : c.hidden)
            EXPECT_EQ(message.find(part), std::string::npos) << c.what << ": " << message;
    }
    // Equal texts must succeed, however long they are.
    EXPECT_TRUE(SameText("actual", "expected", many, many));
}

} // namespace
