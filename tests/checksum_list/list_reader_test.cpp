// Reading checksum lists line by line: line ends, the end of the file, a byte-order mark, reading
// as it goes, and the failures of opening and reading the file.
#include "file_limits.h"
#include "scratch_folder.h"

#include "checksum_list/column_line.h"
#include "checksum_list/list_reader.h"
#include "checksum_list/text_file_error.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Shared steps for the tests below: put given bytes into a scratch file, read them back through
// TListReader, and collect the lines until ReadLine returns false. ReadLine has two forms, one
// filling a plain string and one filling a TKeptListLine with text, length and number, so each
// form has its own helper.
class ListReader : public TScratchFolderTest {
protected:
    // Every call writes list.md5 anew, and its reader is gone by the time it returns, so a table
    // of cases can go through one file name. The loop stops on false, not on an empty line,
    // because a blank line is a line of its own here.
    std::vector<std::string> Lines(const std::string& bytes,
                                   TListLineEnds lineEnds = TListLineEnds::CrOrLf) {
        TListReader reader(Write("list.md5", bytes), lineEnds);
        std::vector<std::string> lines;
        std::string line;
        while (reader.ReadLine(line))
            lines.push_back(line);
        return lines;
    }
    // The same lines as kept for a verification, with the length of each.
    std::vector<std::pair<std::string, std::uint64_t>> KeptLines(const std::string& bytes,
                                                                 TListLineEnds lineEnds) {
        TListReader reader(Write("list.md5", bytes), lineEnds);
        std::vector<std::pair<std::string, std::uint64_t>> lines;
        // One object takes line after line, so text or a length left over from a longer line
        // before would show in the result.
        TKeptListLine line;
        while (reader.ReadLine(line))
            lines.emplace_back(line.text, line.length);
        return lines;
    }
};

struct TReadCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

// 41 characters: 32 hex digits, a blank, an asterisk and the 7 of the name. Tests that check a
// length rely on there being no line end in it.
const std::string kAbc = "900150983cd24fb0d6963f7d28e17f72 *abc.txt";

} // namespace

TEST_F(ListReader, ReadsLinesByTheirEndsUpToTheEndOfTheFile) {
    // 32 digits and the two characters " *" make 34, so 40000 - 34 name characters bring the line
    // to exactly 40,000.
    const std::string longLine = std::string(32, 'a') + " *" + std::string(40000 - 34, 'n');
    // In "a\r\r\nb" the first CR ends "a", the second CR pairs with the LF and ends an empty line,
    // and "b" ends with the file. Literals are split after \x1a because a following "cd" would be
    // taken as more hex digits of the escape, and the s suffix keeps what comes after the NUL.
    // With 65,535 characters before it, the CR is byte 65,536 and its LF the first byte past 64
    // KiB.
    const TReadCase cases[] = {
        {"empty file", "", {}},
        {"Ctrl-Z first", "\x1a" + kAbc, {}},
        {"last line without line end", "a\r\nb", {"a", "b"}},
        {"single CR LF at the end", "a\r\n", {"a"}},
        {"CR LF CR LF at the end", "a\r\n\r\n", {"a", ""}},
        {"CR only", "a\rb\r", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"CR LF LF gives a blank line, not a shifted entry", "a\r\n\n" + kAbc, {"a", "", kAbc}},
        {"LF CR", "a\n\rb", {"a", "", "b"}},
        {"Ctrl-Z inside a line",
         "ab\x1a"
         "cd\r\nef",
         {"ab"}},
        {"Ctrl-Z right after a line end",
         "ab\r\n\x1a"
         "cd",
         {"ab"}},
        {"tab and NUL belong to the line", "a\tb\0c"s, {"a\tb\0c"s}},
        {"a line of 40,000 characters", longLine + "\r\n;x", {longLine, ";x"}},
        {"lines across the read buffer",
         std::string(70000, 'x') + "\r\n" + std::string(70000, 'y'),
         {std::string(70000, 'x'), std::string(70000, 'y')}},
        {"CR LF split by the read buffer",
         std::string(65535, 'x') + "\r\n" + "z",
         {std::string(65535, 'x'), "z"}},
    };
    // EXPECT, not ASSERT, lets the remaining cases run after a mismatch, and the case's name tells
    // which one failed.
    for (const TReadCase& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.lines) << c.what;
}

