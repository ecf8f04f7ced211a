// Entry lines as the program writes them: the digest, a blank, an asterisk and the name;
// the bare name of a path, and the names a line cannot hold.
#include "checksum_list/written_entry_line.h"
#include "nettle_md5.h"
#include "platform/path_names.h"

#include <gtest/gtest.h>

#include <string>

TEST(MD5EntryLine, IsTheDigestTextABlankAnAsteriskAndTheName) {
    EXPECT_EQ(MD5EntryLine(NettleDigest("abc"), "abc.txt"),
              "900150983cd24fb0d6963f7d28e17f72 *abc.txt");
    EXPECT_EQ(MD5EntryLine(NettleDigest(""), "/data/my file \xE9.txt"),
              "d41d8cd98f00b204e9800998ecf8427e */data/my file \xE9.txt");
}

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

TEST(FitsInMD5Line, RefusesLineBreaksAndCtrlZ) {
    EXPECT_TRUE(FitsInMD5Line("my file\t\xE9;*.txt"));
    EXPECT_TRUE(FitsInMD5Line(""));
    for (const char* name : {"a\rb", "a\nb", "a\r\nb", "ab\n",
                             "a\x1A"
                             "b"})
        EXPECT_FALSE(FitsInMD5Line(name)) << name;
}
