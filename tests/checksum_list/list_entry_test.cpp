// Reading list lines in every form checksum tools write: "#" comments, tagged lines,
// escaped names, the lines that are no MD5 line, and names longer than a path, down to
// lines far longer than anything kept of them.
#include "checksum_list/list_entry.h"
#include "checksum_list/list_reader.h"
#include "checksum_list/verify_entry.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using Kind = TListLineKind;

const std::string kSum = "900150983cd24fb0d6963f7d28e17f72"; // of "abc"
// The same 32 digits in capitals. A sum is kept in the case it was written in, and the last test
// shows that it still matches the file.
const std::string kUpperSum = "900150983CD24FB0D6963F7D28E17F72";

// The parts of a TListEntry that these tests compare, in a form a table row can spell out.
// nameTooLong defaults to false, so just the rows about cut names mention it.
struct TEntrySeen {
    Kind kind;
    std::string sum;
    std::string name;
    bool nameTooLong = false;
    bool operator==(const TEntrySeen&) const = default;
};

// gtest calls this to print a mismatch. Names in these tests run to thousands of bytes, so it
// gives the length and no more than the first 60 bytes.
std::ostream& operator<<(std::ostream& out, const TEntrySeen& entry) {
    return out << "{kind " << static_cast<int>(entry.kind) << ", sum \"" << entry.sum
               << "\", name of " << entry.name.size() << " bytes \"" << entry.name.substr(0, 60)
               << "\"" << (entry.nameTooLong ? ", too long" : "") << "}";
}

TEntrySeen Seen(const TListEntry& entry) {
    return {entry.kind, entry.sum, entry.name, entry.nameTooLong};
}

// A line as the reader keeps a line that fits whole.
TEntrySeen ReadWhole(const std::string& line) {
    TKeptListLine kept;
    kept.text = line;
    // length is the size of the line in the list and must equal the text's size here; a line that
    // was cut has a length beyond its text, as the giant line further down shows.
    kept.length = line.size();
    return Seen(ReadUnnamedListEntry(kept));
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

class ListFileEntries : public TScratchFolderTest {
protected:
    // Every line of a list with these bytes, as the verification reads them.
    std::vector<TEntrySeen> Entries(const std::string& bytes) {
        TListReader reader(Write("list.md5", bytes));
        std::vector<TEntrySeen> entries;
        TKeptListLine line;
        // One line object serves the whole list, so each ReadLine has to replace all that the line
        // before left in it.
        while (reader.ReadLine(line)) {
            EXPECT_LE(line.text.size(), TKeptListLine::kWholeBytes);
            entries.push_back(Seen(ReadUnnamedListEntry(line)));
        }
        return entries;
    }
};

} // namespace

