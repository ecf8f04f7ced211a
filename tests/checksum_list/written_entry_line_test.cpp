// Entry lines as the program writes them: the digest, a blank, an asterisk and the name;
// and the names a line cannot hold.
#include "checksum_list/written_entry_line.h"
#include "nettle_md5.h"

#include <gtest/gtest.h>

#include <string>

TEST(EntryLine, IsTheDigestTextABlankAnAsteriskAndTheName) {
    EXPECT_EQ(EntryLine(DigestToHex(NettleDigest("abc")), "abc.txt"),
              "900150983cd24fb0d6963f7d28e17f72 *abc.txt");
    EXPECT_EQ(EntryLine(DigestToHex(NettleDigest("")), "/data/my file \xE9.txt"),
              "d41d8cd98f00b204e9800998ecf8427e */data/my file \xE9.txt");
}

TEST(FitsInListLine, RefusesLineBreaksAndCtrlZ) {
    EXPECT_TRUE(FitsInListLine("my file\t\xE9;*.txt"));
    EXPECT_TRUE(FitsInListLine(""));
    for (const char* name : {"a\rb", "a\nb", "a\r\nb", "ab\n",
                             "a\x1A"
                             "b"})
        EXPECT_FALSE(FitsInListLine(name)) << name;
}
