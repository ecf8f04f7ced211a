// The terminal mode run as users run it: lists, options and files with the standard
// output, standard error and exit status each gives, the same under one job and four,
// and the same as this machine's `md5sum -c` wherever the two are meant to agree.
#include "check_process.h"
#include "info/GetFileVerInfo.h"
#include "platform/executable_path.h"
#include "scratch_folder.h"
#include "text_difference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Where the children, which run as nobody when the tests run as root, may start it.
const std::string kProgram = ProgramForChildren(MKSUMW_PROGRAM, MKSUMW_WINDOW_MODULE);

// Sums of the fixture's files.
const std::string kSumA = "900150983cd24fb0d6963f7d28e17f72";         // "abc"
const std::string kSumB = "d16fb36f0911f878998c136191af705e";         // "xyz"
// This sum and the next two belong to files with awkward names. Each has contents of its own, so
// an OK shows that the unescaped name led to the right file.
const std::string kSumBackslash = "7694f4a66316e53c8cdd9d9954bd611d"; // "q"
const std::string kSumLineFeed = "7b8b965ad4bca0e41ab51de7b31363a1";  // "n"
const std::string kSumSpace = "03c7c0ace395d80182db07ae2c30f034";     // "s"
// The sums with A in their names are of the file a, which holds "abc", and those with B of the
// file b, which holds "xyz". Pairing an A sum with b is how rows get a mismatch.
const std::string kSha1A = "a9993e364706816aba3e25717850c26c9cd0d89d";
const std::string kSha256A = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kSha256B = "3608bca1e44ea6c4d268eb6db02260269892c0b42b86bbf1e77a6fa16c3c9282";
const std::string kSha512A = "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                             "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";
// It has 128 hexadecimal digits, just as kSha512A has, so length alone cannot tell a BLAKE2b line
// from a SHA-512 one.
const std::string kBlake2A = "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
                             "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923";

// The name goes in as given. A row whose name needs escaping writes the escapes itself and puts
// the leading backslash before the line.
std::string Line(const std::string& sum, const std::string& name) {
    return sum + "  " + name + "\n";
}

// The bytes are written unchanged, with no line end added, so a row can leave its last line
// unfinished.
struct TList {
    std::string name;
    std::string bytes;
};

// The rows name their fields, and C++ requires such initializers in the order of declaration, so
// moving a field here means reordering the rows too. A row without err expects an empty standard
// error, and one without input gives the program empty standard input.
struct TCheckCase {
    const char* what;
    std::vector<TList> lists;      // written into the fixture's folder first
    std::vector<std::string> args; // after the program's name; the first is -c or --check
    std::string input{};           // standard input
    std::string out;
    std::string err{};
    int status = 0;
    // false where the two differ on purpose (the manual page's DIFFERENCES FROM md5sum -c);
    // the peer is md5sum, or the tool whose lists the first list's name says (sha256sum
    // for "*.sha256", b2sum for "*.b2").
    bool peerAgrees = true;
};

const std::string kImproper = "900150983cd24fb0d6963f7d28e17f7\n"; // 31 digits
// A well-formed line that fails: the sum is that of "abc" while b holds "xyz".
const std::string kMismatch = Line(kSumA, "b");