TEST(ListEntry, ReadsEveryFormAndItsNearMisses) {
    // A digit short of an MD5 sum. In the near misses the columns cut regardless of the tag: "MD5
    // (a) = " takes 10 bytes, so the first 32 hold 22 digits, two more are skipped, and the name
    // starts at digit 24, which leaves 7 of the 31.
    const std::string sum31 = kSum.substr(0, 31);
    // In the tagged rows the last closing parenthesis that fits ends the name, so "MD5 (a) = b) =
    // " gives the name "a) = b". A leading backslash turns on escapes, and the rows accept \\, \n
    // and \r; another one, such as \t, or a lone backslash at the end makes the whole line no MD5
    // line rather than an entry with a wrong name.
    const struct {
        std::string line;
        TEntrySeen entry;
    } cases[] = {
        // Comments and blanks.
        {"# made by a script", {Kind::Comment, "", ""}},
        {"#", {Kind::Comment, "", ""}},
        {";sums of the data folder", {Kind::Comment, "", ""}},
        {" \t", {Kind::Blank, "", ""}},
        {"", {Kind::Blank, "", ""}},
        // The program's own columns, and md5sum's two blanks.
        {kSum + " *abc.txt", {Kind::Entry, kSum, "abc.txt"}},
        {kUpperSum + "  abc.txt", {Kind::Entry, kUpperSum, "abc.txt"}},
        {kSum + " *abc.txt \t", {Kind::Entry, kSum, "abc.txt \t"}},
        // One blank or tab before the name, as md5sum -c reads such lines.
        {kSum + " abc.txt", {Kind::Entry, kSum, "abc.txt"}},
        {kSum + "\tabc.txt", {Kind::Entry, kSum, "abc.txt"}},
        {kSum + " \tabc.txt", {Kind::Entry, kSum, "\tabc.txt"}},
        {kSum + "\t*abc.txt", {Kind::Entry, kSum, "abc.txt"}},
        {kSum + " a", {Kind::Entry, kSum, "a"}},
        // Without a leading backslash every byte of the name stays.
        {kSum + " *a\\b", {Kind::Entry, kSum, "a\\b"}},
        {kSum + " *a\\nb", {Kind::Entry, kSum, "a\\nb"}},
        // Tagged lines.
        {"MD5 (abc.txt) = " + kSum, {Kind::Entry, kSum, "abc.txt"}},
        {"MD5(abc.txt)= " + kSum, {Kind::Entry, kSum, "abc.txt"}},
        {"MD5 (abc.txt) = " + kUpperSum, {Kind::Entry, kUpperSum, "abc.txt"}},
        {"MD5 (a) = b) = " + kSum, {Kind::Entry, kSum, "a) = b"}},
        {"MD5 (a (1).txt)= " + kSum, {Kind::Entry, kSum, "a (1).txt"}},
        {"MD5 () = " + kSum, {Kind::Entry, kSum, ""}},
        {"MD5 (a\\b) = " + kSum, {Kind::Entry, kSum, "a\\b"}},
        // Escaped names, in columns and in tagged lines.
        {"\\" + kSum + "  a\\\\b", {Kind::Entry, kSum, "a\\b"}},
        {"\\" + kSum + " *a\\nb\\rc", {Kind::Entry, kSum, "a\nb\rc"}},
        {"\\" + kSum + " *plain", {Kind::Entry, kSum, "plain"}},
        {"\\MD5 (a\\\\b\\n) = " + kSum, {Kind::Entry, kSum, "a\\b\n"}},
        // Near misses: entries that are no MD5 line, read in columns as ever.
        {"MD5 (a) = " + sum31,
         {Kind::NotAChecksumLine, "MD5 (a) = " + sum31.substr(0, 22), sum31.substr(24)}},
        {"MD5 (a)= x", {Kind::NotAChecksumLine, "MD5 (a)= x", ""}},
        {"md5 (a) = " + kSum,
         {Kind::NotAChecksumLine, "md5 (a) = " + kSum.substr(0, 22), kSum.substr(24)}},
        {"MD5 (a) = " + kSum + " ",
         {Kind::NotAChecksumLine, "MD5 (a) = " + kSum.substr(0, 22), kSum.substr(24) + " "}},
        {"MD5 (a) = " + kSum + "0",
         {Kind::NotAChecksumLine, "MD5 (a) = " + kSum.substr(0, 22), kSum.substr(24) + "0"}},
        {"SHA256 (a) = " + kSum + sum31,
         {Kind::NotAChecksumLine, "SHA256 (a) = " + kSum.substr(0, 19), kSum.substr(21) + sum31}},
        {"\\" + kSum + " *a\\tb", {Kind::NotAChecksumLine, "\\" + sum31, "*a\\tb"}},
        {"\\" + kSum + " *a\\", {Kind::NotAChecksumLine, "\\" + sum31, "*a\\"}},
        {"\\\\" + kSum + " *a", {Kind::NotAChecksumLine, "\\\\" + kSum.substr(0, 30), " *a"}},
        {"\\;note", {Kind::NotAChecksumLine, "\\;note", ""}},
        {" " + kSum + " *abc.txt", {Kind::NotAChecksumLine, " " + sum31, "*abc.txt"}},
        {"   ;note", {Kind::NotAChecksumLine, "   ;note", ""}},
        {sum31, {Kind::NotAChecksumLine, sum31, ""}},
        {"g" + sum31 + " *abc.txt", {Kind::NotAChecksumLine, "g" + sum31, "abc.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadWhole(c.line), c.entry) << c.line;
}

namespace {

using Algorithm = TChecksumAlgorithm;

struct TChecksumSeen {
    Kind kind;
    Algorithm algorithm;
    std::string sum;
    std::string name;
    bool operator==(const TChecksumSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TChecksumSeen& entry) {
    return out << "{kind " << static_cast<int>(entry.kind) << ", " << AlgorithmName(entry.algorithm)
               << ", sum \"" << entry.sum << "\", name \"" << entry.name << "\"}";
}

// A line of the list named listName as the window reads it, or, with coreutils, as the
// terminal mode does.
TChecksumSeen ReadInList(const std::string& line, const std::string& listName,
                         TCoreutilsLines* coreutils = nullptr,
                         std::optional<Algorithm> only = std::nullopt) {
    TKeptListLine kept;
    kept.text = line;
    kept.length = line.size();
    // The list need not exist; its name alone goes to ListNamingOf. A null coreutils selects the
    // window's reading, and an empty only leaves the algorithm open.
    TListLineRules rules;
    rules.naming = ListNamingOf(listName);
    rules.coreutils = coreutils;
    rules.only = only;
    const TListEntry entry = ReadListEntry(kept, rules);
    // Lines that are no entries are reduced to their kind, so kNotALine equals every rejected
    // line; what the columns of such a line hold is compared in the MD5 test above.
    if (entry.kind != Kind::Entry)
        return {entry.kind, Algorithm::MD5, "", ""};
    return {entry.kind, entry.algorithm, entry.sum, entry.name};
}

// Gives hex digits that are easy to tell from a run of one letter. Steps of 7 through 16 values
// visit each digit once before repeating, so the text begins 07e5c3a18f6d4b29 and starts over
// after 16; shorter results are the beginnings of longer ones.
std::string Digits(std::size_t count) {
    std::string digits;
    for (std::size_t k = 0; k < count; ++k)
        digits += "0123456789abcdef"[k * 7 % 16];
    return digits;
}

TChecksumSeen Entry(Algorithm algorithm, std::string sum, std::string name) {
    return {Kind::Entry, algorithm, std::move(sum), std::move(name)};
}

const TChecksumSeen kNotALine{Kind::NotAChecksumLine, Algorithm::MD5, "", ""};

} // namespace

TEST(ChecksumListEntry, ReadsEveryAlgorithmsFormsAndTheirNearMisses) {
    // Each hex digit holds four bits, so these are sums of 160, 224, 256, 384 and 512 bits.
    const std::string d40 = Digits(40), d56 = Digits(56), d64 = Digits(64), d96 = Digits(96),
                      d128 = Digits(128);
    // A BLAKE2b sum must be whole bytes, up to 512 bits: 27 is 8 bits, while 63 digits would be
    // 252 bits and 130 digits 520, so both are refused. A tag's number has to agree with the
    // digits and be written plainly, which rules out BLAKE2b-0256. In an .sfv list the line is
    // split from the right, so "track 01.flac" keeps its blank, and exactly eight digits must
    // follow a name.
    const struct {
        std::string listName;
        std::string line;
        TChecksumSeen entry;
    } cases[] = {
        // Untagged: the sum's length picks the algorithm; the name starts two characters on.
        {"CHECKSUMS", d40 + "  a b", Entry(Algorithm::SHA1, d40, "a b")},
        {"CHECKSUMS", d56 + " *a", Entry(Algorithm::SHA224, d56, "a")},
        {"SHA256SUMS", d64 + "  ubuntu.iso", Entry(Algorithm::SHA256, d64, "ubuntu.iso")},
        {"x.sha384", d96 + " *a", Entry(Algorithm::SHA384, d96, "a")},
        {"SHA512SUMS", d128 + "  a", Entry(Algorithm::SHA512, d128, "a")},
        {"B2SUMS", d128 + "  a", Entry(Algorithm::BLAKE2b512, d128, "a")},
        {"release.b2", d128 + "  a", Entry(Algorithm::BLAKE2b512, d128, "a")},
        {"b2sums.txt", d128 + "  a", Entry(Algorithm::BLAKE2b512, d128, "a")},
        {"list.md5", kSum + "  a", Entry(Algorithm::MD5, kSum, "a")},
        // In b2sum's lists every sum is BLAKE2b, of four bits a digit, as b2sum -l writes it.
        {"B2SUMS", d64 + "  a", Entry(Algorithm::BLAKE2b(256), d64, "a")},
        {"x.b2", d40 + "  a", Entry(Algorithm::BLAKE2b(160), d40, "a")},
        {"x.b2", d96 + "  a", Entry(Algorithm::BLAKE2b(384), d96, "a")},
        {"B2SUMS", kSum + "  a", Entry(Algorithm::BLAKE2b(128), kSum, "a")},
        {"B2SUMS", "27  a", Entry(Algorithm::BLAKE2b(8), "27", "a")},
        {"B2SUMS", Digits(63) + "  a", kNotALine},
        {"B2SUMS", Digits(130) + "  a", kNotALine},
        {"SHA256SUMS", "\\" + d64 + "  a\\nb", Entry(Algorithm::SHA256, d64, "a\nb")},
        {"SHA256SUMS", d64 + " a", Entry(Algorithm::SHA256, d64, "a")},
        {"SHA256SUMS", d64 + " ubuntu.iso", Entry(Algorithm::SHA256, d64, "ubuntu.iso")},
        {"SHA256SUMS", d64 + "\tubuntu.iso", Entry(Algorithm::SHA256, d64, "ubuntu.iso")},
        // Near misses: lengths that fit no algorithm.
        {"SHA256SUMS", Digits(63) + "  a", kNotALine},
        {"SHA256SUMS", Digits(65) + "  a", kNotALine},
        {"CHECKSUMS", Digits(33) + "  a", kNotALine},
        // Tagged, as coreutils, BSD and OpenSSL write them.
        {"CHECKSUMS", "SHA1 (a) = " + d40, Entry(Algorithm::SHA1, d40, "a")},
        {"CHECKSUMS", "SHA224 (a) = " + d56, Entry(Algorithm::SHA224, d56, "a")},
        {"CHECKSUMS", "SHA256 (a b) = " + d64, Entry(Algorithm::SHA256, d64, "a b")},
        {"CHECKSUMS", "SHA384 (a) = " + d96, Entry(Algorithm::SHA384, d96, "a")},
        {"CHECKSUMS", "SHA512 (a) = " + d128, Entry(Algorithm::SHA512, d128, "a")},
        {"CHECKSUMS", "BLAKE2b (a) = " + d128, Entry(Algorithm::BLAKE2b512, d128, "a")},
        {"CHECKSUMS", "BLAKE2b-512 (a) = " + d128, Entry(Algorithm::BLAKE2b512, d128, "a")},
        {"CHECKSUMS", "BLAKE2b-256 (a) = " + d64, Entry(Algorithm::BLAKE2b(256), d64, "a")},
        {"SHA256SUMS", "BLAKE2b-160 (a) = " + d40, Entry(Algorithm::BLAKE2b(160), d40, "a")},
        {"CHECKSUMS", "BLAKE2b-8 (a) = 27", Entry(Algorithm::BLAKE2b(8), "27", "a")},
        {"CHECKSUMS", "SHA256(a)= " + d64, Entry(Algorithm::SHA256, d64, "a")},
        {"CHECKSUMS", "SHA2-256(a)= " + d64, Entry(Algorithm::SHA256, d64, "a")},
        {"CHECKSUMS", "SHA2-512(a)= " + d128, Entry(Algorithm::SHA512, d128, "a")},
        {"CHECKSUMS", "\\SHA256 (a\\\\b) = " + d64, Entry(Algorithm::SHA256, d64, "a\\b")},
        // Near misses: a length that does not fit the tag, mixed spacing, unknown tags.
        {"CHECKSUMS", "SHA256 (a) = " + d40, kNotALine},
        {"CHECKSUMS", "SHA256 (a) = " + Digits(65), kNotALine},
        {"CHECKSUMS", "SHA1 (a) = " + d64, kNotALine},
        {"CHECKSUMS", "SHA256 (a)= " + d64, kNotALine},
        {"CHECKSUMS", "SHA256(a) = " + d64, kNotALine},
        {"CHECKSUMS", "SHA3-256 (a) = " + d64, kNotALine},
        {"CHECKSUMS", "BLAKE2b-256 (a) = " + d128, kNotALine},
        {"CHECKSUMS", "BLAKE2b-384 (a) = " + d64, kNotALine},
        {"CHECKSUMS", "BLAKE2b-7 (a) = 27", kNotALine},
        {"CHECKSUMS", "BLAKE2b-0256 (a) = " + d64, kNotALine},
        {"CHECKSUMS", "BLAKE2b-520 (a) = " + d128 + "00", kNotALine},
        {"CHECKSUMS", "BLAKE2b-2560 (a) = " + d64, kNotALine},
        {"CHECKSUMS", "BLAKE2b- (a) = " + d64, kNotALine},
        // SFV: the CRC after the last blank, ";" comments, blanks in names.
        {"disc.sfv", "track 01.flac 1A2B3C4D",
         Entry(Algorithm::CRC32, "1A2B3C4D", "track 01.flac")},
        {"disc.sfv", "a.bin   0000abcd", Entry(Algorithm::CRC32, "0000abcd", "a.bin")},
        {"disc.sfv", "; made by a tool", {Kind::Comment, Algorithm::MD5, "", ""}},
        {"disc.sfv", "a.bin 1A2B3C4", kNotALine},
        {"disc.sfv", "a.bin 1A2B3C4DE", kNotALine},
        {"disc.sfv", "1A2B3C4D", kNotALine},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadInList(c.line, c.listName), c.entry) << c.listName << ": " << c.line;
}

// Reading here is looser in some ways and stricter in others than in the test above. Leading
// blanks and uneven spacing around a tag's = are accepted, while ; no longer starts a comment and
// blanks alone no longer make a blank line.
TEST(ChecksumListEntry, TheTerminalModeReadsLinesAsCoreutilsDoes) {
    const std::string d64 = Digits(64);
    const struct {
        // Several lines are given where the first settles the form for the rest. After a line with
        // one blank, two blanks mean a name that begins with a blank; after a line with two, a
        // single blank is no longer enough.
        std::vector<std::string> lines; // read in turn, by one reader
        TChecksumSeen last;             // what the last one is
    } cases[] = {
        {{kSum + " abc"}, Entry(Algorithm::MD5, kSum, "abc")},
        {{" \t" + kSum + "  abc"}, Entry(Algorithm::MD5, kSum, "abc")},
        {{kSum + "\tabc"}, Entry(Algorithm::MD5, kSum, "abc")},
        {{"  SHA256 (abc) = " + d64}, Entry(Algorithm::SHA256, d64, "abc")},
        {{"SHA256 (abc)= " + d64}, Entry(Algorithm::SHA256, d64, "abc")},
        {{"SHA256(abc) =\t" + d64}, Entry(Algorithm::SHA256, d64, "abc")},
        {{" \\" + kSum + "  a\\\\b"}, Entry(Algorithm::MD5, kSum, "a\\b")},
        // A list read one way keeps being read that way.
        {{kSum + " abc", kSum + "  abc"}, Entry(Algorithm::MD5, kSum, " abc")},
        {{kSum + "  abc", kSum + " abc"}, kNotALine},
        // Only "#" starts a comment, and only an empty line is blank.
        {{"# note"}, {Kind::Comment, Algorithm::MD5, "", ""}},
        {{""}, {Kind::Blank, Algorithm::MD5, "", ""}},
        {{";note"}, kNotALine},
        {{"  "}, kNotALine},
        {{kSum + " "}, kNotALine},
        {{"\\ " + kSum + "  abc"}, kNotALine},
        {{"SHA256 (abc) = " + d64 + " "}, kNotALine},
    };
    for (const auto& c : cases) {
        // This object carries the form found so far from line to line, so each case needs a new
        // one; if shared, an early row would change how later ones read.
        TCoreutilsLines coreutils;
        TChecksumSeen seen{};
        for (const std::string& line : c.lines)
            seen = ReadInList(line, "list", &coreutils);
        EXPECT_EQ(seen, c.last) << c.lines.back();
    }
    // With --algorithm, lines of other algorithms are no checksum lines.
    TCoreutilsLines coreutils;
    // 32 digits do not fit SHA256, so the line is refused, although without the last argument it
    // would be an MD5 entry.
    EXPECT_EQ(ReadInList(kSum + "  abc", "list", &coreutils, Algorithm::SHA256), kNotALine);
    EXPECT_EQ(ReadInList(d64 + "  abc", "list", &coreutils, Algorithm::SHA256),
              Entry(Algorithm::SHA256, d64, "abc"));
    EXPECT_EQ(ReadInList(Digits(128) + "  abc", "list", &coreutils, Algorithm::BLAKE2b512),
              Entry(Algorithm::BLAKE2b512, Digits(128), "abc"));
    // b2sum -l lists: untagged in lists named for BLAKE2b, tagged anywhere; "blake2b" takes
    // every length, as cksum -a blake2b does.
    for (const std::string list : {"B2SUMS", "x.b2"}) {
        TCoreutilsLines lines;
        EXPECT_EQ(ReadInList(d64 + "  abc", list, &lines),
                  Entry(Algorithm::BLAKE2b(256), d64, "abc"));
    }
    TCoreutilsLines tagged;
    EXPECT_EQ(ReadInList("BLAKE2b-256 (abc) = " + d64, "CHECKSUMS", &tagged),
              Entry(Algorithm::BLAKE2b(256), d64, "abc"));
    // The tag promises 256 bits, which is 64 digits; 128 digits contradict it, and the line is not
    // read as another algorithm's instead.
    EXPECT_EQ(ReadInList("BLAKE2b-256 (abc) = " + Digits(128), "CHECKSUMS", &tagged), kNotALine);
    TCoreutilsLines onlyBLAKE2b;
    // Asking for BLAKE2b512 lets the shorter BLAKE2b lengths through too, and the entry still
    // names its real length of 256 bits.
    EXPECT_EQ(ReadInList("BLAKE2b-256 (abc) = " + d64, "list", &onlyBLAKE2b, Algorithm::BLAKE2b512),
              Entry(Algorithm::BLAKE2b(256), d64, "abc"));
    // Untagged, the same choice also changes the reading: 64 digits are SHA256 in a list whose
    // name says nothing, yet become BLAKE2b(256) here.
    EXPECT_EQ(ReadInList(d64 + "  abc", "list", &onlyBLAKE2b, Algorithm::BLAKE2b512),
              Entry(Algorithm::BLAKE2b(256), d64, "abc"));
}

// Untagged 128 digits may be SHA-512's or BLAKE2b-512's: the entry carries the reading
// tried when the first does not match, the list's name deciding which comes first. A tag,
// any other length or --algorithm leaves no doubt.
TEST(ChecksumListEntry, UntaggedSumsOf128DigitsHaveASecondReading) {
    const std::string d128 = Digits(128);
    // The list's name decides only the order of the two readings: SHA512SUMS still gets BLAKE2b512
    // as the second one, and B2SUMS gets SHA512.
    const struct {
        std::string listName;
        std::string line;
        // True reads the line as the terminal mode does, false as the window does; the CHECKSUMS
        // rows expect the same two readings from both.
        bool terminal;
        std::optional<Algorithm> only;
        Algorithm first;
        std::optional<Algorithm> other;
    } cases[] = {
        {"CHECKSUMS", d128 + "  a", false, {}, Algorithm::SHA512, Algorithm::BLAKE2b512},
        {"CHECKSUMS", d128 + "  a", true, {}, Algorithm::SHA512, Algorithm::BLAKE2b512},
        {"l.txt", "\\" + d128 + "  a\\\\b", false, {}, Algorithm::SHA512, Algorithm::BLAKE2b512},
        {"B2SUMS", d128 + "  a", false, {}, Algorithm::BLAKE2b512, Algorithm::SHA512},
        {"x.b2", d128 + "  a", true, {}, Algorithm::BLAKE2b512, Algorithm::SHA512},
        {"SHA512SUMS", d128 + "  a", false, {}, Algorithm::SHA512, Algorithm::BLAKE2b512},
        {"CHECKSUMS", "SHA512 (a) = " + d128, false, {}, Algorithm::SHA512, {}},
        {"CHECKSUMS", "BLAKE2b (a) = " + d128, true, {}, Algorithm::BLAKE2b512, {}},
        {"B2SUMS", "BLAKE2b-512 (a) = " + d128, false, {}, Algorithm::BLAKE2b512, {}},
        {"CHECKSUMS", Digits(64) + "  a", false, {}, Algorithm::SHA256, {}},
        {"CHECKSUMS", d128 + "  a", true, Algorithm::SHA512, Algorithm::SHA512, {}},
        {"CHECKSUMS", d128 + "  a", true, Algorithm::BLAKE2b512, Algorithm::BLAKE2b512, {}},
    };
    for (const auto& c : cases) {
        TKeptListLine kept;
        kept.text = c.line;
        kept.length = c.line.size();
        TCoreutilsLines coreutils;
        const TListEntry entry = ReadListEntry(
            kept, {ListNamingOf(c.listName), c.terminal ? &coreutils : nullptr, c.only});
        ASSERT_EQ(entry.kind, Kind::Entry) << c.listName << ": " << c.line;
        EXPECT_EQ(entry.algorithm, c.first) << c.listName << ": " << c.line;
        EXPECT_EQ(entry.otherAlgorithm, c.other) << c.listName << ": " << c.line;
    }
}

TEST(ChecksumListEntry, ListNamesSayWhatTheyHold) {
    // The folder part does not get in the way, and case does not count: a.B2 and x.SFV are
    // recognised like their small-letter forms. A name may also go on after b2sums, as in
    // b2sums-v1.txt.
    EXPECT_TRUE(ListNamingOf("/x/B2SUMS").blake2);
    EXPECT_TRUE(ListNamingOf("a.B2").blake2);
    EXPECT_TRUE(ListNamingOf("b2sums-v1.txt").blake2);
    EXPECT_FALSE(ListNamingOf("SHA512SUMS").blake2);
    EXPECT_TRUE(ListNamingOf("x.SFV").sfv);
    EXPECT_EQ(ListNamingOf("SHA256SUMS").algorithm, Algorithm::SHA256);
    EXPECT_EQ(ListNamingOf("x.sha1").algorithm, Algorithm::SHA1);
    EXPECT_EQ(ListNamingOf("x.md5").algorithm, Algorithm::MD5);
    // A general name passes as a list name without saying what the list holds, so the algorithm
    // stays empty and the line itself has to tell it.
    EXPECT_EQ(ListNamingOf("CHECKSUMS").algorithm, std::nullopt);
    for (const char* name :
         {"a.md5", "MD5SUMS", "md5sum.txt", "x.sha256", "SHA1SUMS", "sha512sums.txt", "a.sha224",
          "a.SHA384", "a.b2", "B2SUMS", "a.sfv", "CHECKSUM", "checksums", "/d/SHA256SUMS"})
        EXPECT_TRUE(IsChecksumListName(name)) << name;
    // A bare algorithm word is no list name; it has to be an extension, as in x.sha256, or be
    // followed by sum or sums. An added .txt passes after sha512sums but not after CHECKSUMS.
    for (const char* name : {"a.txt", "sha256", "b2", "CHECKSUMS.txt", "md5"})
        EXPECT_FALSE(IsChecksumListName(name)) << name;
}

TEST_F(ListFileEntries, NamesLongerThanAPathNameNoFileAndAreKeptOnlyInPart) {
    // PATH_MAX counts the closing null byte, so a usable path has at most one byte less.
    const std::size_t longest = PATH_MAX - 1;
    const std::string longestName(longest, 'n');
    const std::string backslashes(longest, '\\');
    // "é" is two bytes: a cut at the longest name falls inside one and steps back.
    const std::string accents = Repeat("\xC3\xA9", longest / 2 + 1);
    // With a PATH_MAX of 4096, the 4095 escaped backslashes take 8190 bytes in the line and still
    // fit, as the limit applies to the name after escapes are undone. The 2048 accents make 4096
    // bytes; byte 4095 is the first half of the last one, so 4094 bytes are kept, which is longest
    // - 1.
    const struct {
        const char* what;
        std::string line;
        TEntrySeen entry;
    } cases[] = {
        {"the longest name", kSum + " *" + longestName, {Kind::Entry, kSum, longestName}},
        {"one byte more", kSum + " *" + longestName + "x", {Kind::Entry, kSum, longestName, true}},
        {"the longest escaped name",
         "\\" + kSum + "  " + Repeat("\\\\", longest),
         {Kind::Entry, kSum, backslashes}},
        {"an escaped name one byte longer",
         "\\" + kSum + "  " + Repeat("\\\\", longest + 1),
         {Kind::Entry, kSum, backslashes, true}},
        {"the longest escaped name, tagged",
         "\\MD5 (" + Repeat("\\\\", longest) + ") = " + kSum,
         {Kind::Entry, kSum, backslashes}},
        {"a long name cut before a character",
         kSum + " *" + accents,
         {Kind::Entry, kSum, accents.substr(0, longest - 1), true}},
        {"an escape broken after the longest name is not looked at",
         "\\" + kSum + "  " + longestName + "x\\t",
         {Kind::Entry, kSum, longestName, true}},
        {"no MD5 line, long",
         "x" + std::string(PATH_MAX + 40, 'y'),
         {Kind::NotAChecksumLine, "x" + std::string(31, 'y'), std::string(longest, 'y'), true}},
    };
    // An ordinary entry follows each line, so a reader that lost its place in a long line would
    // give a wrong second entry or none.
    for (const auto& c : cases)
        EXPECT_EQ(Entries(c.line + "\n" + kSum + " *abc.txt"),
                  std::vector<TEntrySeen>({c.entry, {Kind::Entry, kSum, "abc.txt"}}))
            << c.what;
}

// However long a line, it reads as one line: the next line reads as usual, and no more of
// it is kept than can tell its form, its sum and the start of its name.
TEST_F(ListFileEntries, AGiantLineReadsAsOneLineKeepingLittleOfIt) {
    const std::size_t giant = 3'000'000; // many read buffers
    const std::size_t longest = PATH_MAX - 1;
    // What decides a line may lie far from its start. The tagged rows need the sum from the very
    // end, and the row with an x among blanks must not pass for blank although the x is far from
    // both ends. With 31 digits the tag fails and the columns apply: "MD5 (" and 27 letters fill
    // the first 32 bytes.
    const struct {
        const char* what;
        std::string line;
        TEntrySeen entry;
    } cases[] = {
        {"columns",
         kSum + " *" + std::string(giant, 'a'),
         {Kind::Entry, kSum, std::string(longest, 'a'), true}},
        {"tagged",
         "MD5 (" + std::string(giant, 'a') + ") = " + kSum,
         {Kind::Entry, kSum, std::string(longest, 'a'), true}},
        {"tagged and escaped",
         "\\MD5(" + Repeat("\\\\", giant) + ")= " + kSum,
         {Kind::Entry, kSum, std::string(longest, '\\'), true}},
        {"tagged, the sum one digit short",
         "MD5 (" + std::string(giant, 'a') + ") = " + kSum.substr(1),
         {Kind::NotAChecksumLine, "MD5 (" + std::string(27, 'a'), std::string(longest, 'a'), true}},
        {"blanks with one letter far inside",
         std::string(giant, ' ') + "x" + std::string(giant, ' '),
         {Kind::NotAChecksumLine, std::string(32, ' '), std::string(longest, ' '), true}},
        {"blanks only", std::string(giant, ' '), {Kind::Blank, "", ""}},
        {"a comment", "#" + std::string(giant, 'c'), {Kind::Comment, "", ""}},
    };
    for (const auto& c : cases) {
        // The line ends in CR LF here. A carriage return left on it would follow the last digit of
        // the tagged sums and make them near misses, as a trailing blank does in the MD5 test.
        EXPECT_EQ(Entries(c.line + "\r\n" + kSum + " *abc.txt"),
                  std::vector<TEntrySeen>({c.entry, {Kind::Entry, kSum, "abc.txt"}}))
            << c.what;
    }

    // No line break ends this file, so its one line has to be delivered at the end of the file,
    // and only the next call returns false.
    TListReader reader(Write("giant.md5", kSum + " *" + std::string(giant, 'a')));
    TKeptListLine line;
    ASSERT_TRUE(reader.ReadLine(line));
    // 32 digits, a blank and the asterisk make 34 bytes before the name. length counts the whole
    // line, 3,000,034 bytes, though only kWholeBytes of it are kept.
    EXPECT_EQ(line.length, giant + 34);
    EXPECT_TRUE(line.Cut());
    EXPECT_EQ(line.text.size(), TKeptListLine::kWholeBytes);
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST_F(ListFileEntries, EntriesFailInWordsWithoutOpeningWhatCannotBeMeant) {
    // All three files hold abc, the text that kSum belongs to. The second name has a real
    // backslash and the third a real line break, so the rows show whether escapes lead to the
    // right file.
    Write("abc.txt", "abc");
    Write("a\\b", "abc");
    Write("a\nb", "abc");
    const std::string folder = folder_.string();
    // kSum without its first digit and with a 0 added is still 32 valid digits, so the outcome is
    // a different sum; with g in front the line is refused instead. \b is not an accepted escape,
    // so that line is refused although a file named a\b exists. A name of PATH_MAX bytes is too
    // long for a path and is reported as not found.
    const struct {
        std::string line;
        TEntryOutcome outcome;
    } cases[] = {
        {kSum + " *abc.txt", TEntryOutcome::Matched},
        {"MD5 (abc.txt) = " + kUpperSum, TEntryOutcome::Matched},
        {"MD5(" + folder + "/abc.txt)= " + kSum, TEntryOutcome::Matched},
        {kSum + " *a\\b", TEntryOutcome::Matched},
        {"\\" + kSum + "  a\\\\b", TEntryOutcome::Matched},
        {"\\MD5 (a\\nb) = " + kSum, TEntryOutcome::Matched},
        {"\\" + kSum + "  a\\b", TEntryOutcome::NotAChecksumLine},
        {"MD5 (abc.txt) = " + kSum.substr(1), TEntryOutcome::NotAChecksumLine},
        {"g" + kSum.substr(1) + " *abc.txt", TEntryOutcome::NotAChecksumLine},
        {kSum.substr(1) + "0 *abc.txt", TEntryOutcome::DifferentSum},
        {kSum + " *" + std::string(PATH_MAX, 'a'), TEntryOutcome::FileNotFound},
    };
    // Relative names are looked up in the folder of this list path; the test never writes list.md5
    // itself. The row with the full path has to match as well.
    const TListFolder listFolder(folder + "/list.md5");
    for (const auto& c : cases) {
        TKeptListLine line;
        line.text = c.line;
        line.length = c.line.size();
        const TListEntry entry = ReadUnnamedListEntry(line);
        EXPECT_EQ(
            VerifyListedEntry(entry, listFolder, [](std::int32_t, std::int64_t, std::int64_t) {}),
            c.outcome)
            << c.line;
    }
}
