// Reading values out of INI text: sections and keys without regard to letter case,
// trimmed and unquoted values, comments, line ends, the 2047-character cut and integers.
#include "binary_bytes.h"
#include "platform/ini_file.h"

#include <gtest/gtest.h>

namespace {

// The tests parse INI text held in memory and look values up by section and key through
// ReadString, ReadInteger and ValueExists. This text serves the tests of value rules and of key
// existence, and its odd lines each matter: the repeated section, the second Release, the unpaired
// quotes and the missing last line end are all looked up below. The remaining tests build small
// texts of their own, so that one rule can be varied at a time.
const char kText[] = "; the maker's update file\r\n"
                     "[Other.exe]\r\n"
                     "Release=99\r\n"
                     "Version=9.9\r\n"
                     "\r\n"
                     "  [ MKSUMW.exe ]  \r\n"
                     "Release=6\r\n"
                     "DisplayText =  Release 2.1.0 = faster  \r\n"
                     "  version\t=\t\"2.1.0\"\r\n"
                     "Location='https://example.com/files/'\r\n"
                     "FileName=\"half quoted\r\n"
                     ";Comment=not a value\r\n"
                     "NoEqualsSign\r\n"
                     "Empty=\r\n"
                     "Quotes=\"\"\r\n"
                     "Mixed='x\"\r\n"
                     "Release=7\r\n"
                     "[mksumw.EXE]\r\n"
                     "Extra=from a second section of the same name\r\n"
                     "[Last]\n"
                     "Key=unix line end";

} // namespace

TEST(IniFile, AppliesTheValueRules) {
    const TIniFile ini(kText);
    struct TCase {
        const char* section;
        const char* key;
        const char* value;
    };
    // The DisplayText line shows the steps: it is split at the first "=", then blanks are trimmed
    // on both sides, so the key loses its trailing space and the value keeps its own "=".
    const TCase cases[] = {
        {"MKSUMW.exe", "Release", "6"}, // the first key of a name counts
        {"mksumw.exe", "RELEASE", "6"}, // names without regard to letter case
        {"MKSUMW.exe", "DisplayText", "Release 2.1.0 = faster"}, // after the first "="
        {"MKSUMW.exe", "Version", "2.1.0"},                      // blanks and double quotes removed
        {"MKSUMW.exe", "Location", "https://example.com/files/"}, // single quotes
        {"MKSUMW.exe", "FileName", "\"half quoted"},              // no pair, nothing removed
        {"MKSUMW.exe", "Empty", ""},
        {"MKSUMW.exe", "Quotes", ""},
        {"MKSUMW.exe", "Mixed", "'x\""},
        {"Other.exe", "Release", "99"},
        {"Last", "Key", "unix line end"},
        // Missing: the default.
        {"MKSUMW.exe", ";Comment", "default"},
        {"MKSUMW.exe", "Comment", "default"},
        {"MKSUMW.exe", "NoEqualsSign", "default"},
        {"MKSUMW.exe", "Extra", "default"}, // only the first section of a name counts
        {"Missing.exe", "Release", "default"},
        {"Other.exe", "DisplayText", "default"},
    };
    // The word "default" is no value in the text, so a missing key cannot be confused with one
    // that is present but empty.
    for (const TCase& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.value)
            << c.section << " / " << c.key;
}

TEST(IniFile, LinesEndWithCrLfLfOrCrAndAByteOrderMarkAtTheStartIsSkipped) {
    // The fourth text mixes all three line ends. There "\r\n\r\r" and "\n\r" produce empty lines,
    // which must not end the section.
    const char* const texts[] = {
        "[S]\r\nA=1\r\nB=2\r\n",     "[S]\nA=1\nB=2", "[S]\rA=1\rB=2\r", "[S]\r\n\r\rA=1\n\rB=2",
        "\xEF\xBB\xBF[S]\rA=1\rB=2",
    };
    for (const char* text : texts) {
        const TIniFile ini(text);
        EXPECT_EQ(ini.ReadString("S", "A", "none"), "1") << text;
        EXPECT_EQ(ini.ReadString("S", "B", "none"), "2") << text;
    }
    // Only at the very start: elsewhere the mark is part of its line.
    EXPECT_EQ(TIniFile("[S]\n\xEF\xBB\xBF"
                       "A=1\n")
                  .ReadString("S", "A", "none"),
              "none");
}

