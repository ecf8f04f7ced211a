/*
 * Runs the program without its window and returns the exit status. The parsed command line selects
 * one action: a usage error, the help, the version or the check of lists. A check may first pass
 * through the signature step, which can end the run or supply the lists to go on with; each list
 * is then checked in turn and the results are combined into one status. Whatever writes to out
 * leaves through Finish, so that lost output changes the status.
 */
#include "cli/check_mode.h"

#include "cli/check_options.h"
#include "cli/list_check.h"
#include "cli/list_signature_check.h"
#include "info/GetFileVerInfo.h"
#include "info/about_text.h"
#include "platform/executable_path.h"
#include "platform/string_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// A raw string: backslashes in it are printed as they stand, so the \\, \r and \n near its end
// reach the reader as written. It goes out through fputs, where a percent sign would need no
// doubling.
constexpr char kUsage[] = R"(Usage: MKSUMW --check [OPTION]... [LIST]...
  or:  MKSUMW --help | -h | --version
  or:  MKSUMW [[--] LIST]            (opens the window to verify LIST)
  or:  MKSUMW --compare [--] FILE    (opens the window to check FILE)
  or:  MKSUMW --create [--] PATH...  (opens the window to list PATHs)
Options and lists come in any order: any option on the command line, before --compare,
before --create and before a "--" that ends the options, runs this mode, not the window.
Verify the files that checksum lists name, without a window: each listed file is hashed
and its sum compared with the listed one. Lists of MD5, SHA-1, SHA-224, SHA-256, SHA-384,
SHA-512 and BLAKE2b-512 sums, plain or tagged, and SFV lists are read, as md5sum,
sha256sum and b2sum read theirs; the sum's length or tag picks the algorithm (128 digits
are BLAKE2b in lists named B2SUMS, *.b2 or b2sums*). With no LIST, or when LIST is -, the
list is read from standard input. Names in a list are looked up beside the list (for
standard input, /dev/stdin and /dev/fd/N, in the current folder); a list whose name
begins with "-" is given as ./-NAME or after "--".

  -c, --check           verify lists (this mode)
  -a, --algorithm=NAME  take only lines of NAME: md5, sha1, sha224, sha256, sha384,
                        sha512 or blake2b; other lines are improperly formatted
      --ignore-missing  neither report nor count listed files that do not exist
      --quiet           print no line for a file that matches
      --status          print nothing on standard output; the exit status tells
      --strict          fail when a line is not a checksum line
  -w, --warn            warn about each line that is not a checksum line
  -j, --jobs=N          hash N files at once (default: the number of processors
                        this process may use, 1 when a list lies on a spinning disk)
      --verify-signature  first check each list's signature (LIST clearsigned, or
                        LIST.gpg, .sign, .sig, .asc or .minisig beside it) with your
                        GnuPG keyring, signify's keys in /etc/signify and the key files
                        given; a missing or bad signature, or one by a key you do not
                        have, is said on standard error and no file is verified
      --key-file=FILE   a public key (OpenPGP, minisign or signify) that the
                        signatures may be made with, for this run only
  -h, --help            print this help and exit
      --version         print the version and exit

Options that open the window, given as the first argument:
      --compare FILE    put FILE into "1. Select first file" and offer the sum
                        published beside it, as picking FILE does
      --create PATH...  list the files, and every file beneath the folders, on
                        "Create MD5", as dropping them there does

A result line per listed file, in list order: NAME: OK, NAME: FAILED (the sum differs)
or NAME: FAILED open or read. A name holding a backslash, CR or LF is written with
\\, \r and \n and begins with a backslash.
Exit status: 0 when every list had a checksum line and every listed file was read and
matched (and, with --verify-signature, every list's signature was good); 1 otherwise.
)";

void PrintUsageError(std::FILE* err, const std::string& message) {
    std::fprintf(err, "MKSUMW: %s\nTry 'MKSUMW --help' for more information.\n", message.c_str());
}

int PrintVersion(std::FILE* out, std::FILE* err) {
    std::vector<std::string> strings;
    ReadVersionStrings(ExecutablePath(), strings);
    try {
        // Both texts are made before anything is printed from them: when AboutInfo or AboutLicence
        // throws EStringListError, out has received nothing and only the message on err appears.
        std::string info = AboutInfo(strings);
        // A lone CR would send a terminal back to the start of the same line, and the next text
        // would overwrite the last.
        std::replace(info.begin(), info.end(), '\r', '\n');
        std::fprintf(out, "%s\n%s\n", info.c_str(), AboutLicence(strings).c_str());
        return 0;
    } catch (const EStringListError& error) {
        std::fprintf(err, "MKSUMW: %s\n", error.what());
        return 1;
    }
}

// Whatever could not be written makes the run fail: a result that was lost is no result.
int Finish(int status, std::FILE* out, std::FILE* err) {
    // Output may still sit in the stream's buffer, so a full disk can show up only at the flush.
    // ferror also tells of a write that failed earlier, even when this flush succeeds. Either way
    // a status of 0 becomes 1.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "MKSUMW: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}

} // namespace

int RunCheckMode(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    const TCheckCommand command = ParseCheckCommandLine(arguments);
    switch (command.action) {
    case TCheckAction::UsageError:
        PrintUsageError(err, command.usageError);
        // Nothing has been written to out here, so there is no output for Finish to check.
        return 1;
    case TCheckAction::Help:
        std::fputs(kUsage, out);
        return Finish(0, out, err);
    case TCheckAction::Version:
        // PrintVersion runs first, as an argument, and its own failure status of 1 passes through
        // Finish unchanged.
        return Finish(PrintVersion(out, err), out, err);
    case TCheckAction::Check:
        break;
    }
    // A copy, because the signature step may put other lists in place of those from the command
    // line.
    std::vector<std::string> lists = command.options.lists;
    if (command.options.verifySignature) {
        std::optional<std::vector<std::string>> signedLists =
            CheckListSignatures(command.options, err);
        // No result from the signature step ends the run with status 1 before any list is checked.
        if (!signedLists)
            return Finish(1, out, err);
        lists = std::move(*signedLists);
    }
    bool allPassed = true;
    // One object serves all the lists and is handed to each CheckList call in turn.
    TCoreutilsLines lines;
    // CheckList stands to the left of && so that it runs for every list. With allPassed first, a
    // failure in the first of three lists would skip the other two. Once false, the value stays
    // false: true && false is false.
    for (const std::string& list : lists)
        allPassed = CheckList(list, command.options, lines, out, err) && allPassed;
    return Finish(allPassed ? 0 : 1, out, err);
}
