// A sum matches a digest's text, or its bytes, whatever the letter case, and only then.
#include "checksum_list/sum_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(SameSumText, IgnoresLetterCaseOnly) {
    const std::string digest = "d41d8cd98f00b204e9800998ecf8427e";
    const std::uint8_t bytes[] = {0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                  0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
    const struct {
        std::string sum;
        bool same;
    } cases[] = {
        {"d41d8cd98f00b204e9800998ecf8427e", true},
        {"D41D8CD98F00B204E9800998ECF8427E", true},
        {"d41D8cd98F00b204E9800998ecf8427e", true},
        {"d41d8cd98f00b204e9800998ecf8427f", false},  // last character differs
        {"d41d8cd98f00b204e9800998ecf8427", false},   // one short
        {"d41d8cd98f00b204e9800998ecf8427e ", false}, // a blank after it
        {"", false},
        {"d41d8cd98f00b204e9800998ecf8427\xc3", false}, // a byte beyond ASCII
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameSumText(digest, c.sum), c.same) << c.sum;
        EXPECT_EQ(SameSumText(bytes, sizeof bytes, c.sum), c.same) << c.sum;
    }
    EXPECT_TRUE(SameSumText("", ""));
    EXPECT_TRUE(SameSumText(bytes, 0, ""));
}