// The terminal mode reads lines as md5sum -c does: a name may hold a CR or a Ctrl-Z.
TEST_F(ListReader, ReadsCoreutilsLinesByLineFeedsAlone) {
    // An LF ends a line, and a single CR just before it, or just before the end of the file, is
    // dropped: "a\r\r\n" gives "a\r", and "a\rb\r" gives "a\rb". In the split case the CR is the
    // last byte of a 64 KiB block, so whether it belongs to the line is known once the next block
    // is read.
    const TReadCase cases[] = {
        {"CR inside a line", "a\rr\nb", {"a\rr", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR at the very end", "a\r", {"a"}},
        {"only one CR is dropped", "a\r\r\n", {"a\r"}},
        {"CR alone ends no line", "a\rb\r", {"a\rb"}},
        {"a line of a CR", "\r\na", {"", "a"}},
        {"Ctrl-Z is a character",
         "\x1a"
         "a\nb\x1a\nc",
         {"\x1a"
          "a",
          "b\x1a", "c"}},
        {"CR LF split by the read buffer",
         std::string(65535, 'x') + "\r\n" + "z",
         {std::string(65535, 'x'), "z"}},
    };
    for (const TReadCase& c : cases)
        EXPECT_EQ(Lines(c.bytes, TListLineEnds::Coreutils), c.lines) << c.what;

    // A long line keeps its head and tail; its last CR goes all the same.
    const std::string head(TKeptListLine::kHeadBytes, 'h');
    // The length counts the whole line, kHeadBytes + 1000 + 4, though the text may leave out the
    // middle; the CR is in neither. The second line fills the head exactly, so its CR is the first
    // byte beyond the head and has to go from there too.
    const std::string longLine = head + std::string(1000, 'm') + "tail";
    const auto kept = KeptLines(longLine + "\r\n" + head + "\r", TListLineEnds::Coreutils);
    // ASSERT, since the checks below index both elements.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].first.ends_with("mtail"));
    EXPECT_EQ(kept[0].second, longLine.size());
    EXPECT_EQ(kept[1], std::make_pair(head, std::uint64_t{head.size()}));
}

// Windows editors put a UTF-8 byte-order mark before the first entry; only those three
// bytes at the very start are skipped.
TEST_F(ListReader, SkipsAByteOrderMarkAtTheVeryStartOnly) {
    const std::string mark = "\xEF\xBB\xBF";
    // A mark alone gives no line at all, while a mark followed by CR LF gives one empty line. For
    // a partial mark, the two bytes already compared must come back as the start of the text.
    const TReadCase cases[] = {
        {"mark before the first entry", mark + kAbc + "\r\n", {kAbc}},
        {"mark alone", mark, {}},
        {"mark and Ctrl-Z", mark + "\x1a" + kAbc, {}},
        {"mark before an empty line", mark + "\r\n" + kAbc, {"", kAbc}},
        {"two marks: the second is text", mark + mark + kAbc, {mark + kAbc}},
        {"mark at the start of a later line is text", "a\r\n" + mark + kAbc, {"a", mark + kAbc}},
        {"part of a mark is text", "\xEF\xBB" + kAbc, {"\xEF\xBB" + kAbc}},
        {"mark after a blank is text", " " + mark, {" " + mark}},
    };
    for (const TReadCase& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.lines) << c.what;
}

// Comments and blank lines do come back from the reader; it is ClassifyColumnLine that tells them
// from entries. The empty file yields no lines, so its inner loop checks nothing.
TEST_F(ListReader, FilesWithoutEntries) {
    for (const std::string& bytes : {""s, ";a\r\n;b\r\n"s, "\r\n  \r\n\t\r\n"s, ";a\n;b\n"s}) {
        for (const std::string& line : Lines(bytes))
            EXPECT_NE(ClassifyColumnLine(line), TColumnLineKind::Entry) << line;
    }
}

TEST_F(ListReader, ReadsBackTheWorkedExample) {
    // Two files, empty.txt and abc.txt, listed by bare name: 88 bytes.
    const std::string bytes = "d41d8cd98f00b204e9800998ecf8427e *empty.txt\r\n"
                              "900150983cd24fb0d6963f7d28e17f72 *abc.txt\r\n";
    // 32 + 2 + 9 + 2 = 45 bytes for empty.txt and 32 + 2 + 7 + 2 = 43 for abc.txt.
    ASSERT_EQ(bytes.size(), 88u);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& line : Lines(bytes)) {
        // Stops here on a wrong kind, so that ListedSum and ListedName are asked about entries
        // alone.
        ASSERT_EQ(ClassifyColumnLine(line), TColumnLineKind::Entry);
        entries.emplace_back(ListedSum(line), ListedName(line));
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"d41d8cd98f00b204e9800998ecf8427e", "empty.txt"},
        {"900150983cd24fb0d6963f7d28e17f72", "abc.txt"}};
    EXPECT_EQ(entries, expected);
}

