// Reading list lines in every form checksum tools write: "#" comments, tagged lines,
// escaped names, the lines that are no MD5 line, and names longer than a path, down to
// lines far longer than anything kept of them.
#include "scratch_folder.h"
#include "tasks/md5_file_reader.h"
#include "tasks/md5_list_entry.h"
#include "tasks/verify_entry.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using Kind = TMD5ListLineKind;

const std::string kSum = "900150983cd24fb0d6963f7d28e17f72"; // of "abc"
// The same sum in capitals. Reading keeps the case of the line, so an entry read from it holds
// this text and not kSum.
const std::string kUpperSum = "900150983CD24FB0D6963F7D28E17F72";

// The fields of an entry that the tests compare, with the equality and the printing that EXPECT_EQ
// needs. nameTooLong defaults to false, so only the cases with an overlong name spell it out.
struct TEntrySeen {
    Kind kind;
    std::string sum;
    std::string name;
    bool nameTooLong = false;
    bool operator==(const TEntrySeen&) const = default;
};

// Names here reach thousands of bytes, so a failure shows the size and the first 60 bytes only;
// substr takes a shorter name whole.
std::ostream& operator<<(std::ostream& out, const TEntrySeen& entry) {
    return out << "{kind " << static_cast<int>(entry.kind) << ", sum \"" << entry.sum
               << "\", name of " << entry.name.size() << " bytes \"" << entry.name.substr(0, 60)
               << "\"" << (entry.nameTooLong ? ", too long" : "") << "}";
}

TEntrySeen Seen(const TMD5ListEntry& entry) {
    return {entry.kind, entry.sum, entry.name, entry.nameTooLong};
}

// A line as the reader keeps a line that fits whole.
TEntrySeen ReadWhole(const std::string& line) {
    TMD5KeptLine kept;
    kept.text = line;
    // The length equals the size of the text, which marks the line as not cut. For a cut line the
    // length is the larger of the two.
    kept.length = line.size();
    return Seen(ReadMD5ListEntry(kept));
}

// Needed for pieces of two bytes, such as an escaped backslash or an accented letter, which the
// filling constructor of std::string cannot repeat.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

class MD5ListFile : public TScratchFolderTest {
protected:
    // Every line of a list with these bytes, as the verification reads them.
    std::vector<TEntrySeen> Entries(const std::string& bytes) {
        TMD5FileReader reader(Write("list.md5", bytes));
        std::vector<TEntrySeen> entries;
        // One object serves all the lines, so each read has to replace what the line before left
        // in it.
        TMD5KeptLine line;
        while (reader.ReadLine(line)) {
            // Checked for every line: however long the line in the file, the text kept in memory
            // stays within this bound.
            EXPECT_LE(line.text.size(), TMD5KeptLine::kWholeBytes);
            entries.push_back(Seen(ReadMD5ListEntry(line)));
        }
        return entries;
    }
};

} // namespace

TEST(MD5ListEntry, ReadsEveryFormAndItsNearMisses) {
    const std::string sum31 = kSum.substr(0, 31);
    // Columns are counted in bytes: 32 for the sum, two passed over, the rest the name. With a
    // single blank the second byte passed over is the "a", which leaves "bc.txt". A failed tagged
    // line is split the same way: "MD5 (a) = " takes 10 bytes, so 22 digits fill the sum, digits
    // 23 and 24 are dropped and the name starts at the 25th. A line under 32 bytes is all sum and
    // has no name.
    const struct {
        std::string line;
        // A tagged name runs to the last closing mark before the sum, so "a) = b" stays one name.
        // After a leading backslash an unknown or unfinished escape spoils the whole line; the
        // columns then count that backslash as the first byte, which pushes the last digit of the
        // sum into the two bytes passed over.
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
        {kSum + " abc.txt", {Kind::Entry, kSum, "bc.txt"}},
        {kSum + " *abc.txt \t", {Kind::Entry, kSum, "abc.txt \t"}},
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
         {Kind::NotMD5Line, "MD5 (a) = " + sum31.substr(0, 22), sum31.substr(24)}},
        {"MD5 (a)= x", {Kind::NotMD5Line, "MD5 (a)= x", ""}},
        {"md5 (a) = " + kSum,
         {Kind::NotMD5Line, "md5 (a) = " + kSum.substr(0, 22), kSum.substr(24)}},
        {"MD5 (a) = " + kSum + " ",
         {Kind::NotMD5Line, "MD5 (a) = " + kSum.substr(0, 22), kSum.substr(24) + " "}},
        {"MD5 (a) = " + kSum + "0",
         {Kind::NotMD5Line, "MD5 (a) = " + kSum.substr(0, 22), kSum.substr(24) + "0"}},
        {"SHA256 (a) = " + kSum + kSum,
         {Kind::NotMD5Line, "SHA256 (a) = " + kSum.substr(0, 19), kSum.substr(21) + kSum}},
        {"\\" + kSum + " *a\\tb", {Kind::NotMD5Line, "\\" + sum31, "*a\\tb"}},
        {"\\" + kSum + " *a\\", {Kind::NotMD5Line, "\\" + sum31, "*a\\"}},
        {"\\\\" + kSum + " *a", {Kind::NotMD5Line, "\\\\" + kSum.substr(0, 30), " *a"}},
        {"\\;note", {Kind::NotMD5Line, "\\;note", ""}},
        {" " + kSum + " *abc.txt", {Kind::NotMD5Line, " " + sum31, "*abc.txt"}},
        {"   ;note", {Kind::NotMD5Line, "   ;note", ""}},
        {sum31, {Kind::NotMD5Line, sum31, ""}},
        {"g" + sum31 + " *abc.txt", {Kind::NotMD5Line, "g" + sum31, "abc.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadWhole(c.line), c.entry) << c.line;
}

TEST_F(MD5ListFile, NamesLongerThanAPathNameNoFileAndAreKeptOnlyInPart) {
    // PATH_MAX counts the closing null byte, so the longest name has one byte less.
    const std::size_t longest = PATH_MAX - 1;
    const std::string longestName(longest, 'n');
    // The limit holds for the name after unescaping: this many doubled backslashes take twice the
    // bytes in the line and still fit.
    const std::string backslashes(longest, '\\');
    // "é" is two bytes: a cut at the longest name falls inside one and steps back.
    const std::string accents = Repeat("\xC3\xA9", longest / 2 + 1);
    // With a PATH_MAX of 4096 the longest name is 4095 bytes and the accents fill 4096. A cut at
    // 4095 would split the last pair, so 4094 bytes stay. The last case leaves more than the
    // longest name after its 34 column bytes, so it is too long as well.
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
         {Kind::NotMD5Line, "x" + std::string(31, 'y'), std::string(longest, 'y'), true}},
    };
    // The ordinary line after each long one shows that reading picks up again exactly at the next
    // line.
    for (const auto& c : cases)
        EXPECT_EQ(Entries(c.line + "\n" + kSum + " *abc.txt"),
                  std::vector<TEntrySeen>({c.entry, {Kind::Entry, kSum, "abc.txt"}}))
            << c.what;
}

