// The extensions' test of a list's name, in C, says what the program's own says, for the
// names of every form and the names around them.
extern "C" {
#include "checksum_list_names.h"
}

#include "checksum_list/checksum_list_name.h"

#include <gtest/gtest.h>

#include <string>

TEST(ChecksumListNames, TheExtensionsKnowTheListsTheProgramKnows) {
    const std::string words[] = {"md5", "sha1", "sha224",   "sha256", "sha384", "sha512",
                                 "b2",  "sfv",  "checksum", "sha",    "md"};
    const std::string forms[] = {"x.%",       "x.%sum",  "x.%sums",  "%sums",   "%sums.txt",
                                 "%sum.txt",  "%",       "%s",       "x.%.txt", "x%",
                                 "%sums.bak", "dir.%/x", "/data/x.%"};
    for (const std::string& word : words) {
        for (const std::string& form : forms) {
            for (const bool upper : {false, true}) {
                std::string name = form;
                std::string shown = word;
                if (upper)
                    for (char& c : shown)
                        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                name.replace(name.find('%'), 1, shown);
                EXPECT_EQ(mksumw_is_checksum_list_name(name.c_str()), IsChecksumListName(name))
                    << name;
            }
        }
    }
    // Names of both kinds, their other bytes as they are.
    EXPECT_FALSE(mksumw_is_checksum_list_name("caf\xe9.iso"));
    EXPECT_TRUE(mksumw_is_checksum_list_name("caf\xe9.iso.Sha256"));
}
