// The terminal mode's command line: the options as md5sum users write them, and the
// arguments that start the mode.
#include "cli/check_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// One command line and the result expected from parsing it. The fields verbosity, strict,
// ignoreMissing, jobs and lists are compared only when action is Check, so in help, version and
// error rows they are just fillers for the aggregate initializer.
struct TOptionsCase {
    std::vector<std::string> args;
    TCheckAction action;
    // The later of two competing options wins: "--status -w" expects Warn, while "-w --status"
    // expects Status.
    TCheckVerbosity verbosity;
    bool strict;
    bool ignoreMissing;
    // Empty means that no job count was given, which is a different result from any explicit
    // number.
    std::optional<unsigned> jobs;
    // Holds "-" when the arguments name no list. Names keep their order, and after "--" even
    // "--quiet" is a name.
    std::vector<std::string> lists;
    // Compared in every row, so the empty text in a successful row also demands that parsing
    // leaves no message behind.
    std::string error;
};

TEST(CheckOptions, ParsesAsMD5sumUsersWriteThem) {
    using A = TCheckAction;
    using V = TCheckVerbosity;
    // Long options may be cut short while they stay unambiguous: "--ign" and "--stric" are
    // accepted, but "--st" fits both --status and --strict and is refused. Short ones may be
    // joined, so "-cwj8" reads as -c, -w and -j with the value 8. "--help" wins over the unknown
    // option after it, and --quiet before --check is fine because the need for --check is judged
    // over the whole line.
    const TOptionsCase cases[] = {
        {{"-c"}, A::Check, V::Normal, false, false, {}, {"-"}, ""},
        {{"--check", "a", "--quiet", "b"}, A::Check, V::Quiet, false, false, {}, {"a", "b"}, ""},
        {{"-c", "--status", "-w"}, A::Check, V::Warn, false, false, {}, {"-"}, ""},
        {{"-c", "-w", "--status"}, A::Check, V::Status, false, false, {}, {"-"}, ""},
        {{"-c", "--strict", "--ignore-missing", "-"},
         A::Check,
         V::Normal,
         true,
         true,
         {},
         {"-"},
         ""},
        {{"-c", "--ign", "--stric"}, A::Check, V::Normal, true, true, {}, {"-"}, ""},
        {{"-c", "-j", "3", "l"}, A::Check, V::Normal, false, false, 3u, {"l"}, ""},
        {{"-cwj8", "l"}, A::Check, V::Warn, false, false, 8u, {"l"}, ""},
        {{"-c", "--jobs=2", "--", "-l", "--quiet"},
         A::Check,
         V::Normal,
         false,
         false,
         2u,
         {"-l", "--quiet"},
         ""},
        {{"--help", "--bogus"}, A::Help, V::Normal, false, false, {}, {}, ""},
        {{"--quiet", "a", "--check"}, A::Check, V::Quiet, false, false, {}, {"a"}, ""},
        {{"-a", "sha256", "-c", "a"}, A::Check, V::Normal, false, false, {}, {"a"}, ""},
        {{"--strict", "--quiet", "a"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "the --quiet option is meaningful only when verifying checksums"},
        {{"-j", "2", "a"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "the --jobs option is meaningful only when verifying checksums"},
        {{"--version"}, A::Version, V::Normal, false, false, {}, {}, ""},
        {{"-c", "--st"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "unrecognized option '--st'"},
        {{"-c", "--quiet=1"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "option '--quiet' doesn't allow an argument"},
        {{"-c", "--jobs"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "option '--jobs' requires an argument"},
        {{"-c", "-j"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "option requires an argument -- 'j'"},
        {{"-c", "-j", "0"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "invalid number of jobs: '0' (1 to 1024)"},
        {{"-c", "-j", "2x"},
         A::UsageError,
         V::Normal,
         false,
         false,
         {},
         {},
         "invalid number of jobs: '2x' (1 to 1024)"},
        {{"-c", "-q"}, A::UsageError, V::Normal, false, false, {}, {}, "invalid option -- 'q'"},
    };
    for (const TOptionsCase& row : cases) {
        // The checks below are shared by all rows, so a failure needs the arguments printed with
        // it to show which row broke.
        SCOPED_TRACE(::testing::PrintToString(row.args));
        // The arguments are passed without a program name in front.
        const TCheckCommand command = ParseCheckCommandLine(row.args);
        EXPECT_EQ(command.action, row.action);
        EXPECT_EQ(command.usageError, row.error);
        // Must come after the action and error checks, which hold for every row.
        if (row.action != A::Check)
            continue;
        EXPECT_EQ(command.options.verbosity, row.verbosity);
        EXPECT_EQ(command.options.strict, row.strict);
        EXPECT_EQ(command.options.ignoreMissing, row.ignoreMissing);
        EXPECT_EQ(command.options.jobs, row.jobs);
        EXPECT_EQ(command.options.lists, row.lists);
    }
}

// Any option, wherever it stands before "--", starts the mode; names alone are a list for
// the window.
TEST(CheckOptions, AnOptionAnywhereStartsTheMode) {
    using Args = std::vector<std::string>;
    // Unknown options such as "-x" and "--bogus" count too, so a mistyped option still starts the
    // mode.
    for (const Args& args : {Args{"--check"}, Args{"-c"}, Args{"--help"}, Args{"--version"},
                             Args{"-a", "sha256", "--check", "l"}, Args{"l", "--status"},
                             Args{"--quiet"}, Args{"-x", "l"}, Args{"l", "--bogus", "--", "m"}})
        EXPECT_TRUE(StartsCheckMode(args)) << ::testing::PrintToString(args);
    // "-" and the empty string count as names, and so does "--check" once it follows "--". A line
    // that opens with --compare or --create does not start the mode, even with -c or --quiet later
    // on.
    for (const Args& args :
         {Args{}, Args{"list.md5"}, Args{"-"}, Args{""}, Args{"l", "m"}, Args{"--", "-l.md5"},
          Args{"l", "--", "--check"}, Args{"--compare", "-c"}, Args{"--create", "a", "--quiet"}})
        EXPECT_FALSE(StartsCheckMode(args)) << ::testing::PrintToString(args);
}

} // namespace