TEST(IniFile, TellsWhetherASectionHoldsAKey) {
    const TIniFile ini(kText);
    EXPECT_TRUE(ini.ValueExists("mksumw.exe", "release"));
    // ReadString with an empty default gives the same answer for an empty value and a missing key;
    // this call tells them apart.
    EXPECT_TRUE(ini.ValueExists("MKSUMW.exe", "Empty")); // present, with no value
    EXPECT_FALSE(ini.ValueExists("MKSUMW.exe", "Comment"));
    EXPECT_FALSE(ini.ValueExists("MKSUMW.exe", "Extra"));
    EXPECT_FALSE(ini.ValueExists("Missing.exe", "Release"));
}

TEST(IniFile, CutsValuesAtTwoThousandFortySevenCharacters) {
    const std::string longValue(3000, 'v');
    const TIniFile ini("[S]\nLong=" + longValue + "\nQuoted=\"" + longValue +
                       "\"\nExact=" + std::string(2047, 'e') + "\n");
    EXPECT_EQ(ini.ReadString("S", "Long", ""), std::string(2047, 'v'));
    // The quotes go before the cut. Cutting the 3,002 characters first would lose the closing
    // quote and leave the opening one as part of the value.
    EXPECT_EQ(ini.ReadString("S", "Quoted", ""), std::string(2047, 'v'));
    // A value of exactly the limit loses nothing.
    EXPECT_EQ(ini.ReadString("S", "Exact", ""), std::string(2047, 'e'));
}

TEST(IniFile, ReadsIntegersWithZeroXAsHexAndEverythingElseAsTheDefault) {
    struct TCase {
        const char* value;
        std::int32_t expected;
    };
    // Hexadecimal is taken as a 32-bit pattern, so 0xFFFFFFFF is -1, while decimal 2147483648 is
    // one above the largest value and gives the default. 0x100000000 has nine digits and does not
    // fit either. The default -9 is not a number any of the texts spells, so it always means that
    // conversion was refused.
    const TCase cases[] = {
        {"6", 6},           {"0x6", 6},          {"0X1f", 31},
        {"0xFFFFFFFF", -1}, {"$10", 16},         {"\"7\"", 7},
        {"six", -9},        {"0x", -9},          {"0", 0},
        {"", -9},           {"0xg", -9},         {"2147483648", -9},
        {"-5", -5},         {"0x100000000", -9}, {"6 six", -9},
        {"x6", -9},         {" 2 ", 2},
    };
    for (const TCase& c : cases) {
        // The value passes through the same trimming and unquoting as a string, which is why "7"
        // in quotes and 2 between blanks are still numbers.
        const TIniFile ini(std::string("[S]\nRelease=") + c.value + "\n");
        EXPECT_EQ(ini.ReadInteger("S", "Release", -9), c.expected) << '"' << c.value << '"';
    }
    EXPECT_EQ(TIniFile("[S]\n").ReadInteger("S", "Release", 0), 0);
}

TEST(IniFile, BinaryBytesHoldNoValueAndHideNoEntryBeforeThem) {
    EXPECT_EQ(TIniFile(BinaryBytes(4096)).ReadInteger("MKSUMW.exe", "Release", 0), 0);
    // Whatever the bytes after the last line end contain, entries already complete before them
    // must keep their values.
    const TIniFile ini("[MKSUMW.exe]\r\nRelease=4\r\nVersion=1.9\r\n" + BinaryBytes(4096));
    EXPECT_EQ(ini.ReadInteger("MKSUMW.exe", "Release", 0), 4);
    EXPECT_EQ(ini.ReadString("MKSUMW.exe", "Version", ""), "1.9");
}

TEST(IniFile, TextThatIsNoIniGivesDefaults) {
    // An unclosed bracket opens no section, and a line with "=" outside a section belongs to none,
    // so lookups fall back to the default instead of failing.
    for (const char* text : {"", "<html><body>Not here</body></html>", "\0\0\0", "[", "]=["}) {
        const TIniFile ini(text);
        EXPECT_EQ(ini.ReadString("MKSUMW.exe", "Version", "none"), "none");
        EXPECT_EQ(ini.ReadInteger("MKSUMW.exe", "Release", 0), 0);
    }
}