// However long a line, it reads as one line: the next line reads as usual, and no more of
// it is kept than can tell its form, its sum and the start of its name.
TEST_F(MD5ListFile, AGiantLineReadsAsOneLineKeepingLittleOfIt) {
    const std::size_t giant = 3'000'000; // many read buffers
    const std::size_t longest = PATH_MAX - 1;
    // A tagged line has its sum at the very end, so the start alone cannot tell its form. Nor can
    // both ends tell blanks only from blanks with a letter three million bytes in from either
    // side.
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
         {Kind::NotMD5Line, "MD5 (" + std::string(27, 'a'), std::string(longest, 'a'), true}},
        {"blanks with one letter far inside",
         std::string(giant, ' ') + "x" + std::string(giant, ' '),
         {Kind::NotMD5Line, std::string(32, ' '), std::string(longest, ' '), true}},
        {"blanks only", std::string(giant, ' '), {Kind::Blank, "", ""}},
        {"a comment", "#" + std::string(giant, 'c'), {Kind::Comment, "", ""}},
    };
    for (const auto& c : cases) {
        // The carriage return must not count as part of the line: a tagged sum followed by one
        // more byte is no MD5 line.
        EXPECT_EQ(Entries(c.line + "\r\n" + kSum + " *abc.txt"),
                  std::vector<TEntrySeen>({c.entry, {Kind::Entry, kSum, "abc.txt"}}))
            << c.what;
    }

    // This list ends without a newline; its last line is still returned once, and only the next
    // read reports the end.
    TMD5FileReader reader(Write("giant.md5", kSum + " *" + std::string(giant, 'a')));
    TMD5KeptLine line;
    ASSERT_TRUE(reader.ReadLine(line));
    // The length counts the whole line and not the part kept: 32 digits, a blank, a star and the
    // name make 3,000,034.
    EXPECT_EQ(line.length, giant + 34);
    EXPECT_TRUE(line.Cut());
    EXPECT_EQ(line.text.size(), TMD5KeptLine::kWholeBytes);
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST_F(MD5ListFile, EntriesFailInWordsWithoutOpeningWhatCannotBeMeant) {
    // Three files with the same content, so the sum matches for each and the outcome depends on
    // how the name is read: one name holds a backslash, one a newline.
    Write("abc.txt", "abc");
    Write("a\\b", "abc");
    Write("a\nb", "abc");
    const std::string folder = folder_.string();
    // Capitals in the sum still match. "a\b" behind a leading backslash is an unknown escape and
    // gives NotMD5Line, although a file of that name and sum exists. Dropping the first digit and
    // adding a 0 keeps 32 digits, so that line is well formed and only its sum differs. A name of
    // PATH_MAX bytes is one too long and counts as a file not found.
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
        {"\\" + kSum + "  a\\b", TEntryOutcome::NotMD5Line},
        {"MD5 (abc.txt) = " + kSum.substr(1), TEntryOutcome::NotMD5Line},
        {"g" + kSum.substr(1) + " *abc.txt", TEntryOutcome::NotMD5Line},
        {kSum.substr(1) + "0 *abc.txt", TEntryOutcome::DifferentSum},
        {kSum + " *" + std::string(PATH_MAX, 'a'), TEntryOutcome::FileNotFound},
    };
    // Only the path of the list matters here, no such file is written: a bare name such as abc.txt
    // is looked up in the folder of this path, a full path is taken as it stands.
    const TListFolder listFolder(folder + "/list.md5");
    for (const auto& c : cases) {
        TMD5KeptLine line;
        line.text = c.line;
        line.length = c.line.size();
        const TMD5ListEntry entry = ReadMD5ListEntry(line);
        EXPECT_EQ(
            VerifyListedEntry(entry, listFolder, [](std::int32_t, std::int64_t, std::int64_t) {}),
            c.outcome)
            << c.line;
    }
}
