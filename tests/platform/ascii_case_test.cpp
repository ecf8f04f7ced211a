// Letter case of ASCII text, the same under every locale.
#include "platform/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

TEST(AsciiCase, OnlyAsciiLettersFoldOntoEachOther) {
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"900150983CD24FB0", "900150983cd24fb0", true},
        {"StringFileInfo", "STRINGFILEINFO", true},
        {"", "", true},
        {"abc", "abd", false},
        {"abc", "abcd", false},
        {"@[`{", "`{@[", false},         // the neighbours of the letters stay apart
        {"\xc4\xe4", "\xe4\xc4", false}, // so do letters outside ASCII
        {"\xc4", "\xc4", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameAsciiTextIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameAsciiTextIgnoringCase(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

TEST(AsciiCase, PrefixesMatchWithoutRegardToCase) {
    EXPECT_TRUE(StartsWithAsciiIgnoringCase("HTTPS://example.com", "https://"));
    EXPECT_TRUE(StartsWithAsciiIgnoringCase("http://", "http://"));
    EXPECT_FALSE(StartsWithAsciiIgnoringCase("http:/", "http://"));
    EXPECT_FALSE(StartsWithAsciiIgnoringCase("ftp://example.com", "http://"));
}
