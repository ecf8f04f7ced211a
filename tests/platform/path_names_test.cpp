// The names of paths: the bare name after the last slash.
#include "platform/path_names.h"

#include <gtest/gtest.h>

TEST(BareFileName, IsThePartAfterTheLastSlash) {
    const struct {
        const char* path;
        const char* bare;
    } cases[] = {
        {"/data/abc.txt", "abc.txt"},
        {"/data/sub/my file.txt", "my file.txt"},
        // Backslash and colon are ordinary characters of a name here.
        {"/data/C:\\data\\abc.txt", "C:\\data\\abc.txt"},
        {"/data/a:b.txt", "a:b.txt"},
        {"/data/caf\xE9.txt", "caf\xE9.txt"},
        {"abc.txt", "abc.txt"},
        {"/abc.txt", "abc.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BareFileName(c.path), c.bare) << c.path;
}
