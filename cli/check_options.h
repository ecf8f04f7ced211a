#pragma once
// The command line of the terminal mode: `MKSUMW --check [OPTION]... [LIST]...`, and
// `MKSUMW --help` (or -h) and `MKSUMW --version`. Options and lists may come in any order; "--"
// ends the options, and "-" names standard input.

#include "digest/checksum_algorithm.h"

#include <optional>
#include <string>
#include <vector>

// What lands on standard output and error. --status, --quiet and --warn replace one
// another: the last one given holds.
enum class TCheckVerbosity {
    Normal, // a line per entry, warnings in the end
    Quiet,  // no OK lines
    Status, // nothing on standard output, no warnings in the end
    Warn,   // as Normal, plus a warning for each improperly formatted line
};

struct TCheckOptions {
    TCheckVerbosity verbosity = TCheckVerbosity::Normal;
    bool strict = false;
    bool ignoreMissing = false;
    std::optional<unsigned> jobs; // none given: chosen by the disk the files lie on
    // --algorithm: only lines of this algorithm are checksum lines.
    std::optional<TChecksumAlgorithm> algorithm;
    std::vector<std::string> lists; // "-" is standard input; none given means "-"
    // --verify-signature: each list's signature is checked before any file is hashed.
    bool verifySignature = false;
    // --key-file: keys the signatures may be made with, besides the user's keyring.
    std::vector<std::string> keyFiles;
};

enum class TCheckAction { Check, Help, Version, UsageError };

struct TCheckCommand {
    TCheckAction action = TCheckAction::Check;
    TCheckOptions options;
    std::string usageError; // for UsageError: what was wrong, without the program's name
};

// Whether the arguments (after the program's name) ask for the terminal mode rather than
// the window: an option among them, before the window's own --compare and --create and a
// "--" that ends the options. Names, and "-" alone, are a list for the window; an unknown
// option is the terminal mode's to refuse.
bool StartsCheckMode(const std::vector<std::string>& arguments);

// arguments: everything after the program's name.
TCheckCommand ParseCheckCommandLine(const std::vector<std::string>& arguments);