// When several warnings apply they come in a fixed order: improperly formatted lines, then
// unreadable files, then mismatches. Bad lines alone leave the status at 0 unless --strict is
// given. The spacing of the first plain line governs the later ones: after "SUM a", the line "SUM
// a" names " a" with a leading blank, while after "SUM  a" the line "SUM b" is improperly
// formatted.
const TCheckCase kCases[] = {
    {.what = "every file matches",
     .lists = {{"l.md5", Line(kSumA, "a") + Line(kSumB, "b")}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\nb: OK\n",
     .status = 0},
    {.what = "sum in upper case, binary marker",
     .lists = {{"l.md5", "900150983CD24FB0D6963F7D28E17F72 *a\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\n",
     .status = 0},
    {.what = "a sum differs",
     .lists = {{"l.md5", Line(kSumA, "a") + kMismatch}},
     .args = {"--check", "l.md5"},
     .out = "a: OK\nb: FAILED\n",
     .err = "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1},
    {.what = "missing and unreadable files",
     .lists = {{"l.md5", Line(kSumA, "nope") + Line(kSumA, "locked") + Line(kSumA, "dir") +
                             Line(kSumA, "sp ace2")}},
     .args = {"-c", "l.md5"},
     .out = "nope: FAILED open or read\nlocked: FAILED open or read\ndir: FAILED open or read\n"
            "sp ace2: FAILED open or read\n",
     .err = "MKSUMW: nope: No such file or directory\nMKSUMW: locked: Permission denied\n"
            "MKSUMW: dir: Is a directory\nMKSUMW: 'sp ace2': No such file or directory\n"
            "MKSUMW: WARNING: 4 listed files could not be read\n",
     .status = 1},
    {.what = "a FIFO fails at once",
     .lists = {{"l.md5", Line(kSumA, "fifo") + Line(kSumA, "a")}},
     .args = {"-c", "l.md5"},
     .out = "fifo: FAILED open or read\na: OK\n",
     .err = "MKSUMW: fifo: Not a regular file\nMKSUMW: WARNING: 1 listed file could not be read\n",
     .status = 1,
     .peerAgrees = false},
    {.what = "a device fails at once",
     .lists = {{"l.md5", Line(kSumA, "/dev/zero")}},
     .args = {"-c", "l.md5"},
     .out = "/dev/zero: FAILED open or read\n",
     .err = "MKSUMW: /dev/zero: Not a regular file\n"
            "MKSUMW: WARNING: 1 listed file could not be read\n",
     .status = 1,
     .peerAgrees = false},
    {.what = "improperly formatted lines",
     .lists = {{"l.md5", kImproper + Line(kSumA, "a") + "junk\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\n",
     .err = "MKSUMW: WARNING: 2 lines are improperly formatted\n",
     .status = 0},
    {.what = "improperly formatted, --strict",
     .lists = {{"l.md5", kImproper + Line(kSumA, "a")}},
     .args = {"-c", "--strict", "l.md5"},
     .out = "a: OK\n",
     .err = "MKSUMW: WARNING: 1 line is improperly formatted\n",
     .status = 1},
    {.what = "improperly formatted, --warn",
     .lists = {{"l.md5", Line(kSumA, "a") + kImproper}},
     .args = {"-c", "-w", "l.md5"},
     .out = "a: OK\n",
     .err = "MKSUMW: l.md5: 2: improperly formatted MD5 checksum line\n"
            "MKSUMW: WARNING: 1 line is improperly formatted\n",
     .status = 0},
    {.what = "comments and empty lines",
     .lists = {{"l.md5", "# made by hand\n\n" + Line(kSumA, "a") + "\n"}},
     .args = {"-c", "--strict", "l.md5"},
     .out = "a: OK\n",
     .status = 0},
    {.what = "a line of blanks is no checksum line",
     .lists = {{"l.md5", Line(kSumA, "a") + " \t \n"}},
     .args = {"-c", "--strict", "l.md5"},
     .out = "a: OK\n",
     .err = "MKSUMW: WARNING: 1 line is improperly formatted\n",
     .status = 1},
    {.what = "a line starting with ; is no checksum line",
     .lists = {{"l.md5", ";note\n" + Line(kSumA, "a")}},
     .args = {"-c", "-w", "l.md5"},
     .out = "a: OK\n",
     .err = "MKSUMW: l.md5: 1: improperly formatted MD5 checksum line\n"
            "MKSUMW: WARNING: 1 line is improperly formatted\n",
     .status = 0},
    {.what = "leading blanks and tabs, untagged and tagged",
     .lists = {{"l.md5",
                "  " + Line(kSumA, "a") + "\t" + kSumB + " *b\n \tMD5 (a) = " + kSumA + "\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\nb: OK\na: OK\n",
     .status = 0},
    {.what = "tagged with blanks and tabs around =",
     .lists = {{"l.md5", "MD5 (a)=\t " + kSumA + "\nMD5(b) = " + kSumB + "\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\nb: OK\n",
     .status = 0},
    {.what = "a single space, then two: the second name starts with a blank",
     .lists = {{"l.md5", kSumA + " a\n" + kSumA + "  a\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\n a: FAILED open or read\n",
     .err = "MKSUMW: ' a': No such file or directory\n"
            "MKSUMW: WARNING: 1 listed file could not be read\n",
     .status = 1},
    {.what = "two spaces, then one: the second line is improperly formatted",
     .lists = {{"l.md5", kSumA + "  a\n" + kSumB + " b\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\n",
     .err = "MKSUMW: WARNING: 1 line is improperly formatted\n",
     .status = 0},
    {.what = "a list on standard input naming -",
     .lists = {},
     .args = {"-c"},
     .input = Line(kSumA, "-"),
     .out = "",
     .err = "MKSUMW: 'standard input': no properly formatted checksum lines found\n",
     .status = 1},
    {.what = "a list given as /dev/stdin",
     .lists = {},
     .args = {"-c", "/dev/stdin"},
     .input = Line(kSumA, "a") + kMismatch,
     .out = "a: OK\nb: FAILED\n",
     .err = "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1},
    {.what = "a SHA-256 list",
     .lists = {{"l.sha256", Line(kSha256A, "a") + kSha256A + " *b\n" + kSha256B + " b\n"}},
     .args = {"-c", "l.sha256"},
     .out = "a: OK\nb: FAILED\n",
     .err = "MKSUMW: WARNING: 1 line is improperly formatted\n"
            "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1},
    {.what = "a tagged SHA-256 list, --warn",
     .lists = {{"l.sha256", "SHA256 (a) = " + kSha256A + "\nSHA256(b)= " + kSha256B +
                                "\nSHA256 (a) = " + kSha256A.substr(1) + "\n"}},
     .args = {"-c", "-w", "l.sha256"},
     .out = "a: OK\nb: OK\n",
     .err = "MKSUMW: l.sha256: 3: improperly formatted SHA256 checksum line\n"
            "MKSUMW: WARNING: 1 line is improperly formatted\n",
     .status = 0},
    {.what = "a b2sum list, plain and tagged",
     .lists = {{"l.b2", Line(kBlake2A, "a") + "BLAKE2b (a) = " + kBlake2A +
                            "\nBLAKE2b-512 (b) = " + kBlake2A + "\n"}},
     .args = {"-c", "l.b2"},
     .out = "a: OK\na: OK\nb: FAILED\n",
     .err = "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1},
    {.what = "a SHA-1 and a SHA-512 list",
     .lists = {{"l.sha1", Line(kSha1A, "a")}, {"l.sha512", Line(kSha512A, "a")}},
     .args = {"-c", "l.sha1", "l.sha512"},
     .out = "a: OK\na: OK\n",
     .status = 0,
     .peerAgrees = false},
    {.what = "a list mixing algorithms",
     .lists = {{"mixed", Line(kSumA, "a") + Line(kSha1A, "a") + Line(kSha256A, "a") +
                             Line(kSha512A, "a") + "SHA2-256(b)= " + kSha256B + "\n"}},
     .args = {"-c", "mixed"},
     .out = "a: OK\na: OK\na: OK\na: OK\nb: OK\n",
     .status = 0,
     .peerAgrees = false},
    {.what = "--algorithm takes only its own lines",
     .lists = {{"mixed", Line(kSumA, "a") + Line(kSha256A, "a")}},
     .args = {"-c", "-a", "sha256", "-w", "mixed"},
     .out = "a: OK\n",
     .err = "MKSUMW: mixed: 1: improperly formatted SHA256 checksum line\n"
            "MKSUMW: WARNING: 1 line is improperly formatted\n",
     .status = 0,
     .peerAgrees = false},
    {.what = "an unknown algorithm",
     .lists = {},
     .args = {"-c", "--algorithm=sha3"},
     .out = "",
     .err = "MKSUMW: invalid argument 'sha3' for '--algorithm' (md5, sha1, sha224, sha256, sha384, "
            "sha512, blake2b)\nTry 'MKSUMW --help' for more information.\n",
     .status = 1,
     .peerAgrees = false},
    {.what = "an SFV list",
     .lists = {{"l.sfv", "; made by hand\nsp ace 1B0ECF0B\na 352441C2\nb 00000000\n"}},
     .args = {"-c", "l.sfv"},
     .out = "sp ace: OK\na: OK\nb: FAILED\n",
     .err = "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1,
     .peerAgrees = false},
    {.what = "--ignore-missing, some missing",
     .lists = {{"l.md5", Line(kSumA, "nope") + Line(kSumA, "a")}},
     .args = {"-c", "--ignore-missing", "l.md5"},
     .out = "a: OK\n",
     .status = 0},
    {.what = "--ignore-missing, all missing",
     .lists = {{"l.md5", Line(kSumA, "nope")}},
     .args = {"-c", "--ignore-missing", "l.md5"},
     .out = "",
     .err = "MKSUMW: l.md5: no file was verified\n",
     .status = 1},
    {.what = "--quiet",
     .lists = {{"l.md5", Line(kSumA, "a") + kMismatch}},
     .args = {"-c", "--quiet", "l.md5"},
     .out = "b: FAILED\n",
     .err = "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1},
    {.what = "--status",
     .lists = {{"l.md5", Line(kSumA, "a") + kMismatch + Line(kSumA, "nope") + kImproper}},
     .args = {"-c", "--status", "l.md5"},
     .out = "",
     .err = "MKSUMW: nope: No such file or directory\n",
     .status = 1},
    {.what = "--status, all well",
     .lists = {{"l.md5", Line(kSumA, "a")}},
     .args = {"-c", "--status", "l.md5"},
     .out = "",
     .status = 0},
    {.what = "empty list",
     .lists = {{"l.md5", ""}},
     .args = {"-c", "l.md5"},
     .out = "",
     .err = "MKSUMW: l.md5: no properly formatted checksum lines found\n",
     .status = 1},
    {.what = "list from standard input",
     .lists = {},
     .args = {"-c"},
     .input = Line(kSumA, "a"),
     .out = "a: OK\n",
     .status = 0},
    {.what = "list from standard input, named -",
     .lists = {},
     .args = {"-c", "-", "--quiet"},
     .input = kMismatch,
     .out = "b: FAILED\n",
     .err = "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1},
    {.what = "empty standard input",
     .lists = {},
     .args = {"-c"},
     .out = "",
     .err = "MKSUMW: 'standard input': no properly formatted checksum lines found\n",
     .status = 1},
    {.what = "two lists in one call",
     .lists = {{"1.md5", kMismatch}, {"2.md5", Line(kSumA, "a") + kImproper}},
     .args = {"-c", "1.md5", "2.md5"},
     .out = "b: FAILED\na: OK\n",
     .err = "MKSUMW: WARNING: 1 computed checksum did NOT match\n"
            "MKSUMW: WARNING: 1 line is improperly formatted\n",
     .status = 1},
    {.what = "a list that does not exist",
     .lists = {},
     .args = {"-c", "nolist.md5"},
     .out = "",
     .err = "MKSUMW: nolist.md5: No such file or directory\n",
     .status = 1},
    {.what = "a list that is a folder",
     .lists = {},
     .args = {"-c", "dir"},
     .out = "",
     .err = "MKSUMW: dir: Is a directory\n",
     .status = 1,
     .peerAgrees = false},
    {.what = "a list named like an option",
     .lists = {{"-l.md5", Line(kSumA, "a")}},
     .args = {"-c", "./-l.md5"},
     .out = "a: OK\n",
     .status = 0},
    {.what = "a list after --",
     .lists = {{"-l.md5", Line(kSumA, "a")}},
     .args = {"-c", "--", "-l.md5"},
     .out = "a: OK\n",
     .status = 0},
    {.what = "a name with a line feed",
     .lists = {{"l.md5", "\\" + Line(kSumLineFeed, "line\\nfeed")}},
     .args = {"-c", "l.md5"},
     .out = "\\line\\nfeed: OK\n",
     .status = 0},
    {.what = "a name with a backslash",
     .lists = {{"l.md5", "\\" + Line(kSumBackslash, "back\\\\slash")}},
     .args = {"-c", "l.md5"},
     .out = "\\back\\\\slash: OK\n",
     .status = 0,
     .peerAgrees = false},
    // Only a LF ends a line, and one CR before it is dropped: a CR or Ctrl-Z anywhere else
    // is part of the name, so "a<CR>r" is that file, damaged, never the intact "a".
    {.what = "a CR inside a name",
     .lists = {{"l.md5", kSumA + "  a\rr\n" + kSumA + "  a\rx\n"}},
     .args = {"-c", "l.md5"},
     .out = "\\a\\rr: FAILED\n\\a\\rx: FAILED open or read\n",
     .err = "MKSUMW: 'a'$'\\r''x': No such file or directory\n"
            "MKSUMW: WARNING: 1 listed file could not be read\n"
            "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1},
    {.what = "CR LF line ends, and a CR at the very end",
     .lists = {{"l.md5", Line(kSumA, "a\r") + kSumB + "  b\r"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\nb: OK\n",
     .status = 0},
    {.what = "two CRs before a LF, a Ctrl-Z after a name",
     .lists = {{"l.md5", Line(kSumA, "a\r\r") + Line(kSumA, "a\x1a")}},
     .args = {"-c", "l.md5"},
     .out = "\\a\\r: FAILED open or read\na\x1a: FAILED open or read\n",
     .err = "MKSUMW: 'a'$'\\r': No such file or directory\n"
            "MKSUMW: 'a'$'\\032': No such file or directory\n"
            "MKSUMW: WARNING: 2 listed files could not be read\n",
     .status = 1},
    {.what = "a name with a space",
     .lists = {{"l.md5", Line(kSumSpace, "sp ace")}},
     .args = {"-c", "l.md5"},
     .out = "sp ace: OK\n",
     .status = 0},
    {.what = "tagged lines",
     .lists = {{"l.md5", "MD5 (a) = " + kSumA + "\nMD5 (b) = " + kSumA + "\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\nb: FAILED\n",
     .err = "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1},
    {.what = "an openssl line",
     .lists = {{"l.md5", "MD5(a)= " + kSumA + "\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\n",
     .status = 0},
    {.what = "CR LF line ends",
     .lists = {{"l.md5", kSumA + "  a\r\n" + kSumB + "  b\r\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\nb: OK\n",
     .status = 0},
    {.what = "one space after the sum",
     .lists = {{"l.md5", kSumA + " a\n"}},
     .args = {"-c", "l.md5"},
     .out = "a: OK\n",
     .status = 0},
    {.what = "an unknown option",
     .lists = {},
     .args = {"-c", "--bogus"},
     .out = "",
     .err = "MKSUMW: unrecognized option '--bogus'\nTry 'MKSUMW --help' for more information.\n",
     .status = 1},
    {.what = "an unknown letter",
     .lists = {},
     .args = {"-c", "-x"},
     .out = "",
     .err = "MKSUMW: invalid option -- 'x'\nTry 'MKSUMW --help' for more information.\n",
     .status = 1},
    // Options in any order, as sha256sum takes them; and options of the check without it.
    {.what = "options after the list",
     .lists = {{"o.sha256", Line(kSha256A, "a") + Line(kSha256A, "b")}},
     .args = {"-c", "o.sha256", "--quiet", "--strict"},
     .out = "b: FAILED\n",
     .err = "MKSUMW: WARNING: 1 computed checksum did NOT match\n",
     .status = 1},
    {.what = "options before --check, -- ending them",
     .lists = {{"-o.sha256", Line(kSha256A, "a")}},
     .args = {"--status", "--check", "--", "-o.sha256"},
     .out = "",
     .status = 0},
    {.what = "the check's options without --check",
     .lists = {{"o.sha256", Line(kSha256A, "a")}},
     .args = {"--strict", "--status", "o.sha256"},
     .out = "",
     .err = "MKSUMW: the --status option is meaningful only when verifying checksums\n"
            "Try 'MKSUMW --help' for more information.\n",
     .status = 1},
    {.what = "an unknown option, with --check after it",
     .lists = {{"o.sha256", Line(kSha256A, "a")}},
     .args = {"-x", "--check", "o.sha256"},
     .out = "",
     .err = "MKSUMW: invalid option -- 'x'\nTry 'MKSUMW --help' for more information.\n",
     .status = 1},
    {.what = "an unknown long option after the list",
     .lists = {{"o.sha256", Line(kSha256A, "a")}},
     .args = {"o.sha256", "--bogus"},
     .out = "",
     .err = "MKSUMW: unrecognized option '--bogus'\n"
            "Try 'MKSUMW --help' for more information.\n",
     .status = 1},
    {.what = "the algorithm named before --check",
     .lists = {{"o.sha256", Line(kSha256A, "a") + Line(kSumA, "a")}},
     .args = {"-a", "sha256", "--check", "o.sha256"},
     .out = "a: OK\n",
     .err = "MKSUMW: WARNING: 1 line is improperly formatted\n", // the MD5 line
     .status = 0,
     .peerAgrees = false}, // sha256sum has no -a
    {.what = "no number of jobs",
     .lists = {},
     .args = {"-c", "--jobs=many"},
     .out = "",
     .err = "MKSUMW: invalid number of jobs: 'many' (1 to 1024)\n"
            "Try 'MKSUMW --help' for more information.\n",
     .status = 1,
     .peerAgrees = false},
};

// Without this, googletest would show a failing parameter as raw bytes. It sits in the same
// namespace as TCheckCase so that argument-dependent lookup finds it.
void PrintTo(const TCheckCase& row, std::ostream* out) {
    *out << row.what;
}

// The files that lists name, in a folder that the child's user may read.
class CheckModeTest : public ::testing::TestWithParam<TCheckCase> {
protected:
    // Googletest treats the table's rows and the TEST_F tests as two suites, so this runs once for
    // each of them. Within a suite the tests share one folder, and what a test leaves there is
    // seen by the next.
    static void SetUpTestSuite() {
        // This has to come first, because Write below goes through scratch_.
        scratch_ = new TScratchFolder();
        folder_ = scratch_->Path();
        fs::permissions(folder_, fs::perms::all, fs::perm_options::add); // lists go here too
        Write("a", "abc");
        Write("b", "xyz");
        Write("locked", "locked");
        // Write gives the file its read rights, so they are taken away afterwards. A process run
        // as root could still read it, and then the row that expects "Permission denied" would
        // fail.
        fs::permissions(folder_ / "locked", fs::perms::none);
        Write("back\\slash", "q");
        Write("line\nfeed", "n");
        Write("sp ace", "s");
        // Its contents are not "abc", so a list giving kSumA for this name must report FAILED. An
        // OK would mean that the name was cut at the CR and a was opened instead.
        Write("a\rr", "abc, damaged");
        fs::create_directory(folder_ / "dir");
        ::mkfifo((folder_ / "fifo").c_str(), 0644);
    }
    // The pointer is cleared because the suite can be set up again in the same process.
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    // A skip in SetUp keeps the test's body from running, so an environment where the child cannot
    // start gives a skipped test with its reason instead of a row of misleading failures. An empty
    // reason means that it can run.
    void SetUp() override {
        if (const std::string why = WhyChildrenCannotRun(kProgram, folder_.string()); !why.empty())
            GTEST_SKIP() << why;
    }

    // Static because SetUpTestSuite calls it before a test object exists. Writing a name again
    // replaces the file, which tests use to damage a file and to restore it.
    static void Write(const std::string& name, const std::string& bytes) {
        const fs::path path = scratch_->Write(name, bytes);
        // The rights are set outright, not added, so a strict umask cannot keep the child's user
        // from reading the file.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
    }

    // Runs in the fixture's folder, so the lists in args and the files of a shell command can be
    // given by plain name.
    static TProcessResult Run(const std::string& program, std::vector<std::string> args,
                              const std::string& input) {
        return RunProcess(program, args, folder_.string(), input);
    }

    // Makes {"-c", "l.md5"} into {"-c", "--jobs", "4", "l.md5"}. The option goes right after the
    // first argument and not at the end, where a preceding "--" would turn it into the name of a
    // list. The arguments must not be empty, or the insertion point would lie past the end.
    static std::vector<std::string> WithJobs(std::vector<std::string> args, const char* jobs) {
        args.insert(args.begin() + 1, {"--jobs", jobs});
        return args;
    }

    // Static because googletest makes a new fixture object for each test, while the folder has to
    // outlast them.
    static inline TScratchFolder* scratch_ = nullptr;
    static inline fs::path folder_;
};

// A result line as coreutils writes it from 9.2 on, where a name with a CR is escaped like
// one with a LF; earlier releases print the CR as it is.
std::string CREscaped(const std::string& out) {
    // Goes through the text line by line. For example "a<CR>r: FAILED" becomes "\a\rr: FAILED",
    // with a backslash in front and the CR written as a backslash and an r.
    std::string escaped;
    std::size_t start = 0;
    while (start < out.size()) {
        // The last line may lack a line feed; end is then npos, substr takes the rest, and start
        // moves to the end of the text, which stops the loop.
        const std::size_t end = out.find('\n', start);
        std::string line = out.substr(start, end - start);
        start = end == std::string::npos ? out.size() : end + 1;
        // The last ": " is taken because a file name may contain one itself, while the result
        // after it does not.
        const std::size_t colon = line.rfind(": ");
        // Without a CR, find gives npos, which is not below colon, so the line stays as it is. A
        // line that already starts with a backslash was escaped by the tool and must not be
        // escaped twice.
        if (colon != std::string::npos && line.find('\r') < colon && !line.starts_with('\\'))
            line = "\\" + Replaced(Replaced(line.substr(0, colon), "\\", "\\\\"), "\r", "\\r") +
                   line.substr(colon);
        // The line feed is put back only where there was one, so text with an unfinished last line
        // keeps its length.
        escaped += line + (end == std::string::npos ? "" : "\n");
    }
    // Lines that needed no escape come back byte for byte, so output without a CR can be passed
    // through here too.
    return escaped;
}

// The coreutils tool that writes lists named so.
std::string PeerTool(const std::string& listName) {
    // The dot is part of the match: "l.sha256" ends in ".sha256" and gives sha256sum.
    for (const char* tool : {"sha1", "sha224", "sha256", "sha384", "sha512"})
        if (listName.ends_with("." + std::string(tool)))
            return std::string(tool) + "sum";
    // A name with no known ending falls to md5sum. So does the empty name, which stands for a row
    // without lists.
    return listName.ends_with(".b2") ? "b2sum" : "md5sum";
}

// Each row runs the program as given, then under one job and under four when it starts with the
// check option, and last the matching coreutils tool when the two should agree. The later runs are
// compared with the first run's result, not with the row, so a wrong row shows up as a failed
// comparison of its own.
TEST_P(CheckModeTest, GivesItsLinesAndStatus) {
    const TCheckCase& row = GetParam();
    // The lists go beside the files they name, since relative names are looked up from there.
    for (const TList& list : row.lists)
        Write(list.name, list.bytes);
    const TProcessResult result = Run(kProgram, row.args, row.input);
    EXPECT_PRED_FORMAT2(SameText, result.out, row.out);
    EXPECT_PRED_FORMAT2(SameText, result.err, row.err);
    EXPECT_EQ(result.status, row.status);

    // Only rows that begin with the check option are repeated, because WithJobs puts its option in
    // second place. An error row still fails alike: "-c --jobs=many" becomes "-c --jobs 1
    // --jobs=many", and the bad number is still reported.
    if (row.args.front() == "-c" || row.args.front() == "--check") {
        for (const char* jobs : {"1", "4"}) {
            const TProcessResult withJobs = Run(kProgram, WithJobs(row.args, jobs), row.input);
            // Finishing order may differ between the runs, but the text must not, so the
            // comparison is exact and not by sets of lines.
            EXPECT_PRED_FORMAT2(SameText, withJobs.out, result.out) << "--jobs " << jobs;
            EXPECT_PRED_FORMAT2(SameText, withJobs.err, result.err) << "--jobs " << jobs;
            EXPECT_EQ(withJobs.status, result.status) << "--jobs " << jobs;
        }
    }
    if (row.peerAgrees) {
        // Only the first list's name picks the tool, so a row whose lists need different tools has
        // to set peerAgrees to false.
        const std::string peer = PeerTool(row.lists.empty() ? "" : row.lists.front().name);
        const TProcessResult peerResult = Run(peer, row.args, row.input);
        // The installed coreutils may print a CR raw or escaped; bringing its output to the
        // escaped form lets one expectation serve both.
        EXPECT_PRED_FORMAT2(SameText, result.out, CREscaped(peerResult.out)) << peer << " -c";
        // The tool starts its messages with its own name and repeats it in the "Try '... --help'"
        // line, so the name is exchanged before the texts are compared.
        EXPECT_PRED_FORMAT2(SameText, result.err, Replaced(peerResult.err, peer, "MKSUMW"))
            << peer << " -c";
        EXPECT_EQ(result.status, peerResult.status) << peer << " -c";
    }
    // The checks above are EXPECT ones, which let the test go on, so the lists are removed even
    // after a failure and do not stay for the next row.
    for (const TList& list : row.lists)
        fs::remove(folder_ / list.name);
}

// The About window's texts with the program's own version, whatever release it is.
TEST_F(CheckModeTest, VersionPrintsTheAboutTexts) {
    std::string fileVersion;
    ReadVersionString(ExecutablePath(), 2, fileVersion); // the same block as the program's
    // The expected text is built from this value, so the test stops here if it is empty instead of
    // comparing against a "v" with no number after it.
    ASSERT_FALSE(fileVersion.empty());
    const TProcessResult result = Run(kProgram, {"--version"}, "");
    EXPECT_PRED_FORMAT2(SameText, result.out,
                        "Marbleck Sumwick v" + fileVersion +
                            "\nCopyright (C) 2026 Marbleck\nWritten by Marbleck.\n"
                            "Released under the MIT License.\n");
    EXPECT_PRED_FORMAT2(SameText, result.err, "");
    // Asking for the version is a success and writes nothing to standard error, unlike a wrong
    // option, which gives 1.
    EXPECT_EQ(result.status, 0);
}

// Many files of mixed sizes, some failing: the workers finish them out of order, and the
// lines still come in list order, the same for one job, four and md5sum.
TEST_F(CheckModeTest, KeepsListOrderWhateverTheJobs) {
    for (int k = 0; k < 300; ++k) {
        // Six of the 300 files, m_0, m_50 and so on to m_250, are 3 MiB; the others run from 137
        // bytes for m_1 to 11,163 for m_299. With m_0 at the head of the list, small files can be
        // finished while the first is still being hashed, so printing results as they arrive would
        // upset the order.
        const std::size_t size = k % 50 == 0 ? 3 * 1024 * 1024 : 100 + k * 37;
        Write("m_" + std::to_string(k), std::string(size, static_cast<char>('a' + k % 26)));
    }
    // The shell expands m_* in its own sorting order, and md5sum writes the list in that order.
    // The list itself, many.md5, does not match the pattern.
    const std::string list = Run("sh", {"-c", "md5sum m_*"}, "").out;
    // Two failures close the list: a file that does not exist, and m_5 with the sum of b. They
    // make the status 1 and put text on standard error to compare.
    Write("many.md5", list + Line(kSumA, "nope") + Line(kSumB, "m_5"));
    const TProcessResult one = Run(kProgram, {"-c", "-j", "1", "many.md5"}, "");
    // Here the number is joined to the letter, while the run before gives it as a separate
    // argument, so both spellings are tried.
    const TProcessResult four = Run(kProgram, {"-c", "-j4", "many.md5"}, "");
    const TProcessResult md5sum = Run("md5sum", {"-c", "many.md5"}, "");
    EXPECT_PRED_FORMAT2(SameText, one.out, four.out);
    EXPECT_PRED_FORMAT2(SameText, one.err, four.err);
    // The two runs of the program could be wrong in the same way; md5sum gives the outside
    // measure.
    EXPECT_PRED_FORMAT2(SameText, one.out, md5sum.out);
    EXPECT_PRED_FORMAT2(SameText, one.err, Replaced(md5sum.err, "md5sum", "MKSUMW"));
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(four.status, 1);
    // Both failing entries need little work, yet they must still come last, where the list has
    // them.
    EXPECT_TRUE(one.out.ends_with("nope: FAILED open or read\nm_5: FAILED\n"));
}

// A list piped in on standard input, as scripts do.
TEST_F(CheckModeTest, ReadsAListFromAPipe) {
    Write("piped.md5", Line(kSumA, "a") + kMismatch);
    // The quotes keep a program path with blanks in one piece. A shell pipeline ends with the
    // status of its last command, so the status seen is the program's and not that of cat.
    const std::string command = "cat piped.md5 | \"" + kProgram + "\" -c";
    const TProcessResult result = Run("sh", {"-c", command}, "");
    EXPECT_PRED_FORMAT2(SameText, result.out, "a: OK\nb: FAILED\n");
    EXPECT_PRED_FORMAT2(SameText, result.err,
                        "MKSUMW: WARNING: 1 computed checksum did NOT match\n");
    EXPECT_EQ(result.status, 1);
}

// Names in a list are looked up beside the list, wherever the program runs from.
TEST_F(CheckModeTest, LooksNamesUpBesideTheList) {
    // One relative and one absolute name for the same file. The child is started in "/", where a
    // relative "a" would not lead to the fixture's file, so the first line passes only if the
    // list's folder is used.
    Write("beside.md5", Line(kSumA, "a") + Line(kSumA, (folder_ / "a").string()));
    const TProcessResult result =
        RunProcess(kProgram, {"--check", (folder_ / "beside.md5").string()}, "/");
    // Each name is printed as the list has it: the relative one does not gain the folder it was
    // found in.
    EXPECT_PRED_FORMAT2(SameText, result.out, "a: OK\n" + (folder_ / "a").string() + ": OK\n");
    EXPECT_EQ(result.status, 0);
}

// Arguments without an option are a list for the window, which without a display says so
// and names what to install to run it on a virtual one.
TEST_F(CheckModeTest, ArgumentsWithoutAnOptionOpenTheWindow) {
    using Args = std::vector<std::string>;
    // The last two show that neither a lone "-" nor a name after "--" counts as an option, so
    // without --check they do not start the terminal mode.
    for (const Args& args : {Args{"l.md5"}, Args{"-"}, Args{"--", "-l.md5"}}) {
        const TProcessResult result = Run(kProgram, args, "");
        // Two fragments are looked for and not the full text, so the rest of the message can
        // change without touching this test.
        EXPECT_NE(result.err.find("found no display"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("apt-get install xvfb xauth"), std::string::npos) << result.err;
        EXPECT_EQ(result.status, 1);
    }
}

TEST_F(CheckModeTest, HelpTellsTheUsage) {
    for (const char* help : {"--help", "-h"}) {
        const TProcessResult result = Run(kProgram, {help}, "");
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the usage line. The lines after it are left free.
        EXPECT_EQ(result.out.rfind("Usage: MKSUMW --check [OPTION]... [LIST]...\n", 0), 0u);
        EXPECT_PRED_FORMAT2(SameText, result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

// Lists that coreutils' tools write now, plain and tagged, verify with no failure, and
// with the lines and status the tool itself gives for them, a changed file included.
TEST_F(CheckModeTest, VerifiesListsMadeByCoreutils) {
    // The three files cover a short text, a name with a blank together with larger contents, and
    // an empty file.
    Write("c1", "one");
    Write("c 2", std::string(100000, 'x'));
    Write("c3", "");
    for (const char* tool :
         {"md5sum", "sha1sum", "sha224sum", "sha256sum", "sha384sum", "sha512sum", "b2sum"}) {
        for (const char* tag : {"", " --tag"}) {
            // MD5 and SHA lists share the ending ".sha", which names no particular length, so the
            // algorithm has to come from the digits or the tag. The b2sum lists get ".b2" because
            // their plain sums are as long as those of SHA-512.
            const std::string ending = std::string(tool) == "b2sum" ? ".b2" : ".sha";
            const std::string list = "made" + ending;
            // A shell is needed for the redirection, and the inner quotes keep 'c 2' one name.
            Run("sh", {"-c", std::string(tool) + tag + " c1 'c 2' c3 > " + list}, "");
            const TProcessResult ours = Run(kProgram, {"-c", list}, "");
            EXPECT_EQ(ours.out, "c1: OK\nc 2: OK\nc3: OK\n") << tool << tag;
            EXPECT_EQ(ours.err, "") << tool << tag;
            EXPECT_EQ(ours.status, 0) << tool << tag;
            // The change comes after the list was made and checked once, so the same list is seen
            // both to pass and to fail.
            Write("c1", "changed");
            const TProcessResult changed = Run(kProgram, {"-c", "-w", list}, "");
            const TProcessResult theirs = Run(tool, {"-c", "-w", list}, "");
            EXPECT_PRED_FORMAT2(SameText, changed.out, theirs.out) << tool << tag;
            // Each tool names itself in its warnings, so the name exchanged is that of the tool of
            // this round.
            EXPECT_PRED_FORMAT2(SameText, changed.err, Replaced(theirs.err, tool, "MKSUMW"))
                << tool << tag;
            EXPECT_EQ(changed.status, theirs.status) << tool << tag;
            // The original contents must be back before the next round, whose list is made from
            // the files as they are then.
            Write("c1", "one");
            fs::remove(folder_ / list);
        }
    }
}

// b2sum -l lists of every length, plain and tagged, named as b2sum's users name them or
// with a name that says nothing, with a damaged file among them: the lines, warnings and
// status of b2sum -c. Untagged sums of another length than 512 bits in a list whose name
// does not say BLAKE2b are read as the SHA (or MD5) sum of their length, and fail.
TEST_F(CheckModeTest, VerifiesB2sumListsOfEveryLengthAsB2sumDoes) {
    // Four bits make one digit, so these give 32, 40, 64, 96 and 128 digits, the lengths of MD5,
    // SHA-1, SHA-256, SHA-384 and SHA-512. That is what makes a plain b2sum list ambiguous.
    for (const char* bits : {"128", "160", "256", "384", "512"}) {
        for (const bool tagged : {false, true}) {
            for (const std::string list : {"B2SUMS", "x.b2", "CHECKSUMS"}) {
                const std::string what = list + " -l " + bits + (tagged ? " --tag" : "");
                // Written anew in each round, because b1 is damaged further down and the next list
                // must be made from the intact text.
                Write("b1", "one");
                Write("b 2", std::string(100000, 'x'));
                Write("b3", "");
                Run("sh",
                    {"-c", std::string("b2sum -l ") + bits + (tagged ? " --tag" : "") +
                               " b1 'b 2' b3 > " + list},
                    "");
                // Keeping the length at three bytes leaves the digest as the thing that tells the
                // change.
                Write("b1", "One"); // damaged, same length
                const TProcessResult ours = Run(kProgram, {"-c", "-w", list}, "");
                const TProcessResult theirs = Run("b2sum", {"-c", "-w", list}, "");
                // Checks the peer first: if the installed b2sum gave something else, the
                // comparisons below would measure against the wrong text.
                EXPECT_PRED_FORMAT2(SameText, theirs.out, "b1: FAILED\nb 2: OK\nb3: OK\n") << what;
                // Holds for 4 of the 30 combinations. For example a plain 128-bit list named
                // CHECKSUMS has sums of 32 digits, which are read as MD5, so the intact "b 2" and
                // b3 fail together with b1.
                if (!tagged && list == "CHECKSUMS" && std::string(bits) != "512") {
                    EXPECT_PRED_FORMAT2(SameText, ours.out, "b1: FAILED\nb 2: FAILED\nb3: FAILED\n")
                        << what;
                    // Although -w is given, no line is reported: a sum of 32, 40, 64 or 96 digits
                    // is well formed under the other algorithm and simply does not match.
                    EXPECT_PRED_FORMAT2(SameText, ours.err,
                                        "MKSUMW: WARNING: 3 computed checksums did NOT match\n")
                        << what;
                    EXPECT_EQ(ours.status, 1) << what;
                } else {
                    // With 512 bits this branch also takes the plain list named CHECKSUMS, so its
                    // 128-digit sums must verify as BLAKE2b although SHA-512 has the same length.
                    EXPECT_PRED_FORMAT2(SameText, ours.out, theirs.out) << what;
                    EXPECT_PRED_FORMAT2(SameText, ours.err, Replaced(theirs.err, "b2sum", "MKSUMW"))
                        << what;
                    EXPECT_EQ(ours.status, theirs.status) << what;
                }
                // The three list names are reused for the next length and tag, so the old list is
                // taken away at the end of each round.
                fs::remove(folder_ / list);
            }
        }
    }
}

// Registers one test for each row of kCases. A new row needs no other change, but the rows after
// it get a new number in their names.
INSTANTIATE_TEST_SUITE_P(Table, CheckModeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCheckCase>& info) {
                             // The number keeps the names apart even where two descriptions become
                             // the same after the replacement below; googletest refuses
                             // duplicates. The first row becomes "0_every_file_matches".
                             std::string name = std::to_string(info.index) + "_" + info.param.what;
                             // Test names may hold only letters, digits and underscores. The cast
                             // is needed because isalnum is undefined for negative values, which a
                             // plain char can have.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