TEST_F(ListReader, ReadsTheFileAsItGoesNotWhole) {
    // Bytes appended after the first line was read are still found: nothing beyond the
    // first buffer was read ahead.
    const std::string path = Write("grow.md5", "a\r\n");
    TListReader reader(path);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "a");
    // The stream is a temporary, closed at the end of the statement, so the new bytes are in the
    // file before the next ReadLine. The reader has to ask the file again instead of settling on
    // the 3 bytes it had at first.
    std::ofstream(path, std::ios::binary | std::ios::app) << "b\r\n";
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "b");
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST_F(ListReader, ReadsNoFurtherThanALimitAndDropsTheLineItCuts) {
    struct TLimitCase {
        std::uint64_t limit;
        std::vector<std::string> lines;
    };
    // The file holds 8 bytes: "ab\n" ends at 3, "cd" at 5, its CR at 6, its LF at 7 and "e" at 8.
    // At limit 6 the CR is enough to complete "cd". At 100 the file ends before the limit does, so
    // "e" counts as a whole last line although it has no line end.
    const TLimitCase cases[] = {
        {0, {}},
        {3, {"ab"}},       // "ab\n" whole
        {5, {"ab"}},       // "cd" without its line end
        {6, {"ab", "cd"}}, // the CR that ends "cd"
        {100, {"ab", "cd", "e"}},
    };
    const std::string path = Write("limited.md5", "ab\ncd\r\ne");
    for (const TLimitCase& c : cases) {
        // A new reader for each case starts at the first byte, and the limit is set before
        // anything is read.
        TListReader reader(path);
        reader.ReadAtMost(c.limit);
        std::vector<std::string> lines;
        TKeptListLine line;
        while (reader.ReadLine(line))
            lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << "limit " << c.limit;
    }
}

TEST_F(ListReader, OpeningFailuresHaveTheProgramsMessages) {
    // Turns an attempt to open into text: the exception's message, or "opened" if the constructor
    // returns. An exception of an unrelated type is not caught and fails the test.
    auto messageOpening = [](const std::string& path) -> std::string {
        try {
            TListReader reader(path);
        } catch (const EInOutError& error) {
            return error.what();
        }
        return "opened";
    };
    EXPECT_EQ(messageOpening((folder_ / "missing.md5").string()), "File not found");
    EXPECT_EQ(messageOpening("missing-here.md5"), "File not found");
    EXPECT_EQ(messageOpening((folder_ / "no-folder" / "list.md5").string()), "Invalid filename");
    // A plain file standing where a folder should be gives the same message as a missing folder.
    const std::string file = Write("plain.txt", "x");
    EXPECT_EQ(messageOpening(file + "/list.md5"), "Invalid filename");

    // A path longer than 259 characters is used whole, not cut.
    fs::path deep = folder_;
    // Steps of 40 characters keep each folder name well under the 255 bytes Linux file systems
    // commonly allow, while the whole path grows past 300.
    while (deep.string().size() < 300)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    const std::string longPath = (deep / "list.md5").string();
    std::ofstream(longPath, std::ios::binary) << kAbc;
    EXPECT_EQ(messageOpening(longPath), "opened");
    // The first 259 characters name either a folder or nothing that exists, so a reader that cut
    // the path there could not have opened the list above.
    EXPECT_NE(messageOpening(longPath.substr(0, 259)), "opened");
}

TEST_F(ListReader, AListThatMayNotBeReadIsRefusedAsAccessDenied) {
    const std::string locked = Write("locked.md5", kAbc);
    fs::permissions(locked, fs::perms::none);
    // As root, only without the capabilities that override permissions.
    TObeyFilePermissions obey;
    // AT_EACCESS checks with the effective user and group, the ones open() goes by, where a plain
    // access() would use the real ones. If the file is still readable, the refusal cannot be
    // provoked.
    if (::faccessat(AT_FDCWD, locked.c_str(), R_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "this process reads files whatever their permission bits say";
    try {
        TListReader reader(locked);
        ADD_FAILURE() << "a list without read permission was opened";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "File access denied");
    }
}

// Present where the process has AddressSanitizer's run-time: in the sanitizer build, whose
// tests' own code is built without the sanitizers (tests/CMakeLists.txt).
extern "C" void __asan_init() __attribute__((weak));

// Lowers the descriptor limit, uses up what is left with copies of descriptor 0, and then tries to
// open a list. The list is written beforehand, as that needs a descriptor too.
TEST_F(ListReader, TooManyOpenFiles) {
    // The sanitizers check an object's type through a pipe of their own; with every
    // descriptor taken they cannot make one and report the exception as a false error.
    if (&__asan_init != nullptr)
        GTEST_SKIP() << "needs free file descriptors under the sanitizers; the plain build runs it";
    const std::string path = Write("list.md5", kAbc);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    std::vector<int> held;
    rlimit tight = old;
    // The soft limit alone changes; the hard limit stays as it was, so the old value can be put
    // back without privileges.
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    for (int fd; (fd = ::dup(0)) >= 0;)
        held.push_back(fd);
    // Kept aside and compared at the end, once the descriptors are closed and the limit is
    // restored, so that reporting a failure does not itself run out of descriptors.
    std::string message = "opened";
    try {
        TListReader reader(path);
    } catch (const EInOutError& error) {
        message = error.what();
    }
    for (int fd : held)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(message, "Too many open files");
}

TEST_F(ListReader, AReadingFailureGivesTheSystemsNumber) {
    // The start of our own memory is not mapped.
    TListReader reader("/proc/self/mem");
    std::string line;
    // The reader is built outside the try block because opening has to succeed: the failure must
    // come from the first read, at offset 0. Error 5 is EIO on Linux.
    try {
        reader.ReadLine(line);
        ADD_FAILURE() << "/proc/self/mem was read as a list";
    } catch (const EInOutError& error) {
        EXPECT_STREQ(error.what(), "I/O error 5");
    }
}

// Such a list might never end (/dev/zero) or never answer (a FIFO whose writer is silent).
TEST_F(ListReader, AListThatIsNoRegularFileIsRefusedBeforeReading) {
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang
    // the test instead of failing it.
    const std::string fifo = (folder_ / "fifo.md5").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = (folder_ / "socket.md5").string();
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for a closing NUL. copy() adds none; it comes from the zeroed
    // address.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string link = (folder_ / "link-to-folder.md5").string();
    ASSERT_EQ(::symlink(folder_.c_str(), link.c_str()), 0);
    // The link is followed to tell what it leads to, but the message names the path as it was
    // given, not its target.
    const std::pair<std::string, std::string> cases[] = {
        {folder_.string(), "Cannot read " + folder_.string() + ": it is a folder"},
        {link, "Cannot read " + link + ": it is a folder"},
        {fifo, "Cannot read " + fifo + ": it is not a regular file"},
        {socketPath, "Cannot read " + socketPath + ": it is not a regular file"},
        {"/dev/zero", "Cannot read /dev/zero: it is not a regular file"},
        {"/dev/null", "Cannot read /dev/null: it is not a regular file"},
    };
    for (const auto& [path, message] : cases) {
        try {
            TListReader reader(path);
            ADD_FAILURE() << path << " was opened as a list";
        } catch (const ENotAListFileError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    ::close(listening);
}

TEST_F(ListReader, ReadsTheSignedTextOfAClearsignedListInTheWindowsReading) {
    const std::string signature =
        "-----BEGIN PGP SIGNATURE-----\r\n\r\niHUEARYIAB0WIQQ\r\n=zb/o\r\n"
        "-----END PGP SIGNATURE-----\r\n";
    // Three signed lines: a plain entry, one whose leading dash is escaped as "- -", and an entry
    // with a blank and a tab at its end.
    const std::string message = "-----BEGIN PGP SIGNED MESSAGE-----\r\nHash: SHA256\r\n\r\n" +
                                kAbc + "\r\n- -dashed.sfv 352441C2\r\n" + kAbc + " \t\r\n" +
                                signature;
    // The armour counts when it opens the file, a byte-order mark before it making no difference.
    // With one entry ahead of it, every line comes back as written, the dash escape and the
    // trailing blanks included.
    const std::vector<TReadCase> cases = {
        {"armour, headers and signature are no lines; a dash escape and the blanks that "
         "the signature leaves out are dropped",
         message,
         {kAbc, "-dashed.sfv 352441C2", kAbc}},
        {"nothing after the signature's end is part of the list, a second message neither",
         message + "ab  unsigned.iso\r\n" + message,
         {kAbc, "-dashed.sfv 352441C2", kAbc}},
        {"after a byte-order mark", "\xEF\xBB\xBF" + message, {kAbc, "-dashed.sfv 352441C2", kAbc}},
        {"armour that does not open the file is text",
         kAbc + "\r\n" + message,
         {kAbc, "-----BEGIN PGP SIGNED MESSAGE-----", "Hash: SHA256", "", kAbc,
          "- -dashed.sfv 352441C2", kAbc + " \t", "-----BEGIN PGP SIGNATURE-----", "",
          "iHUEARYIAB0WIQQ", "=zb/o", "-----END PGP SIGNATURE-----"}},
    };
    for (const TReadCase& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.lines) << c.what;

    // The kept lines say the same, and their lengths are those of what is kept.
    const auto kept = KeptLines(message, TListLineEnds::CrOrLf);
    ASSERT_EQ(kept.size(), 3u);
    // The line takes 22 characters in the file; without the escape "- " it has 20. The next one
    // likewise counts 41, without its blank and tab.
    EXPECT_EQ(kept[1], std::make_pair("-dashed.sfv 352441C2"s, std::uint64_t{20}));
    EXPECT_EQ(kept[2], std::make_pair(kAbc, std::uint64_t{kAbc.size()}));
}

TEST_F(ListReader, CoreutilsReadingTakesAClearsignedListAsItIs) {
    const std::string message =
        "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n- -x\n" + kAbc +
        " \n"
        "-----BEGIN PGP SIGNATURE-----\n\nabc\n-----END PGP SIGNATURE-----\n";
    // Armour lines, the escape in "- -x" and the blank after the entry all stay. The parentheses
    // around the vector keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Lines(message, TListLineEnds::Coreutils),
              (std::vector<std::string>{"-----BEGIN PGP SIGNED MESSAGE-----", "Hash: SHA256", "",
                                        "- -x", kAbc + " ", "-----BEGIN PGP SIGNATURE-----", "",
                                        "abc", "-----END PGP SIGNATURE-----"}));
}

// A kept line knows its number in the file, blank lines and comments counted, whatever ends
// the lines before it, as an editor numbers them.
TEST_F(ListReader, KeptLinesAreNumberedFromOne) {
    TListReader reader(Write("list.md5", "\xEF\xBB\xBF; a\r\n\r\nb\rc\nd"));
    std::vector<std::pair<std::string, std::uint64_t>> numbered;
    TKeptListLine line;
    while (reader.ReadLine(line))
        numbered.emplace_back(line.text, line.number);
    EXPECT_EQ(numbered, (std::vector<std::pair<std::string, std::uint64_t>>{
                            {"; a", 1}, {"", 2}, {"b", 3}, {"c", 4}, {"d", 5}}));
}
